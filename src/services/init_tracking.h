#pragma once
// Starts the analytics, social, remote-settings and attribution services when the
// application starts, reconnects attribution on every resume, and fetches the one
// remote setting, "inter_duration", once per start.
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/remote_settings.h"

namespace vt {

class InitTracking : public Component {
public:
    static InitTracking* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Sends an event to the remote-settings service's analytics once it is ready.
    void ReportAnalytic(const std::string& key);
    void Inspect(Inspector& out) const override;

    bool isFinished = false;

private:
    void ConnectAttribution();
    void FetchDataAsync();
    void FetchComplete();
    void ApplyInterDuration();

    static inline Ref<InitTracking> instance_;
};

// The ad interval a remote "inter_duration" sets, when it is one the game accepts:
// a whole number the server defines, from 0 to 3600 seconds.
std::optional<int> AcceptedInterDuration(const RemoteValue& value);

}  // namespace vt
