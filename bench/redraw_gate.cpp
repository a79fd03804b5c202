// What deciding whether to draw costs the desktop client each frame: the look
// of the late-game farm (every field ripe, twelve staff at work), folded into
// one number from every renderer, text and widget.
#include <benchmark/benchmark.h>

#if VT_HAVE_CLIENT
#include "client/redraw_gate.h"
#include "late_game_save.h"
#include "platform/render.h"
#include "scene/game_app.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LateFarmLook(benchmark::State& state) {
    vt::GameApp game(vt::GameOptions{});
    vt::bench::WriteLateGameFarm();
    game.App().LoadSceneNow("Game");
    for (int i = 0; i < 150; ++i) game.Frame(kFrame);
    vt::Scene& scene = game.App().GetScene();
    for (auto _ : state) benchmark::DoNotOptimize(vt::client::LookOf(scene, 540, 960));
    state.counters["renderers"] = double(scene.FindObjectsOfType<vt::MeshRenderer>().size());
}
BENCHMARK(BM_LateFarmLook)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
#endif
