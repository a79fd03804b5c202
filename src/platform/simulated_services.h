#pragma once
// Our own stand-ins for the outside services (ads, analytics, remote settings,
// attribution), installed by the desktop and headless builds. Their behaviour is
// set from the data dir's services.json, then from command-line flags.
//
// services.json (every member optional):
//   {"ad_load_delay": 1.0, "ad_fill_rate": 1.0, "ad_display_fail_rate": 0.0,
//    "ad_reward_after": 5.0, "remote": {"inter_duration": 30},
//    "remote_fetch": "success" | "error" | "throttled" | "pending",
//    "analytics_cap": 1000}
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"

namespace vt {

struct ServiceSettings {
    double adLoadDelay = 1.0;        // seconds from a load to its answer
    double adFillRate = 1.0;         // share of loads that fill
    double adDisplayFailRate = 0.0;  // share of shows that fail to display
    double adRewardAfter = 5.0;      // window: seconds of watching that earn the reward
    std::vector<std::pair<std::string, std::string>> remote;  // what the server holds
    std::string remoteFetch = "success";
    int analyticsCap = 1000;  // events kept in the local queue
};

// The same settings as flags; each one given replaces the file's value.
struct ServiceFlags {
    std::optional<double> adLoadDelay;
    std::optional<double> adFillRate;
    std::optional<double> adDisplayFailRate;
    std::optional<double> adRewardAfter;
    std::vector<std::string> remote;  // KEY=VALUE
    std::optional<std::string> remoteFetch;
};

// Defaults, then dataDir/services.json (when dataDir is given and the file
// exists), then the flags. A bad member is logged and keeps its earlier value.
ServiceSettings LoadServiceSettings(const std::string& dataDir, const ServiceFlags& flags);

struct ServiceInstallOptions {
    ServiceSettings settings;
    std::string analyticsPath;   // SQLite file of the analytics queue; empty: in memory
    bool interactiveAds = false; // window: a shown ad counts down and earns by itself
    std::uint64_t seed = 1;      // fill and display-failure draws
};
void InstallSimulatedServices(Application& app, const ServiceInstallOptions& options);

// The simulated ad network's screen, for the window's overlay and the headless
// driver.
enum class ShownAdKind { None, Interstitial, Rewarded };
enum class AdAnswer { Close, Reward, Fail };

struct ShownAd {
    ShownAdKind kind = ShownAdKind::None;
    double seconds = 0.0;  // real time on screen
    bool rewardEarned = false;
};

class SimulatedAdScreen {
public:
    virtual ~SimulatedAdScreen() = default;
    virtual ShownAd Shown() const = 0;
    virtual bool BannerVisible() const = 0;
    virtual double RewardAfterSeconds() const = 0;
    // Empty when taken; otherwise why there is nothing to answer.
    virtual std::string Answer(AdAnswer answer) = 0;
};
SimulatedAdScreen* SimulatedAds();

struct QueuedAnalyticsEvent {
    std::int64_t id = 0;
    std::string service;
    std::string name;
    std::int64_t unixMillis = 0;
};

// What the simulated telemetry services did, for tests and the driver.
class SimulatedTelemetry {
public:
    virtual ~SimulatedTelemetry() = default;
    virtual std::vector<QueuedAnalyticsEvent> QueuedEvents() const = 0;
    // One JSON object a line: {"id":..,"service":..,"name":..,"time":"<ISO 8601>"}.
    virtual std::string ExportJsonLines() const = 0;
    virtual int AttributionConnects() const = 0;
    virtual int RemoteFetches() const = 0;
};
SimulatedTelemetry* SimulatedServicesTelemetry();

}  // namespace vt
