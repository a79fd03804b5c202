#include "services/ads_manager.h"

namespace vt {

Event<bool> AdsManager::RewardVideoComplete;
Event<> AdsManager::InterAdClose;
Event<> AdsManager::RewardVideoLoaded;

AdsManager* AdsManager::Instance() { return instance_.Get(); }

void AdsManager::Awake() { instance_ = Ref<AdsManager>(this); }

void AdsManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void AdsManager::ShowBanner(bool isShow) { bannerShown_ = isShow; }

void AdsManager::ShowInterstitial() { InterAdClose.Invoke(); }

void AdsManager::ShowRewardVideo() { RewardVideoComplete.Invoke(false); }

void AdsManager::Inspect(Inspector& out) const {
    out.Field("TimeNeedToShowAds", TimeNeedToShowAds);
    out.Field("bannerShown", bannerShown_);
}

}  // namespace vt
