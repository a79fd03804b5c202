// One frame of a full farm: all 90 fields bought and ripe, 12 staff hired (ten
// at work, one per group), the farmer harvesting in front of a ripe field.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <algorithm>

#include "core/user_data.h"
#include "farm/player.h"
#include "farm/staff_manager.h"
#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "farm/the_land.h"
#include "platform/settings_store.h"
#include "scene/game_app.h"

#include "allocation_counter.h"
#include "late_game_save.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void PrepareSave() { vt::bench::WriteLateGameFarm(); }

vt::TheField* FieldAt(const char* key) {
    vt::SceneObject* o = vt::CurrentScene().Find(key, true);
    return o ? o->GetComponent<vt::TheField>() : nullptr;
}

// Puts the farmer at the field's front edge and starts the harvest.
void StartHarvest(vt::GameApp& game, vt::TheField& field) {
    vt::Player* player = vt::Player::Instance();
    player->Object().SetPosition(field.Object().Position() + glm::vec3(0.0f, 0.0f, -1.6f));
    for (int i = 0; i < 3; ++i) game.Frame(kFrame);
    player->OnButtonControlClick();
}

void Regrow(vt::TheField& field) {
    for (const auto& land : field.LandList())
        if (land) land->landStatus = vt::LandStatus::GrowUp;
    vt::UserData::SetSaladThuHoach(0);
}

vt::GameApp& Farm() {
    static vt::GameApp* game = [] {
        auto* g = new vt::GameApp(vt::GameOptions{});
        PrepareSave();
        g->App().LoadSceneNow("Game");
        for (int i = 0; i < 150; ++i) g->Frame(kFrame);  // staff spawn after 1.25 s
        return g;
    }();
    return *game;
}

// Steady frames: the farmer stays in the harvest job at its field.
void BM_FarmFrame(benchmark::State& state) {
    vt::GameApp& game = Farm();
    vt::TheField* field = FieldAt("Salad_4");
    StartHarvest(game, *field);
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        game.Frame(kFrame);
        ++frames;
    }
    state.counters["allocsPerFrame"] = double(gAllocations.load() - before) / double(std::max(1L, frames));
    state.counters["staff"] = double(vt::StaffManager::Instance()->StaffList.size());
    state.counters["farmerState"] = double(static_cast<int>(vt::Player::Instance()->myState));
}
BENCHMARK(BM_FarmFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Every timed frame clears ripe tiles in front of the farmer (regrown untimed).
void BM_FarmFrameHarvesting(benchmark::State& state) {
    vt::GameApp& game = Farm();
    vt::TheField* field = FieldAt("Salad_4");
    StartHarvest(game, *field);
    for (auto _ : state) {
        state.PauseTiming();
        Regrow(*field);
        state.ResumeTiming();
        game.Frame(kFrame);
    }
}
BENCHMARK(BM_FarmFrameHarvesting)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same scene from an empty save (nothing bought, no staff, farmer idle):
// what the rest of the game costs, to set the farm's share against. Run it on
// its own (--benchmark_filter=Fresh): the game is one per process.
void BM_FreshFarmFrame(benchmark::State& state) {
    static vt::GameApp* game = [] {
        auto* g = new vt::GameApp(vt::GameOptions{});
        for (int i = 0; i < 150; ++i) g->Frame(kFrame);
        return g;
    }();
    const long before = gAllocations.load();
    long frames = 0;
    for (auto _ : state) {
        game->Frame(kFrame);
        ++frames;
    }
    state.counters["allocsPerFrame"] = double(gAllocations.load() - before) / double(std::max(1L, frames));
}
BENCHMARK(BM_FreshFarmFrame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
