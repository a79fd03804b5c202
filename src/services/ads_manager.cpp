/*
 * Runs the banner, interstitial and rewarded ads through the mediation service. Start subscribes
 * to the SDK's ready event and starts it; that event sets up each kind of ad and loads the first
 * full-screen ones. ShowInterstitial and ShowRewardVideo open a flow that ends in InterAdClose or
 * RewardVideoComplete, which fires at once if no ad can be shown, so callers wait for the event
 * and not for an ad. The two showing flags mark an open flow, and the next ad is requested when
 * one closes or fails to display.
 */
#include "services/ads_manager.h"

#include <algorithm>

#include "core/main_manager.h"
#include "core/settings_store_utility.h"
#include "core/user_data.h"
#include "platform/log.h"
#include "service_keys.h"

namespace vt {
namespace {
constexpr const char* kUserId = "USER_ID";
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

Event<bool> AdsManager::RewardVideoComplete;
Event<> AdsManager::InterAdClose;
Event<> AdsManager::RewardVideoLoaded;

// The wait doubles with each failure: 2 s after the first, 4 s after the second, 64 s from the
// sixth on. The clamp also keeps the shift within range.
int AdRetryDelaySeconds(int failures) { return 1 << std::clamp(failures, 0, 6); }

AdsManager* AdsManager::Instance() { return instance_.Get(); }

void AdsManager::Awake() {
    instance_ = Ref<AdsManager>(this);
    bannerAdUnitId = service_keys::kBannerAdUnitId;
    interAdUnitId = service_keys::kInterAdUnitId;
    rewardAdUnitId = service_keys::kRewardAdUnitId;
}

void AdsManager::OnDestroy() {
    // Clears the shared reference only if it is still this object, so destroying an older manager
    // does not drop a newer one.
    if (instance_.Get() == this) instance_ = nullptr;
}

void AdsManager::Start() {
    canGetReward = false;
    interCount = rewardCount = 0;
    // Counts the start as an ad just closed, so the first interstitial has to wait out
    // TimeNeedToShowAds as well.
    UserData::SetInteruptionTime(DateTime::UtcNow().ToBinary());
    AdMediationService* ads = AdMediation();
    if (ads == nullptr) {
        Log::Info("AdsManager: no ad service; every ad flow ends at once");
        return;
    }
    // Subscribed before InitializeSdk, so the event is not missed even if it fires during that
    // call.
    Listen(ads->OnSdkInitialized, &AdsManager::OnSdkInitialized);
    ads->SetSdkKey(service_keys::kAdSdkKey);
    ads->SetUserId(kUserId);
    ads->InitializeSdk();
}

// Runs from the service's own event, which is why the three set-up methods use AdMediation()
// without a null test.
void AdsManager::OnSdkInitialized() {
    InitializeBannerAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::InitializeBannerAds() {
    AdMediationService* ads = AdMediation();
    ads->CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
    ads->SetBannerBackgroundColor(bannerAdUnitId, kWhite);
    ads->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    // Shown only when a caller asks; one that already asked keeps its wish.
    ShowBanner(bannerShown_);
}

void AdsManager::InitializeInterstitialAds() {
    // The listeners go on before the first load, so its result reaches them however soon it comes.
    auto& cb = AdMediation()->Interstitial;
    Listen(cb.OnAdLoaded, &AdsManager::OnInterstitialLoaded);
    Listen(cb.OnAdLoadFailed, &AdsManager::OnInterstitialLoadFailed);
    Listen(cb.OnAdDisplayed, &AdsManager::OnInterstitialDisplayed);
    Listen(cb.OnAdClicked, &AdsManager::OnInterstitialClicked);
    Listen(cb.OnAdHidden, &AdsManager::OnInterstitialHidden);
    Listen(cb.OnAdDisplayFailed, &AdsManager::OnInterstitialDisplayFailed);
    LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
    auto& cb = AdMediation()->Rewarded;
    Listen(cb.OnAdLoaded, &AdsManager::OnRewardedLoaded);
    Listen(cb.OnAdLoadFailed, &AdsManager::OnRewardedLoadFailed);
    Listen(cb.OnAdDisplayed, &AdsManager::OnRewardedDisplayed);
    Listen(cb.OnAdClicked, &AdsManager::OnRewardedClicked);
    Listen(cb.OnAdRevenuePaid, &AdsManager::OnRewardedRevenuePaid);
    Listen(cb.OnAdHidden, &AdsManager::OnRewardedHidden);
    Listen(cb.OnAdDisplayFailed, &AdsManager::OnRewardedDisplayFailed);
    Listen(cb.OnAdReceivedReward, &AdsManager::OnRewardedReceivedReward);
    LoadRewardedAd();
}

void AdsManager::LoadInterstitial() {
    // Delayed retries come through here too, so the service is looked up anew each time.
    if (auto* ads = AdMediation()) ads->LoadInterstitial(interAdUnitId);
}

void AdsManager::LoadRewardedAd() {
    if (auto* ads = AdMediation()) ads->LoadRewardedAd(rewardAdUnitId);
}

// --- interstitial ---

void AdsManager::OnInterstitialLoaded(const std::string&) { interCount = 0; }

void AdsManager::OnInterstitialLoadFailed(const std::string&, const AdError& error) {
    // Counted before the delay is worked out, so the first failure waits 2 s and not 1 s. A
    // successful load sets the count back to 0.
    ++interCount;
    const int wait = AdRetryDelaySeconds(interCount);
    Log::Debug("Interstitial failed to load (" + std::to_string(error.code) + "); retrying in " +
               std::to_string(wait) + " s");
    DelayMethod(this, static_cast<float>(wait), [this] { LoadInterstitial(); });
}

// The game stands still while the ad is up; both the hidden and the display-failed handlers set
// the scale back to 1.
void AdsManager::OnInterstitialDisplayed(const std::string&) { Time::SetTimeScale(0.0f); }

void AdsManager::OnInterstitialHidden(const std::string&) {
    // The time is stamped before the flow ends, so a listener of InterAdClose that asks for
    // another interstitial finds the interval just restarted.
    MarkAdClosed();
    Time::SetTimeScale(1.0f);
    FinishInterstitialFlow();
    LoadInterstitial();
    ClearShowingAdsSoon();
}

// The close time is not stamped here, so a failed display does not restart the interval between
// ads.
void AdsManager::OnInterstitialDisplayFailed(const std::string&, const AdError& error) {
    Log::Debug("Interstitial failed to display (" + std::to_string(error.code) + ")");
    LoadInterstitial();
    Time::SetTimeScale(1.0f);
    // Nothing reached the screen: release the waiting caller now.
    if (interShowing_) {
        SetShowingAds(false);
        FinishInterstitialFlow();
    }
}

void AdsManager::ShowInterstitial() {
    // A flow already waits on the shown ad; its end releases this caller too.
    if (interShowing_) return;
    AdMediationService* ads = AdMediation();
    // The time must be strictly past TimeNeedToShowAds and an ad must be ready. Otherwise the
    // caller is released at once below, without an ad.
    if (ads != nullptr && SecondsSinceLastAd() > TimeNeedToShowAds && ads->IsInterstitialReady(interAdUnitId)) {
        // Both flags are set before the call, so a failure reported during it still finds an open
        // flow to end.
        interShowing_ = true;
        SetShowingAds(true);
        ads->ShowInterstitial(interAdUnitId);
        return;
    }
    Time::SetTimeScale(1.0f);
    InterAdClose.Invoke();
}

void AdsManager::FinishInterstitialFlow() {
    // Cleared before the event fires, so a listener may open a new flow from inside it.
    interShowing_ = false;
    Time::SetTimeScale(1.0f);
    InterAdClose.Invoke();
}

// --- rewarded ---

void AdsManager::OnRewardedLoaded(const std::string&) {
    rewardCount = 0;
    RewardVideoLoaded.Invoke();
}

void AdsManager::OnRewardedLoadFailed(const std::string&, const AdError& error) {
    ++rewardCount;
    const int wait = AdRetryDelaySeconds(rewardCount);
    Log::Debug("Rewarded ad failed to load (" + std::to_string(error.code) + "); retrying in " +
               std::to_string(wait) + " s");
    DelayMethod(this, static_cast<float>(wait), [this] { LoadRewardedAd(); });
}

// Only notes that the reward was earned; the caller hears of it when the ad is hidden.
void AdsManager::OnRewardedReceivedReward(const std::string&, const AdReward&) { canGetReward = true; }

void AdsManager::OnRewardedHidden(const std::string&) {
    // A rewarded ad also restarts the interval that interstitials wait for.
    MarkAdClosed();
    FinishRewardFlow(canGetReward);
    LoadRewardedAd();
    ClearShowingAdsSoon();
}

void AdsManager::OnRewardedDisplayFailed(const std::string&, const AdError& error) {
    Log::Debug("Rewarded ad failed to display (" + std::to_string(error.code) + ")");
    LoadRewardedAd();
    // No reward without an ad; the caller learns so instead of waiting.
    if (rewardShowing_) {
        SetShowingAds(false);
        FinishRewardFlow(false);
    }
}

void AdsManager::ShowRewardVideo() {
    if (rewardShowing_) return;  // the shown ad's end answers this caller too
    AdMediationService* ads = AdMediation();
    // There is no interval test here, unlike for interstitials: a rewarded ad needs only to be
    // ready.
    if (ads == nullptr || !ads->IsRewardedAdReady(rewardAdUnitId)) {
        RewardVideoComplete.Invoke(false);
        return;
    }
    rewardShowing_ = true;
    SetShowingAds(true);
    ads->ShowRewardedAd(rewardAdUnitId);
}

// The result comes in by value, because canGetReward is reset before the listeners run; a reward
// can then never carry over into the next flow.
void AdsManager::FinishRewardFlow(bool earned) {
    rewardShowing_ = false;
    canGetReward = false;
    RewardVideoComplete.Invoke(earned);
}

// --- shared ---

void AdsManager::ShowBanner(bool isShow) {
    // The wish is stored even when the service is not ready, and InitializeBannerAds applies it
    // later.
    bannerShown_ = isShow;
    AdMediationService* ads = AdMediation();
    if (ads == nullptr || !ads->IsInitialized()) return;  // applied once the banner is set up
    if (isShow) {
        ads->ShowBanner(bannerAdUnitId);
    } else {
        ads->HideBanner(bannerAdUnitId);
    }
}

double AdsManager::SecondsSinceLastAd() const {
    const auto last = DateTime::FromBinary(UserData::InteruptionTime());
    if (!last) return 0.0;  // unreadable: as if an ad had just closed
    return std::chrono::duration<double>(Clock::UtcNow() - last->ToTimePoint()).count();
}

void AdsManager::MarkAdClosed() { UserData::SetInteruptionTime(DateTime::UtcNow().ToBinary()); }

void AdsManager::SetShowingAds(bool value) {
    // Without a MainManager the value is simply dropped; the showing flags in this class do not
    // depend on it.
    if (auto* main = MainManager::InstanceIfAny()) main->IsShowingAds = value;
}

void AdsManager::ClearShowingAdsSoon() {
    // An ad that opened meanwhile keeps the flag.
    DelayMethod(this, 1.0f, [this] {
        if (!interShowing_ && !rewardShowing_) SetShowingAds(false);
    });
}

void AdsManager::Inspect(Inspector& out) const {
    out.Field("TimeNeedToShowAds", TimeNeedToShowAds);
    out.Field("interCount", interCount);
    out.Field("rewardCount", rewardCount);
    out.Field("canGetReward", canGetReward);
    out.Field("bannerShown", bannerShown_);
    out.Field("interstitialShowing", interShowing_);
    out.Field("rewardedShowing", rewardShowing_);
}

}  // namespace vt
