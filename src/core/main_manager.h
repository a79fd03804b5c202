#pragma once
// The application object: created before the first scene loads and never
// destroyed. Fixes frame rate and time scale, creates the audio, tracking and ad
// managers, and makes progress durable: on pause, on quit and every 30 s of game
// time, every record keeper writes its records and then the store is committed.
#include "core/singleton_component.h"

namespace vt {

class MainManager : public SingletonComponent<MainManager> {
public:
    // Seconds of game time between autosaves; a crash loses at most this much.
    static constexpr float kAutosaveSeconds = 30.0f;

    // Called once by the platform at start-up, before the first scene loads.
    static MainManager* CreateSelf();

    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Inspect(Inspector& out) const override;

    // Every record, then the store: the one place progress is committed.
    // False when the store could not be written.
    bool SaveProgress();

    // Starts the game over from the defaults: the scene is reloaded, and the
    // store is wiped once the old scene has written its records on the way out
    // (so nothing writes them back), then committed. The sound and vibration
    // settings in use stay.
    void ResetProgress();

    // True while a full-screen ad is on screen and shortly after it closes.
    bool IsShowingAds = false;

protected:
    void Init() override;

private:
    void WipeIfResetting();
    float sinceSave_ = 0.0f;
    bool resetPending_ = false;
};

}  // namespace vt
