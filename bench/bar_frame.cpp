// One frame of the cooking bar at its busiest: 300 cut pieces at rest in the
// pot and 30 on the board under the knife, the knife group shown, with the
// rest of the game scene running behind it; and one frame of the serving
// view, the dish full of pieces and every bottle's drops, while the guest
// eats and then while the judge's review shows. Logic and physics only.
#include <benchmark/benchmark.h>

#include "bar/bar_manager.h"
#include "bar/cookers.h"
#include "bar/decor_manager.h"
#include "bar/food_review.h"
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

// A fresh game past the tutorials with the bar open.
void EnterBar(vt::GameApp& game) {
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
}

void BM_BarFrame(benchmark::State& state) {
    vt::GameApp game(vt::GameOptions{});
    EnterBar(game);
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

// The serving view: 120 pieces settled in the dish and two seconds of every
// bottle's pour on it, then served. With the dish still full, argument 0
// times the frames of its carry to the guest, 1 those from its arrival to the
// first bite; 2 times the frames once the review is up.
void BM_BarReviewFrame(benchmark::State& state) {
    vt::GameApp game(vt::GameOptions{});
    EnterBar(game);
    auto* bar = vt::BarManager::Instance();
    bar->ShowDecor();
    for (int i = 0; i < 10; ++i) game.Frame(kFrame);
    vt::BowlManager* bowl = bar->bowlManager.Get();
    Drop(bowl->Object(), CutPieces(vt::FieldType::Tomato), 120, bowl->Object().Position() + glm::vec3(0, 0.2f, 0), 0.6f);
    for (int i = 0; i < 120; ++i) game.Frame(kFrame);
    vt::SettlePieces(bowl->Object());
    for (const vt::Ref<vt::DecoreBottle>& bottle : bar->decorManager->bottles) {
        bottle->StartDecor();
        for (int i = 0; i < 120; ++i) {
            const float a = 0.1f * static_cast<float>(i);
            bottle->Object().SetLocalPosition({std::cos(a), 1.5f, 5.25f + 0.8f * std::sin(a)});
            game.Frame(kFrame);
        }
        bottle->StopDecore();
    }
    const int drops = [&] {
        int n = 0;
        for (const vt::Ref<vt::DecoreBottle>& bottle : bar->decorManager->bottles) n += bottle->DropCount();
        return n;
    }();
    const int pieces = bowl->PieceCount();
    bar->OnBowlDoneClicked();
    game.Frame(kFrame);
    const int skip = state.range(0) == 0 ? 0 : state.range(0) == 1 ? 32 : 600;
    for (int i = 0; i < skip; ++i) game.Frame(kFrame);
    for (auto _ : state) game.Frame(kFrame);
    state.counters["dish_pieces"] = pieces;
    state.counters["dish_drops"] = drops;
    state.counters["pieces_left"] = bowl->PieceCount();
    int sleeping = 0;
    for (vt::SceneObject* o : vt::BodiesUnder(bowl->Object(), "FruitPrepareCut"))
        if (o->GetComponent<vt::Rigidbody>()->IsSleeping()) ++sleeping;
    state.counters["pieces_sleeping"] = sleeping;
    state.counters["review_shown"] = bar->foodReview->reviewGroup->ActiveInHierarchy() ? 1 : 0;
}
// Twenty-five frames: the carry takes half a second, the first bite comes at one.
BENCHMARK(BM_BarReviewFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(25)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
