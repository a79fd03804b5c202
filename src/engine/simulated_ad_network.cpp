/*
 * Plays the part of an ad SDK inside the process: requests change the state of an interstitial
 * slot and a rewarded slot, and listeners hear the outcome later through the queue in calls_.
 * InitializeSdk has to complete before a load can fill; Load then readies a slot, Show spends it
 * and occupies shown_, and Answer rewards, closes or fails the ad on screen. BeginFrame advances
 * the queue, so callbacks arrive only while frames run.
 */
#include "engine/simulated_ad_network.h"

#include "platform/log.h"

namespace vt::engine {
namespace {
// Error codes in the style of a mediation SDK. The unit ids are deployment
// secrets: the callbacks carry them, the log never does.
const AdError kNoFill{204, "no fill"};
const AdError kNotReady{-24, "no ad is ready to show"};
const AdError kAlreadyShowing{-23, "another ad is on screen"};
const AdError kDisplayFailed{-5001, "the ad failed to display"};
}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(const ServiceSettings& settings, bool interactive, std::uint64_t seed)
    : settings_(settings), interactive_(interactive), random_(seed) {}

void SimulatedAdNetwork::BeginFrame() {
    const double dt = Application::Current().Time().unscaledDeltaTime;
    if (shown_.kind != ShownAdKind::None) {
        shown_.seconds += dt;
        // Only interactive mode earns the reward by itself; otherwise it waits for a call to
        // Answer. With adRewardAfter at 5 and frames of 0.5 s, the tenth frame after the show gets
        // here.
        if (interactive_ && shown_.kind == ShownAdKind::Rewarded && !shown_.rewardEarned &&
            shown_.seconds >= settings_.adRewardAfter) {
            Answer(AdAnswer::Reward);
        }
    }
    // Runs last so that a reward queued just above goes out in this same frame. Calls queued by
    // the callbacks themselves wait for the next one.
    calls_.Advance(dt);
}

void SimulatedAdNetwork::InitializeSdk() {
    if (initialized_ || initializing_) return;
    initializing_ = true;
    if (!sdkKeySet_) Log::Info("ad network: no SDK key is set; the simulated network serves test ads");
    // The flag is set before the event, so a listener that loads an ad straight from its handler
    // can get a fill.
    calls_.Next([this] {
        initialized_ = true;
        initializing_ = false;
        OnSdkInitialized.Invoke();
    });
}

void SimulatedAdNetwork::CreateBanner(const std::string&, BannerPosition) { bannerCreated_ = true; }
void SimulatedAdNetwork::ShowBanner(const std::string&) { bannerVisible_ = true; }
void SimulatedAdNetwork::HideBanner(const std::string&) { bannerVisible_ = false; }

// Rates at or beyond the ends are certain and use up no random number. In between, 0.25 succeeds
// on the quarter of draws that fall below it.
bool SimulatedAdNetwork::Draw(double rate) {
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
}

void SimulatedAdNetwork::Load(Slot& slot, const std::string& adUnitId) {
    slot.unit = adUnitId;
    if (slot.loading || slot.ready) return;  // one ad per unit at a time
    slot.loading = true;
    // The outcome is settled at the request, not at delivery: a load made before initialization
    // completes fails after the delay, even if the SDK is up by then.
    const bool fills = initialized_ && Draw(settings_.adFillRate);
    calls_.After(settings_.adLoadDelay, [this, &slot, fills] {
        slot.loading = false;
        // Both flags are final before listeners run, so a handler may show the ad or, after a
        // failure, load again at once.
        slot.ready = fills;
        auto& loaded = slot.kind == ShownAdKind::Interstitial ? Interstitial.OnAdLoaded : Rewarded.OnAdLoaded;
        auto& failed = slot.kind == ShownAdKind::Interstitial ? Interstitial.OnAdLoadFailed : Rewarded.OnAdLoadFailed;
        if (fills) {
            loaded.Invoke(slot.unit);
        } else {
            failed.Invoke(slot.unit, kNoFill);
        }
    });
}

void SimulatedAdNetwork::Show(Slot& slot, const std::string& adUnitId) {
    auto& failed = slot.kind == ShownAdKind::Interstitial ? Interstitial.OnAdDisplayFailed : Rewarded.OnAdDisplayFailed;
    const AdError* error = nullptr;
    // This test comes first so that a show refused for a busy screen leaves the slot's ready ad
    // unspent.
    if (shown_.kind != ShownAdKind::None) {
        error = &kAlreadyShowing;
    } else if (!initialized_ || !slot.ready) {
        error = &kNotReady;
    } else {
        slot.ready = false;  // an ad is shown once
        // A fail rate of 0.1 draws at 0.9. The ad is already spent, so a failed display needs a
        // new load.
        if (!Draw(1.0 - settings_.adDisplayFailRate)) error = &kDisplayFailed;
    }
    if (error != nullptr) {
        calls_.Next([&failed, adUnitId, e = *error] { failed.Invoke(adUnitId, e); });
        return;
    }
    // Taken at once, ahead of the queued callback, so a second show in the same frame is refused.
    shown_ = ShownAd{slot.kind, 0.0, false};
    auto& displayed = slot.kind == ShownAdKind::Interstitial ? Interstitial.OnAdDisplayed : Rewarded.OnAdDisplayed;
    calls_.Next([&displayed, adUnitId] { displayed.Invoke(adUnitId); });
}

// Returns an empty text when the answer is accepted, otherwise the reason it was refused.
std::string SimulatedAdNetwork::Answer(AdAnswer answer) {
    if (shown_.kind == ShownAdKind::None) return "no ad is showing";
    const Slot& slot = SlotOf(shown_.kind);
    // Copied because another load may change the slot's unit before the queued callback runs.
    const std::string unit = slot.unit;
    const bool rewarded = shown_.kind == ShownAdKind::Rewarded;
    switch (answer) {
        case AdAnswer::Reward:
            if (!rewarded) return "an interstitial earns no reward";
            if (shown_.rewardEarned) return "the reward was already earned";
            // Set before the callback is queued, so the timer and a manual answer can't both pay.
            // The ad stays up until Close or Fail.
            shown_.rewardEarned = true;
            calls_.Next([this, unit] {
                Rewarded.OnAdRevenuePaid.Invoke(unit);
                Rewarded.OnAdReceivedReward.Invoke(unit, AdReward{"coins", 1});
            });
            return {};
        case AdAnswer::Close:
            // Frees the screen immediately, which is why the unit and kind were read beforehand.
            shown_ = ShownAd{};
            calls_.Next([this, unit, rewarded] {
                (rewarded ? Rewarded.OnAdHidden : Interstitial.OnAdHidden).Invoke(unit);
            });
            return {};
        case AdAnswer::Fail:
            shown_ = ShownAd{};
            calls_.Next([this, unit, rewarded] {
                (rewarded ? Rewarded.OnAdDisplayFailed : Interstitial.OnAdDisplayFailed).Invoke(unit, kDisplayFailed);
            });
            return {};
    }
    return "unknown answer";
}

}  // namespace vt::engine
