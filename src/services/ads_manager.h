#pragma once
// The ad wrapper. Until the ad network is wired in, every flow ends at once:
// an interstitial closes immediately and a rewarded ad reports "not earned", so
// every caller always proceeds.
#include "platform/engine.h"

namespace vt {

class AdsManager : public Component {
public:
    static AdsManager* Instance();

    static Event<bool> RewardVideoComplete;
    static Event<> InterAdClose;
    static Event<> RewardVideoLoaded;

    void Awake() override;
    void OnDestroy() override;

    void ShowBanner(bool isShow);
    void ShowInterstitial();
    void ShowRewardVideo();
    void SetTimeNeedToShowAds(int seconds) { TimeNeedToShowAds = seconds; }

    bool BannerShown() const { return bannerShown_; }
    void Inspect(Inspector& out) const override;

    int TimeNeedToShowAds = 30;

private:
    static inline Ref<AdsManager> instance_;
    bool bannerShown_ = false;
};

}  // namespace vt
