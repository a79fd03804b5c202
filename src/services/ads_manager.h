#pragma once
// The ad wrapper: starts the ad mediation service, keeps one interstitial and one
// rewarded ad loaded (retrying with back-off), paces interstitials, pauses the
// game while an interstitial shows, and reports every flow's end through three
// static events. Every flow ends, also when an ad fails to display, so callers
// (the scene switch, the stalls, the gift and bar pop-ups) never wait forever.
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace vt {

class AdsManager : public Component {
public:
    static AdsManager* Instance();

    static Event<bool> RewardVideoComplete;
    static Event<> InterAdClose;
    static Event<> RewardVideoLoaded;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowBanner(bool isShow);
    // Raises InterAdClose when the flow ends: at once when no ad is due or
    // ready, otherwise when the shown ad closes or fails to display.
    void ShowInterstitial();
    // Raises RewardVideoComplete(earned) when the flow ends: false at once when
    // no ad is ready, and false when the shown ad fails to display.
    void ShowRewardVideo();
    void SetTimeNeedToShowAds(int seconds) { TimeNeedToShowAds = seconds; }

    bool BannerShown() const { return bannerShown_; }
    bool IsInterstitialShowing() const { return interShowing_; }
    bool IsRewardedShowing() const { return rewardShowing_; }
    void Inspect(Inspector& out) const override;

    // Build settings of the deployment; empty in a build that sets none.
    std::string bannerAdUnitId, interAdUnitId, rewardAdUnitId;
    int TimeNeedToShowAds = 30;
    int interCount = 0;
    int rewardCount = 0;
    bool canGetReward = false;

private:
    void OnSdkInitialized();
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnInterstitialLoaded(const std::string& adUnitId);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayed(const std::string& adUnitId);
    void OnInterstitialClicked(const std::string& adUnitId) {}
    void OnInterstitialHidden(const std::string& adUnitId);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, const AdError& error);

    void OnRewardedLoaded(const std::string& adUnitId);
    void OnRewardedLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedDisplayed(const std::string& adUnitId) {}
    void OnRewardedClicked(const std::string& adUnitId) {}
    void OnRewardedRevenuePaid(const std::string& adUnitId) {}
    void OnRewardedHidden(const std::string& adUnitId);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedReceivedReward(const std::string& adUnitId, const AdReward& reward);

    void FinishInterstitialFlow();
    void FinishRewardFlow(bool earned);
    // Seconds since the last ad closed (or the start), with fractions.
    double SecondsSinceLastAd() const;
    void MarkAdClosed();
    void SetShowingAds(bool value);
    void ClearShowingAdsSoon();

    static inline Ref<AdsManager> instance_;
    bool bannerShown_ = false;
    bool interShowing_ = false;
    bool rewardShowing_ = false;
};

// Seconds to wait before loading again after `failures` consecutive failed loads.
int AdRetryDelaySeconds(int failures);

}  // namespace vt
