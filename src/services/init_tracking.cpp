/*
 * Brings up the social, remote-settings, analytics and attribution services and carries one
 * remotely set number to the ad pacing. Awake begins a chain of callbacks in which each step
 * starts the next: dependency check, fetch, activation, then ApplyInterDuration. isFinished turns
 * true once the check succeeds, before the fetch has ended, and gates ReportAnalytic. Attribution
 * and analytics are started from Start, outside that chain.
 */
#include "services/init_tracking.h"

#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/log.h"
#include "service_keys.h"
#include "services/ads_manager.h"

namespace vt {
namespace {
constexpr const char* kInterDurationKey = "inter_duration";
constexpr std::int64_t kMaxInterDuration = 3600;

const char* DependencyName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}
}  // namespace

// The range test runs on the wide value before the cast, so a huge number cannot wrap into the
// accepted range. Both ends are included: 0 and 3600 pass, -1 and 3601 give nullopt.
std::optional<int> AcceptedInterDuration(const RemoteValue& value) {
    if (value.source != RemoteValueSource::RemoteValue || !value.isNumber) return std::nullopt;
    if (value.longValue < 0 || value.longValue > kMaxInterDuration) return std::nullopt;
    return static_cast<int>(value.longValue);
}

InitTracking* InitTracking::Instance() { return instance_.Get(); }

void InitTracking::Awake() {
    instance_ = Ref<InitTracking>(this);
    if (SocialService* social = Social()) {
        if (social->IsInitialized()) {
            social->ActivateApp();
        } else {
            // ActivateApp has to follow initialisation, so here it waits for the completion
            // callback.
            social->Initialize([social] { social->ActivateApp(); });
        }
    }
    RemoteSettingsService* remote = RemoteSettings();
    if (remote == nullptr) return;
    const Ref<InitTracking> self(this);
    // A failed check leaves isFinished false and starts no fetch, so the ad pacing keeps its
    // current value and ReportAnalytic sends nothing.
    remote->CheckAndFixDependencies([self, remote](DependencyStatus status) {
        if (!self) return;
        if (status != DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all remote-settings dependencies: ") + DependencyName(status));
            return;
        }
        remote->SetAnalyticsCollectionEnabled(true);
        self->isFinished = true;
        self->FetchDataAsync();
    });
}

void InitTracking::Start() {
    // isFinished starts false; it is not reset here, because the dependency
    // check may already have answered before the first frame.
    ConnectAttribution();
    if (AnalyticsService* analytics = Analytics()) analytics->Initialize();
}

void InitTracking::OnDestroy() {
    // If a second component has taken over instance_ in its Awake, destroying the first must not
    // clear the newer one.
    if (instance_.Get() == this) instance_ = nullptr;
}

void InitTracking::OnApplicationPause(bool paused) {
    if (!paused) ConnectAttribution();
}

void InitTracking::ConnectAttribution() {
    if (AttributionService* attribution = Attribution()) attribution->Connect(service_keys::kAttributionApiKey);
}

void InitTracking::ReportAnalytic(const std::string& key) {
    Log::Debug("Report Analytic: " + key + " " + (isFinished ? "true" : "false"));
    // Events reported before the check succeeds are dropped, not queued.
    if (!isFinished) return;
    if (RemoteSettingsService* remote = RemoteSettings()) remote->LogEvent(key);
}

void InitTracking::FetchDataAsync() {
    RemoteSettingsService* remote = RemoteSettings();
    if (remote == nullptr) return;
    Log::Debug("Fetching data...");
    const Ref<InitTracking> self(this);
    remote->Fetch(std::chrono::seconds(0), [self] {
        if (self) self->FetchComplete();
    });
}

void InitTracking::FetchComplete() {
    Log::Debug("Fetching FetchComplete...");
    RemoteSettingsService* remote = RemoteSettings();
    if (remote == nullptr) return;
    const FetchInfo info = remote->Info();
    // The end of a fetch does not mean success. Only Success goes on to activation; the other
    // outcomes return with the pacing unchanged.
    switch (info.lastFetchStatus) {
        case FetchStatus::Pending:
            Log::Debug("Latest Fetch call still pending.");
            return;
        case FetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
                Log::Debug("Fetch throttled until " + Clock::FormatIsoUtc(info.throttledEndTime));
            } else if (info.lastFetchFailureReason == FetchFailureReason::Error) {
                Log::Debug("Fetch failed for unknown reason");
            }
            return;
        case FetchStatus::Success: {
            const Ref<InitTracking> self(this);
            // The bool is not looked at, so the setting is read whatever activation reports.
            remote->ActivateFetched([self](bool) {
                if (self) self->ApplyInterDuration();
            });
            return;
        }
    }
}

void InitTracking::ApplyInterDuration() {
    RemoteSettingsService* remote = RemoteSettings();
    AdsManager* ads = AdsManager::Instance();
    // The ad wrapper is looked up only now, at the end of the chain. If none exists yet, the value
    // is dropped and not kept for later.
    if (remote == nullptr || ads == nullptr) return;
    const RemoteValue value = remote->GetValue(kInterDurationKey);
    if (const auto seconds = AcceptedInterDuration(value)) {
        Log::Debug("inter_duration " + std::to_string(*seconds));
        ads->SetTimeNeedToShowAds(*seconds);
    } else if (value.source != RemoteValueSource::RemoteValue) {
        Log::Info("inter_duration is not defined remotely; keeping " + std::to_string(ads->TimeNeedToShowAds) + " s");
    } else {
        // Not a number, negative or huge: keep the current pacing.
        Log::Warn("inter_duration is not a whole number of seconds from 0 to 3600; keeping " +
                  std::to_string(ads->TimeNeedToShowAds) + " s");
    }
}

void InitTracking::Inspect(Inspector& out) const { out.Field("isFinished", isFinished); }

}  // namespace vt
