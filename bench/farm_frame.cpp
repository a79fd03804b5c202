// One frame of a full farm: all 90 fields bought and ripe, 12 staff hired (ten
// at work, one per group), the farmer at a field: standing by once the tiles in
// reach are cleared (BM_FarmFrame), or clearing ripe tiles every frame
// (BM_FarmFrameHarvesting).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include <algorithm>

#include "core/main_manager.h"
#include "core/user_data.h"
#include "farm/player.h"
#include "farm/staff_manager.h"
#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "farm/the_land.h"
#include "farm/the_seed.h"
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

// Ripens the whole crop group again, crops shown, and empties the farmer's
// load: the group stays in its harvest phase however many tiles the farmer and
// the group's staff member cleared, so the farmer never leaves the job.
void Regrow(vt::TheField& field) {
    for (const auto& land : field.theFieldGroupStatus->LandListAll) {
        if (!land || land->landStatus == vt::LandStatus::GrowUp) continue;
        land->landStatus = vt::LandStatus::GrowUp;
        if (land->seed) land->seed->ForceGrowUp();
    }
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

// Steady frames: the farmer has cleared the tiles in reach and stands by while
// the staff work on.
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

// Every timed frame clears ripe tiles in front of the farmer (the group is
// regrown untimed). A frame that harvested nothing is left out of the count
// and the farmer is sent back to the job, untimed; should that happen in more
// than one frame in a hundred, the run fails: it would measure something else.
void BM_FarmFrameHarvesting(benchmark::State& state) {
    vt::GameApp& game = Farm();
    vt::TheField* field = FieldAt("Salad_4");
    StartHarvest(game, *field);
    Regrow(*field);
    long units = 0, frames = 0, restarts = 0;
    for (auto _ : state) {
        game.Frame(kFrame);
        state.PauseTiming();
        const int harvested = vt::UserData::SaladThuHoach();
        units += harvested;
        ++frames;
        if (harvested == 0 || vt::Player::Instance()->myState != vt::Player::PlayerState::Harvesting) {
            if (++restarts * 100 > frames + 100) {
                state.SkipWithError("the farmer keeps leaving the harvest");
                break;
            }
            Regrow(*field);
            StartHarvest(game, *field);
        }
        Regrow(*field);
        state.ResumeTiming();
    }
    state.counters["unitsPerFrame"] = double(units) / double(std::max(1L, frames));
    state.counters["restarts"] = double(restarts);
}
BENCHMARK(BM_FarmFrameHarvesting)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The periodic autosave of the late-game farm (every 30 s of play, inside one
// frame): every field, tile and stall writes its record, then the store commits.
void BM_FarmAutosave(benchmark::State& state) {
    Farm();
    vt::MainManager* main = vt::MainManager::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(main->SaveProgress());
}
BENCHMARK(BM_FarmAutosave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
