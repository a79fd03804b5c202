// What the renderer builds on the CPU: every procedural model and the sprites
// of the UI atlas, and loading the "Game" scene from a late-game save. With
// VT_RENDER_SAVE_DIR set, that late-game save is left in the folder, so that
//   veggie-tycoon --data-dir $VT_RENDER_SAVE_DIR --view farm --bench-render 600
// measures the window's frames on the same farm (all fields bought and ripe,
// twelve staff).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/field_type.h"
#include "core/user_data.h"
#include "late_game_save.h"
#include "platform/settings_store.h"
#include "scene/game_app.h"
#include "scene/models/model_library.h"
#include "scene/sprite_atlas.h"

namespace {

void WriteLateFarm() {
    vt::bench::WriteLateGameFarm();
    vt::SettingsStore::Current().Save();
}

void BM_BuildEveryModel(benchmark::State& state) {
    const auto names = vt::models::ModelNames();
    std::size_t vertices = 0;
    for (auto _ : state) {
        vertices = 0;
        for (const auto& name : names) vertices += vt::models::BuildModel(name)->vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["models"] = double(names.size());
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(BM_BuildEveryModel)->Unit(benchmark::kMillisecond);

void BM_DrawUiSprites(benchmark::State& state) {
    const char* names[] = {"btn_store", "btn_farm", "btn_bar", "btn_close", "btn_setting", "btn_get", "btn_play",
                           "icon_coin", "popup_frame", "popup_on", "popup_off", "title_logo", "icon_1", "icon_2",
                           "icon_3", "icon_4", "icon_5", "icon_6", "icon_7", "icon_8", "icon_9", "icon_10"};
    for (auto _ : state) {
        vt::SpriteAtlas atlas;
        for (const char* n : names) benchmark::DoNotOptimize(atlas.Find(n));
    }
}
BENCHMARK(BM_DrawUiSprites)->Unit(benchmark::kMillisecond);

void BM_LoadLateFarmScene(benchmark::State& state) {
    const char* keep = std::getenv("VT_RENDER_SAVE_DIR");
    const std::filesystem::path dir =
        keep != nullptr ? std::filesystem::path(keep) : std::filesystem::temp_directory_path() / "vt-render-late-farm";
    std::filesystem::create_directories(dir);
    {
        // Written with no scene alive: fields save their own records when they go.
        auto store = vt::OpenSqliteSettingsStore(vt::GameApp::StorePath(dir.string()));
        vt::SettingsStore::SetCurrent(store.get());
        vt::UserData::ResetCache();
        WriteLateFarm();
        vt::SettingsStore::SetCurrent(nullptr);
    }
    for (auto _ : state) {
        vt::GameOptions options;
        options.dataDir = dir.string();
        vt::GameApp game(options);
        game.Frame(1.0f / 60.0f);
    }
    if (keep == nullptr) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLateFarmScene)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
