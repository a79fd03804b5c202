// One frame of a farm-sized scene that holds 2,000 resting colliders: what the
// physics world costs when nothing moves.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/physics.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kColliders = 2000;

void BuildFarm(vt::Application& app, bool withZones) {
    vt::Random::InitState(7);
    for (int i = 0; i < kColliders; ++i) {
        auto* o = app.GetScene().CreateObject("tile_" + std::to_string(i));
        o->SetTag(i % 2 == 0 ? "LandTag" : "FieldTag");
        o->SetPosition({vt::Random::Range(-50.0f, 50.0f), 0.0f, vt::Random::Range(-50.0f, 50.0f)});
        if (i % 2 == 0) {
            o->AddComponent<vt::BoxCollider>()->SetSize({1.0f, 0.2f, 1.0f});
        } else {
            o->AddComponent<vt::SphereCollider>()->SetRadius(0.4f);
        }
        // A few zones (fields, the barn, stalls) overlap whatever lies inside them.
        if (withZones && i % 100 == 0) {
            auto* zone = o->AddComponent<vt::BoxCollider>();
            zone->SetSize({6.0f, 2.0f, 6.0f});
            zone->SetIsTrigger(true);
        }
    }
}

// Arg 1: with 20 trigger zones, each overlapping a handful of tiles; 0: tiles only.
void BM_IdleSceneFrame(benchmark::State& state) {
    vt::Application app;
    app.AddSubsystem<vt::PhysicsWorld>();
    BuildFarm(app, state.range(0) != 0);
    for (int i = 0; i < 10; ++i) app.Frame(kFrame);  // settle: starts, first pushes, pairs
    for (auto _ : state) app.Frame(kFrame);
    state.counters["colliders"] = double(app.GetSubsystem<vt::PhysicsWorld>()->ColliderCount());
}
BENCHMARK(BM_IdleSceneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
