#pragma once
// The application object: created before the first scene loads and never
// destroyed. Fixes frame rate and time scale, creates the audio, tracking and ad
// managers, and saves the game state when the application pauses or quits.
#include "core/singleton_component.h"

namespace vt {

class MainManager : public SingletonComponent<MainManager> {
public:
    // Called once by the platform at start-up, before the first scene loads.
    static MainManager* CreateSelf();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Inspect(Inspector& out) const override;

    // True while a full-screen ad is on screen and shortly after it closes.
    bool IsShowingAds = false;

protected:
    void Init() override;
};

}  // namespace vt
