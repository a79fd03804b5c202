/*
 * One object serves as per-frame subsystem, as the ad API the game calls and as the control that
 * answers a shown ad. Both ad formats run through the same Load and Show, each with its own Slot,
 * and share the single shown_. Results leave through calls_, which BeginFrame advances.
 */
#pragma once
// A mediation service of our own: loads answer after a delay and fill at a set
// rate, shows may fail to display, and a shown ad stays up until it is answered
// (the headless `ad` op, or the window's overlay).
#include <random>
#include <string>

#include "engine/service_calls.h"
#include "platform/ads.h"
#include "platform/simulated_services.h"

namespace vt::engine {

// Queued calls capture this object and its slots by address, so it must stay where it is while any
// are pending.
class SimulatedAdNetwork final : public Subsystem, public AdMediationService, public SimulatedAdScreen {
public:
    SimulatedAdNetwork(const ServiceSettings& settings, bool interactive, std::uint64_t seed);

    void BeginFrame() override;

    // Keeps only whether a key was given, not the key.
    void SetSdkKey(const std::string& sdkKey) override { sdkKeySet_ = !sdkKey.empty(); }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override { Load(inter_, adUnitId); }
    // The unit id plays no part: there is one slot per format, so every id gets the same answer.
    bool IsInterstitialReady(const std::string&) const override { return initialized_ && inter_.ready; }
    void ShowInterstitial(const std::string& adUnitId) override { Show(inter_, adUnitId); }

    void LoadRewardedAd(const std::string& adUnitId) override { Load(reward_, adUnitId); }
    bool IsRewardedAdReady(const std::string&) const override { return initialized_ && reward_.ready; }
    void ShowRewardedAd(const std::string& adUnitId) override { Show(reward_, adUnitId); }

    ShownAd Shown() const override { return shown_; }
    // Needs both flags, in either order: a show that comes before the creation takes effect once
    // the banner is created.
    bool BannerVisible() const override { return bannerCreated_ && bannerVisible_; }
    double RewardAfterSeconds() const override { return settings_.adRewardAfter; }
    std::string Answer(AdAnswer answer) override;

private:
    // Goes from idle to loading, then to ready or back to idle; loading and ready are never both
    // true.
    struct Slot {
        ShownAdKind kind;
        bool loading = false;
        bool ready = false;
        std::string unit;  // the unit last asked for
    };
    void Load(Slot& slot, const std::string& adUnitId);
    void Show(Slot& slot, const std::string& adUnitId);
    bool Draw(double rate);
    void Hide(bool displayFailed);
    // Any kind but Interstitial yields the rewarded slot, None included, so Answer rules out None
    // first.
    Slot& SlotOf(ShownAdKind kind) { return kind == ShownAdKind::Interstitial ? inter_ : reward_; }

    ServiceSettings settings_;
    bool interactive_;
    // Fill and display draws share this generator, so an extra draw of one shifts the later
    // results of the other.
    std::mt19937_64 random_;
    ServiceCalls calls_;
    bool sdkKeySet_ = false;
    std::string userId_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool bannerCreated_ = false;
    bool bannerVisible_ = false;
    Slot inter_{ShownAdKind::Interstitial};
    Slot reward_{ShownAdKind::Rewarded};
    ShownAd shown_;
};

}  // namespace vt::engine
