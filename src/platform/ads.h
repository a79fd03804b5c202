#pragma once
// The ad mediation service: a banner, an interstitial and a rewarded ad, each by
// ad unit id, with the callbacks the service reports. Callbacks are raised on the
// main loop (never inside the call that caused them), like a real SDK that hops
// back to the game's thread. Desktop and headless builds run a simulated network
// of our own behind this; a phone build would put the real SDK here.
#include <string>

#include "platform/color.h"
#include "platform/event.h"

namespace vt {

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

class AdMediationService {
public:
    virtual ~AdMediationService() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Raises OnSdkInitialized once the service is ready.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& name,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    Event<> OnSdkInitialized;

    struct InterstitialCallbacks {
        Event<const std::string&> OnAdLoaded;
        Event<const std::string&, const AdError&> OnAdLoadFailed;
        Event<const std::string&> OnAdDisplayed;
        Event<const std::string&> OnAdClicked;
        Event<const std::string&> OnAdHidden;
        Event<const std::string&, const AdError&> OnAdDisplayFailed;
    } Interstitial;

    struct RewardedCallbacks {
        Event<const std::string&> OnAdLoaded;
        Event<const std::string&, const AdError&> OnAdLoadFailed;
        Event<const std::string&> OnAdDisplayed;
        Event<const std::string&> OnAdClicked;
        Event<const std::string&> OnAdRevenuePaid;
        Event<const std::string&> OnAdHidden;
        Event<const std::string&, const AdError&> OnAdDisplayFailed;
        Event<const std::string&, const AdReward&> OnAdReceivedReward;
    } Rewarded;
};

// The running application's ad service; none when the build has no ad network
// (then every ad flow ends at once).
AdMediationService* AdMediation();

}  // namespace vt
