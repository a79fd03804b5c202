// One frame of the cooking bar at its busiest: 300 cut pieces at rest in the
// pot and 30 on the board under the knife, the knife group shown, with the
// rest of the game scene running behind it. Logic and physics only.
#include <benchmark/benchmark.h>

#include "bar/cookers.h"
#include "bar/cutting_board.h"
#include "bar/knife2.h"
#include "bar/player_bar.h"
#include "core/game_manager.h"
#include "core/user_data.h"
#include "platform/mesh_slicer.h"
#include "platform/render.h"
#include "platform/settings_store.h"
#include "scene/bar_produce_models.h"
#include "scene/game_app.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Pieces as the knife leaves them: each crop cut across a few times.
std::vector<vt::RuntimeMesh> CutPieces(vt::FieldType crop) {
    std::vector<vt::RuntimeMesh> pieces{*vt::BarProduceMesh(crop)};
    for (int round = 0; round < 3; ++round) {
        const glm::vec3 n = round % 2 == 0 ? glm::vec3(1, 0, 0.2f) : glm::vec3(0.1f, 0, 1);
        std::vector<vt::RuntimeMesh> next;
        for (const auto& p : pieces) {
            auto s = vt::SliceMesh(p, vt::MeshCentre(p), n, vt::CrossSectionColor(crop));
            if (!s) {
                next.push_back(p);
                continue;
            }
            next.push_back(std::move(s->upper));
            next.push_back(std::move(s->lower));
        }
        pieces = std::move(next);
    }
    return pieces;
}

void Drop(vt::SceneObject& into, const std::vector<vt::RuntimeMesh>& kinds, int count, const glm::vec3& at, float spread) {
    vt::Scene& scene = into.GetScene();
    for (int i = 0; i < count; ++i) {
        vt::SceneObject* piece = scene.CreateObject("Tomato", &into);
        // A loose column, a layer of sixteen every 0.35 up.
        piece->SetPosition(at + glm::vec3(spread * (static_cast<float>(i % 4) - 1.5f) / 2.0f, 0.3f + 0.35f * static_cast<float>(i / 16),
                                          spread * (static_cast<float>((i / 4) % 4) - 1.5f) / 2.0f));
        piece->AddComponent<vt::MeshFilter>()->SetMesh(std::make_shared<vt::RuntimeMesh>(kinds[static_cast<std::size_t>(i) % kinds.size()]));
        piece->AddComponent<vt::MeshRenderer>();
        vt::Knife2::MakePieceBody(*piece);
    }
}

void BM_BarFrame(benchmark::State& state) {
    vt::GameApp game(vt::GameOptions{});
    vt::CurrentScene().Clear();
    vt::UserData::SetTutorialIndex(13);
    vt::UserData::SetIsBarTutorial(0);
    vt::UserData::SetTutorialBarIndex(3);
    for (int crop : {0, 1, 2})
        vt::SettingsStore::Current().SetInt(vt::UserData::FruitUnlockedKey(static_cast<vt::FieldType>(crop)), 1);
    game.App().LoadSceneNow("Game");
    game.Frame(kFrame);
    vt::GameManager::Instance()->OnButtonBarClick();
    for (int i = 0; i < 10; ++i) game.Frame(kFrame);

    const auto kinds = CutPieces(vt::FieldType::Tomato);
    auto* pot = vt::CurrentScene().FindObjectOfType<vt::BoilManager>();
    auto* board = vt::CurrentScene().FindObjectOfType<vt::CuttingBoard>();
    auto* player = vt::PlayerBar::Instance();
    Drop(pot->Object(), kinds, 300, pot->Object().Position() + glm::vec3(0, 0.2f, 0), 0.8f);
    player->knifeGroup->SetActive(true);
    Drop(board->Object(), kinds, 30, board->Object().Position() + glm::vec3(0, 0.2f, 0), 1.0f);
    // The pieces fall in and, two seconds on, are settled as the board's
    // hand-over settles them.
    for (int i = 0; i < 120; ++i) game.Frame(kFrame);
    vt::SettlePieces(pot->Object());
    for (int i = 0; i < 60; ++i) game.Frame(kFrame);
    for (auto _ : state) game.Frame(kFrame);
    int sleeping = 0;
    for (vt::SceneObject* o : vt::BodiesUnder(pot->Object(), "FruitPrepareCut"))
        if (o->GetComponent<vt::Rigidbody>()->IsSleeping()) ++sleeping;
    state.counters["pot_sleeping"] = sleeping;
    state.counters["pot_pieces"] = static_cast<double>(vt::BodiesUnder(pot->Object(), "FruitPrepareCut").size());
    state.counters["board_pieces"] = static_cast<double>(vt::BodiesUnder(board->Object(), "FruitPrepareCut").size());
}
BENCHMARK(BM_BarFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
