/*
 * Creates the long-lived services and decides when progress is written. Autosave, pause, quit and
 * reset all end in SaveProgress. A reset takes two steps: ResetProgress raises a flag and loads
 * the scene, and WipeIfResetting does the wipe when the navigator reports the old scene cleared.
 */
#include "core/main_manager.h"

#include "core/bgm_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/autosave.h"
#include "platform/log.h"
#include "platform/scene_navigator.h"
#include "platform/settings_store.h"
#include "services/ads_manager.h"
#include "services/init_tracking.h"

namespace vt {

MainManager* MainManager::CreateSelf() {
    // A repeated call returns the existing manager, so the services are not created twice.
    if (auto* existing = InstanceIfAny()) return existing;
    auto* object = CurrentScene().CreateObject("MainManager");
    return object->AddComponent<MainManager>();
}

void MainManager::Init() {
    Object().SetPersistent(true);
    Time::SetTimeScale(1.0f);
    Time::SetTargetFrameRate(60);
    Scene& scene = GetScene();
    scene.CreateObject("SceneNavigator", &Object())->AddComponent<SceneNavigator>();
    auto* audio = scene.CreateObject("AudioManager", &Object());
    audio->AddComponent<BGMManager>();
    audio->AddComponent<SEManager>();
    auto* analytics = scene.CreateObject("AnalyticController", &Object());
    analytics->AddComponent<InitTracking>();
    analytics->AddComponent<AdsManager>();
    Listen(SceneNavigator::OnSceneCleared(), &MainManager::WipeIfResetting);
}

void MainManager::ResetProgress() {
    // Raised before the load, so it is already set whenever the scene is cleared.
    resetPending_ = true;
    if (auto* navigator = GetScene().FindObjectOfType<SceneNavigator>(true)) navigator->LoadScene("Game");
}

void MainManager::WipeIfResetting() {
    // This runs on ordinary scene loads too; only the flag tells a reset apart, and it is lowered
    // at once so the next load keeps the save.
    if (!resetPending_) return;
    resetPending_ = false;
    // Read before the wipe, because DeleteAll and ResetCache discard the stored and the cached
    // values.
    const bool mute = UserData::IsMute(), vibrate = UserData::IsVibrate();
    SettingsStore::Current().DeleteAll();
    UserData::ResetCache();
    UserData::SetIsMute(mute);
    UserData::SetIsVibrate(vibrate);
    SaveProgress();
    Log::Info("progress reset to a new game");
}

// Counted in game time, so it stands still while an ad has stopped the clock,
// as play does. Late in the frame, after every update, timed step and tween
// callback, so a save holds the state the frame ends with.
void MainManager::LateUpdate() {
    sinceSave_ += Time::DeltaTime();
    if (sinceSave_ < kAutosaveSeconds) return;
    SaveProgress();
}

void MainManager::OnApplicationPause(bool paused) {
    if (paused) SaveProgress();
}

void MainManager::OnApplicationQuit() { SaveProgress(); }

bool MainManager::SaveProgress() {
    // Restarted by every save, even one that fails, so a failed write waits for the next interval,
    // pause or quit instead of being retried each frame.
    sinceSave_ = 0.0f;
    // The records must be written first, or Save would commit the store without their latest
    // state.
    RunSaveProgress(GetScene());
    const bool saved = UserData::Save();
    if (!saved) Log::Warn("progress could not be written; it is tried again at the next save");
    return saved;
}

void MainManager::Inspect(Inspector& out) const {
    out.Field("IsShowingAds", IsShowingAds);
    out.Field("sinceSave", sinceSave_);
}

}  // namespace vt
