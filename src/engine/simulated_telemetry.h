/*
 * Ties four services to one hub that owns them along with their settings, the event queue and the
 * pending answers. Each service holds a reference back to the hub, logging through Record and
 * scheduling its callbacks through Calls(). Pending answers move forward when BeginFrame runs, so
 * a caller waiting for one has to let frames pass.
 */
#pragma once
// Our own analytics, social, remote-settings and attribution services. What they
// log goes to the local analytics queue; their answers arrive on the main loop.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/analytics_queue.h"
#include "engine/service_calls.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/remote_settings.h"
#include "platform/simulated_services.h"

namespace vt::engine {

class TelemetryHub;

class SimulatedAnalytics final : public AnalyticsService {
public:
    explicit SimulatedAnalytics(TelemetryHub& hub) : hub_(hub) {}
    void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> listener) override;
    void Initialize() override;

private:
    TelemetryHub& hub_;
};

class SimulatedSocial final : public SocialService {
public:
    explicit SimulatedSocial(TelemetryHub& hub) : hub_(hub) {}
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name) override;

private:
    TelemetryHub& hub_;
    // Still false when Initialize returns; the queued callback sets it.
    bool initialized_ = false;
};

class SimulatedRemoteSettings final : public RemoteSettingsService {
public:
    SimulatedRemoteSettings(TelemetryHub& hub, const ServiceSettings& settings) : hub_(hub), settings_(settings) {}
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collecting_ = enabled; }
    void LogEvent(const std::string& name) override;
    void Fetch(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
    FetchInfo Info() const override { return info_; }
    void ActivateFetched(std::function<void(bool)> done) override;
    RemoteValue GetValue(const std::string& key) const override;
    int Fetches() const { return fetches_; }

private:
    using Values = std::vector<std::pair<std::string, std::string>>;
    TelemetryHub& hub_;
    // Refers to the hub's settings member rather than a copy, so edits made there are seen by
    // fetches still waiting for their answer.
    const ServiceSettings& settings_;
    // Events logged while this is false are dropped, not held for later.
    bool collecting_ = false;
    // Counts requests as they are made, whatever their outcome.
    int fetches_ = 0;
    FetchInfo info_;
    // A successful fetch replaces fetched_, and activation copies it to active_, the only one
    // GetValue reads. A failed fetch therefore leaves the values in use untouched.
    Values fetched_, active_;
};

class SimulatedAttribution final : public AttributionService {
public:
    explicit SimulatedAttribution(TelemetryHub& hub) : hub_(hub) {}
    void Connect(const std::string& apiKey) override;
    void SendEvent(const std::string& apiKey, const std::string& name) override;
    int Connects() const { return connects_; }

private:
    TelemetryHub& hub_;
    int connects_ = 0;
};

// Owns the queue and the services and delivers their answers each frame.
class TelemetryHub final : public Subsystem, public SimulatedTelemetry {
public:
    TelemetryHub(const ServiceSettings& settings, const std::string& queuePath);

    void BeginFrame() override;
    void Record(const std::string& service, const std::string& name);
    ServiceCalls& Calls() { return calls_; }

    std::vector<QueuedAnalyticsEvent> QueuedEvents() const override { return queue_.Events(); }
    std::string ExportJsonLines() const override;
    int AttributionConnects() const override { return attribution.Connects(); }
    int RemoteFetches() const override { return remoteSettings.Fetches(); }

    ServiceSettings settings;
    // The services are built before queue_ and calls_, which are declared further down. Their
    // constructors may store the hub reference but must not call Record or Calls() yet.
    SimulatedAnalytics analytics{*this};
    SimulatedSocial social{*this};
    SimulatedRemoteSettings remoteSettings{*this, settings};
    SimulatedAttribution attribution{*this};

private:
    AnalyticsQueue queue_;
    // Declared last and so destroyed first: callbacks still pending here capture pointers to the
    // services above and must not outlive them.
    ServiceCalls calls_;
};

}  // namespace vt::engine
