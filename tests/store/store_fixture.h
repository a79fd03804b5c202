#pragma once
// The real "Game" scene on an in-memory store, with helpers to reach the
// store's parts and to rebuild the scene from a prepared save.
#include <functional>

#include "core/game_manager.h"
#include "platform/camera.h"
#include "core/user_data.h"
#include "scene/game_app.h"
#include "store/car_manager.h"
#include "store/player_store.h"
#include "store/store_manager.h"
#include "store/the_store.h"

namespace vt::testing {

class StoreScene {
public:
    StoreScene() : game_(GameOptions{}) {}

    // Writes the save, then rebuilds the scene so every part loads it. The
    // old scene goes first: its stalls save their own records as they go.
    void Prepare(const std::function<void()>& save) {
        CurrentScene().Clear();
        save();
        game_.App().LoadSceneNow("Game");
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game_.Frame(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    TheStore& Stall(int myLevel) {
        for (auto* s : CurrentScene().FindObjectsOfType<TheStore>(true))
            if (s->MyLevel == myLevel) return *s;
        throw std::runtime_error("no stall");
    }
    GameManager& Gm() { return *GameManager::Instance(); }
    StoreManager& Manager() { return *StoreManager::Instance(); }
    PlayerStore& Player() { return *CurrentScene().FindObjectOfType<PlayerStore>(true); }
    CarManager& Car() { return *CurrentScene().FindObjectOfType<CarManager>(true); }
    SceneObject* Find(const char* name) { return CurrentScene().Find(name, true); }
    GameApp& Game() { return game_; }
    // A fixed camera above the store player, looking at the store's ground,
    // so a drag on the screen maps to the same walking direction throughout.
    void AimCameraAtStorePlayer() {
        SceneObject& cam = Camera::Main()->Object();
        cam.SetParent(nullptr, true);
        cam.SetPosition(Player().Object().Position() + glm::vec3(0.0f, 30.0f, -30.0f));
        cam.SetEulerAngles({45.0f, 0.0f, 0.0f});
    }

    // A bought stall 1 at the given level, with Salad and Tomato in store stock.
    static void BoughtFirstStall(int gameLevel, int salad, int tomato) {
        UserData::SetStoreUnlockedId(1);
        UserData::SetGameLevel(gameLevel);
        StoreData d;
        d.storeStatus = 1;
        d.currentPrice = 0;
        UserData::SaveStore(0, d);
        UserData::SetSaladCuaHang(salad);
        UserData::SetTomatoCuaHang(tomato);
    }

private:
    GameApp game_;
};

}  // namespace vt::testing
