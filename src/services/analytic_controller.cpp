/*
 * Starts the tracking services that are present and passes named events on to them. Analytics
 * takes one of two routes: on an iPhone it waits for the answer to the authorisation prompt,
 * elsewhere it is initialised at once. Each service is looked up afresh on use and skipped when
 * null, so an event for a missing service is dropped.
 */
#include "services/analytic_controller.h"

#include "platform/attribution.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/remote_settings.h"
#include "service_keys.h"

namespace vt {

void AnalyticController::Start() {
    AnalyticsService* analytics = Analytics();
    // Only an iPhone asks the user first.
    if (analytics != nullptr && Device::Model().rfind("iPhone", 0) == 0) {
        // The answer may arrive after this component is gone, so the callback tests its Ref before
        // using it.
        const Ref<AnalyticController> self(this);
        analytics->RequestTrackingAuthorization([self](TrackingAuthorization answer) {
            if (self) self->OnAuthorization(answer);
        });
    } else if (analytics != nullptr) {
        analytics->Initialize();
    }
    if (RemoteSettingsService* remote = RemoteSettings()) {
        remote->CheckAndFixDependencies([](DependencyStatus status) {
            if (status != DependencyStatus::Available) Log::Error("Could not resolve all remote-settings dependencies");
        });
    }
    if (AttributionService* attribution = Attribution()) {
        attribution->Connect(service_keys::kAttributionApiKey);
        // Records that Connect was called, not that a connection was made.
        attributionConnected = true;
    }
    if (SocialService* social = Social()) social->Initialize(nullptr);
}

void AnalyticController::OnAuthorization(TrackingAuthorization) {
    if (AnalyticsService* analytics = Analytics()) analytics->Initialize();
}

void AnalyticController::ReportRemoteSettingsEvent(const std::string& name) {
    if (RemoteSettingsService* remote = RemoteSettings()) remote->LogEvent(name);
}

void AnalyticController::ReportAttributionEvent(const std::string& name) {
    if (AttributionService* attribution = Attribution()) attribution->SendEvent(service_keys::kAttributionApiKey, name);
}

void AnalyticController::ReportSocialEvent(const std::string& name) {
    if (SocialService* social = Social()) social->LogAppEvent(name);
}

}  // namespace vt
