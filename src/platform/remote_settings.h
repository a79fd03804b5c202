#pragma once
// The second analytics service, which also serves remote settings. Its
// asynchronous operations complete through continuations on the main loop.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/clock.h"

namespace vt {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// Where a value came from: nothing defined it (the value reads as 0), the
// game's registered defaults, or the server.
enum class RemoteValueSource { StaticValue, DefaultValue, RemoteValue };

struct RemoteValue {
    std::int64_t longValue = 0;
    RemoteValueSource source = RemoteValueSource::StaticValue;
    // False when the server's text is not a whole number (longValue is then 0).
    bool isNumber = true;
};

struct FetchInfo {
    FetchStatus lastFetchStatus = FetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    Clock::TimePoint throttledEndTime{};
};

class RemoteSettingsService {
public:
    virtual ~RemoteSettingsService() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    // A cache expiry of zero always asks the server.
    virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) = 0;
    virtual FetchInfo Info() const = 0;
    virtual void ActivateFetched(std::function<void(bool activated)> done) = 0;
    virtual RemoteValue GetValue(const std::string& key) const = 0;
};

RemoteSettingsService* RemoteSettings();

}  // namespace vt
