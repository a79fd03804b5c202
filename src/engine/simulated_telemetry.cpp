/*
 * Queues the answer to each service request as a callback on the hub's call list, which BeginFrame
 * advances once per frame. Logged events take a separate path: Record stamps them with the current
 * UTC time and appends them to the queue that ExportJsonLines later prints. Remote settings pass
 * through two stages, so fetched values can't be read until the callback of ActivateFetched has
 * run.
 */
#include "engine/simulated_telemetry.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/log.h"

namespace vt::engine {
namespace {
// The server answers a fetch after this much real time.
constexpr double kFetchSeconds = 0.5;
constexpr auto kThrottle = std::chrono::hours(1);
}  // namespace

void SimulatedAnalytics::RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> listener) {
    hub_.Calls().Next([listener = std::move(listener)] { listener(TrackingAuthorization::Authorized); });
}

void SimulatedAnalytics::Initialize() { hub_.Record("analytics", "session_start"); }

void SimulatedSocial::Initialize(std::function<void()> onInitialized) {
    hub_.Calls().Next([this, done = std::move(onInitialized)] {
        // Set before done runs, so a listener that asks IsInitialized() already gets true.
        initialized_ = true;
        if (done) done();
    });
}

void SimulatedSocial::ActivateApp() { hub_.Record("social", "activate_app"); }
void SimulatedSocial::LogAppEvent(const std::string& name) { hub_.Record("social", name); }

void SimulatedRemoteSettings::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    hub_.Calls().Next([done = std::move(done)] { done(DependencyStatus::Available); });
}

void SimulatedRemoteSettings::LogEvent(const std::string& name) {
    if (collecting_) hub_.Record("remote_settings", name);
}

void SimulatedRemoteSettings::Fetch(std::chrono::seconds, std::function<void()> done) {
    ++fetches_;
    hub_.Calls().After(kFetchSeconds, [this, done = std::move(done)] {
        // The outcome is looked up when the answer is delivered, not when it is requested, so a
        // settings change during the wait still decides it. Text other than the three words tested
        // below counts as success.
        const std::string& result = settings_.remoteFetch;
        if (result == "pending") {
            info_.lastFetchStatus = FetchStatus::Pending;
        } else if (result == "error" || result == "throttled") {
            info_.lastFetchStatus = FetchStatus::Failure;
            info_.lastFetchFailureReason = result == "error" ? FetchFailureReason::Error : FetchFailureReason::Throttled;
            info_.throttledEndTime = Clock::UtcNow() + kThrottle;
        } else {
            info_.lastFetchStatus = FetchStatus::Success;
            fetched_ = settings_.remote;
        }
        // Runs after a failed or pending outcome too, so the caller has to read Info() to learn
        // which one it was.
        if (done) done();
    });
}

void SimulatedRemoteSettings::ActivateFetched(std::function<void(bool)> done) {
    hub_.Calls().Next([this, done = std::move(done)] {
        // Pairs are compared in order, so the same values rearranged count as a change. Activating
        // twice with no successful fetch in between reports false the second time.
        const bool changed = active_ != fetched_;
        active_ = fetched_;
        if (done) done(changed);
    });
}

RemoteValue SimulatedRemoteSettings::GetValue(const std::string& key) const {
    for (const auto& [k, text] : active_) {
        if (k != key) continue;
        RemoteValue value;
        value.source = RemoteValueSource::RemoteValue;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, value.longValue);
        value.isNumber = ec == std::errc() && ptr == end && !text.empty();
        // Parsing "12ms" stores 12 and stops at the m, short of end; without this reset the caller
        // would read 12 from text that is not a number.
        if (!value.isNumber) value.longValue = 0;
        return value;
    }
    return {};  // nothing defines it: reads as 0
}

void SimulatedAttribution::Connect(const std::string&) {
    ++connects_;
    hub_.Record("attribution", "session");
}

void SimulatedAttribution::SendEvent(const std::string&, const std::string& name) { hub_.Record("attribution", name); }

TelemetryHub::TelemetryHub(const ServiceSettings& s, const std::string& queuePath)
    : settings(s), queue_(queuePath, s.analyticsCap) {}

// Unscaled time matches kFetchSeconds, which is stated in real time.
void TelemetryHub::BeginFrame() { calls_.Advance(Application::Current().Time().unscaledDeltaTime); }

void TelemetryHub::Record(const std::string& service, const std::string& name) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::UtcNow().time_since_epoch());
    queue_.Append(service, name, ms.count());
}

std::string TelemetryHub::ExportJsonLines() const {
    std::string out;
    for (const auto& e : queue_.Events()) {
        const Clock::TimePoint at{std::chrono::milliseconds(e.unixMillis)};
        const nlohmann::json line = {
            {"id", e.id}, {"service", e.service}, {"name", e.name}, {"time", Clock::FormatIsoUtc(at)}};
        // Compact output escapes newlines inside strings, which keeps one event to one line.
        // Invalid UTF-8 is replaced, since the default handler would throw and lose the whole
        // export.
        out += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

}  // namespace vt::engine
