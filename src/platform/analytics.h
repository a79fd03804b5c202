#pragma once
// Product analytics (with the tracking-authorisation prompt of some phones) and
// the social app-events service. Completions are delivered on the main loop.
#include <functional>
#include <string>

namespace vt {

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Asks the user (where the platform asks) and answers once.
    virtual void RequestTrackingAuthorization(std::function<void(TrackingAuthorization)> listener) = 0;
    virtual void Initialize() = 0;
};

class SocialService {
public:
    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name) = 0;
};

AnalyticsService* Analytics();
SocialService* Social();

}  // namespace vt
