#include "core/main_manager.h"

#include "core/bgm_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/scene_navigator.h"
#include "services/ads_manager.h"
#include "services/init_tracking.h"

namespace vt {

MainManager* MainManager::CreateSelf() {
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
}

void MainManager::OnApplicationPause(bool paused) {
    if (paused) UserData::Save();
}

void MainManager::OnApplicationQuit() { UserData::Save(); }

void MainManager::Inspect(Inspector& out) const { out.Field("IsShowingAds", IsShowingAds); }

}  // namespace vt
