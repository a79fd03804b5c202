#pragma once
// The scene's own tracking start-up, for scenes that carry one next to the
// application's InitTracking: both initialise the same services. It also listens
// for the answer to the tracking-authorisation prompt.
#include "core/singleton_component.h"
#include "platform/analytics.h"

namespace vt {

class AnalyticController : public SingletonComponent<AnalyticController> {
public:
    void Start() override;

    // One report operation per service; nothing in the game calls them yet.
    void ReportRemoteSettingsEvent(const std::string& name);
    void ReportAttributionEvent(const std::string& name);
    void ReportSocialEvent(const std::string& name);

    // The tracking-authorisation listener: every answer starts analytics.
    void OnAuthorization(TrackingAuthorization answer);

    bool attributionConnected = false;
};

}  // namespace vt
