// One frame of a full store: twelve bought stalls serving their queues with
// full coin piles, the truck on its loop, the store shown, and the rest of the
// game scene running behind it (Arg 1: with a full farm of bought, ripe
// fields and hired staff).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/game_manager.h"
#include "core/user_data.h"
#include "platform/settings_store.h"
#include "scene/game_app.h"
#include "store/the_store.h"

#include "allocation_counter.h"
#include "late_game_save.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void FillStore() {
    vt::UserData::SetStoreUnlockedId(12);
    vt::UserData::SetGameLevel(13);
    vt::UserData::SetTutorialIndex(13);
    vt::UserData::SetIsBarTutorial(0);
    for (int i = 0; i < 12; ++i) {
        vt::StoreData d;
        d.storeStatus = 1;
        d.currentPrice = 0;
        d.storeLevel = 1 + i % 10;
        d.speedLevel = 10;
        d.coinCount = 60;
        d.coinGet = 5000;
        vt::UserData::SaveStore(i, d);
    }
    for (vt::FieldType crop : vt::kAllFieldTypes) {
        vt::UserData::SetCuaHang(crop, 100000000);
        vt::UserData::SetKho(crop, 100000000);
    }
}

void FillFarm() { vt::bench::WriteLateGameFarm(); }

void BM_StoreFrame(benchmark::State& state) {
    vt::GameApp game(vt::GameOptions{});
    vt::CurrentScene().Clear();  // the old stalls save their records as they go
    FillStore();
    if (state.range(0) != 0) FillFarm();
    game.App().LoadSceneNow("Game");
    game.Frame(kFrame);
    vt::GameManager::Instance()->OnButtonStoreClick();
    // Settle: every stall in its cycle, the truck on the road, piles at sixty.
    for (int i = 0; i < 600; ++i) game.Frame(kFrame);
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        game.Frame(kFrame);
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(gAllocations.load() - before) / double(frames);
    int selling = 0, coins = 0;
    for (auto* s : vt::CurrentScene().FindObjectsOfType<vt::TheStore>(true)) {
        if (s->isUnlocked && s->RunningSequenceCount() > 0) ++selling;
        coins += s->SpawnedCoins();
    }
    state.counters["stalls_selling"] = selling;
    state.counters["coin_objects"] = coins;
}
BENCHMARK(BM_StoreFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
