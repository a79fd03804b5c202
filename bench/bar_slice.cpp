// One cut of a whole crop as the knife makes it: the slice of its runtime mesh
// into two capped parts (Arg: the crop), and the same with the two parts made
// into scene objects with their convex-hull colliders and bodies in Bullet.
#include <benchmark/benchmark.h>

#include "core/field_type.h"
#include "platform/mesh_slicer.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scene/bar_produce_models.h"

namespace {

const glm::vec3 kNormal = glm::normalize(glm::vec3(0.9f, 0.15f, 0.4f));

void BM_SliceCrop(benchmark::State& state) {
    const auto crop = static_cast<vt::FieldType>(state.range(0));
    const auto mesh = vt::BarProduceMesh(crop);
    const glm::vec3 centre = vt::MeshCentre(*mesh);
    for (auto _ : state) {
        auto slices = vt::SliceMesh(*mesh, centre, kNormal, vt::CrossSectionColor(crop));
        benchmark::DoNotOptimize(slices);
    }
    state.counters["triangles"] = static_cast<double>(mesh->TriangleCount());
}
BENCHMARK(BM_SliceCrop)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void BM_CutCropIntoBodies(benchmark::State& state) {
    const auto crop = static_cast<vt::FieldType>(state.range(0));
    vt::Application app;
    app.AddSubsystem<vt::PhysicsWorld>();
    vt::Scene& scene = app.GetScene();
    vt::SceneObject* whole = scene.CreateObject("Tomato");
    whole->SetPosition({0.3f, 1.0f, -0.2f});
    whole->AddComponent<vt::MeshFilter>()->SetMesh(vt::BarProduceMesh(crop));
    whole->AddComponent<vt::MeshRenderer>();
    app.Frame(1.0f / 60.0f);
    const glm::vec3 at = whole->Position() + glm::vec3(0.02f, 0.0f, 0.0f);
    for (auto _ : state) {
        auto hull = vt::SliceObject(*whole, at, kNormal, vt::CrossSectionColor(crop));
        for (vt::SceneObject* part : {hull->CreateUpperHull(*whole), hull->CreateLowerHull(*whole)}) {
            part->SetActive(false);  // the collider joins the world once it has its points
            part->AddComponent<vt::MeshCollider>()->SetPoints(part->GetComponent<vt::MeshFilter>()->Mesh()->positions);
            part->AddComponent<vt::Rigidbody>();
            part->SetActive(true);
        }
        vt::Physics::SyncTransforms();
        state.PauseTiming();
        for (vt::SceneObject* o : scene.FindWithTag("Untagged", true))
            if (o != whole) scene.Destroy(o);
        scene.FlushDestroyed();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CutCropIntoBodies)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

}  // namespace
