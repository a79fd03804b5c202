/*
 * Closes a visit with the meal and the judge's verdict, and adds a percentage draw at the end.
 * Eating carries the bowl to the guest and starts a timed sequence that removes the pieces in
 * three bites, clears the dressing and sends the bowl back. ShowReview works out grade and coins
 * at once and stores them, while ReviewSeq only reveals them step by step. The button pays the
 * stored coins once, then resets the scores and leaves the bar.
 */
#include "bar/food_review.h"

#include <cmath>
#include <cstdint>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "bar/cutting_board.h"
#include "bar/decor_manager.h"
#include "bar/player_bar.h"
#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "store/the_customer.h"

namespace vt {
namespace {

void Show(const Ref<SceneObject>& o, bool value) {
    if (o) o->SetActive(value);
}

// Seconds for the bowl's trip, the same in both directions.
constexpr float kCarryTime = 0.5f;

}  // namespace

// ---------------------------------------------------------------- bowl

void BowlManager::ActiveNormalEffect() { Show(normalEffect, true); }
void BowlManager::ActiveFailedEffect() { Show(failedEffect, true); }

void BowlManager::ForceResetBowl() {
    // The eating sequence has to stop first, or it would go on playing bites and tween a bowl that
    // has already been reset.
    StopAllSequences();
    Show(normalEffect, false);
    Show(failedEffect, false);
    for (SceneObject* o : BodiesUnder(Object(), "")) Destroy(o);
    Tweens::Kill(Object());
    Object().SetLocalPosition(restPos_);
}

// Counts bodies by the tag that Knife2::MakePieceBody puts on cut pieces.
int BowlManager::PieceCount() const { return static_cast<int>(BodiesUnder(Object(), "FruitPrepareCut").size()); }

void BowlManager::Eating() {
    bites_ = 0;
    // From here on the pieces only ride with the bowl until eaten: carried as
    // loose bodies they would tumble, awake, for the whole meal.
    for (SceneObject* piece : BodiesUnder(Object(), "FruitPrepareCut"))
        if (auto* body = piece->GetComponent<Rigidbody>()) body->SetIsKinematic(true);
    // The target's position is read once here; the bowl does not follow it if it moves later.
    if (customerTarget) Tweens::Move(Object(), customerTarget->Position(), kCarryTime);
    StartSequence(EatingSeq());
}

Sequence BowlManager::EatingSeq() {
    // The list is taken once, before the first wait. References are kept instead of raw pointers
    // because pieces may be gone by the time a later bite reaches them.
    std::vector<Ref<SceneObject>> pieces;
    for (SceneObject* o : BodiesUnder(Object(), "")) pieces.emplace_back(o);
    // The first bite takes the last third, the second takes every other piece from the start, the
    // third takes what is left. Of 10 pieces, k is 3: first 7, 8, 9, then 0, 2, 4, 6 (8 is already
    // gone), then 1, 3, 5. With fewer than three pieces the first bite removes nothing.
    const std::size_t k = pieces.size() / 3;
    auto destroy = [](Ref<SceneObject>& o) {
        if (o) Destroy(o.Get());
        // Emptying the reference lets the later passes run over the same slot without destroying
        // it twice.
        o = nullptr;
    };
    // Longer than kCarryTime, so the bowl has arrived before the first bite.
    co_await Wait(1.0f);
    for (std::size_t i = pieces.size() - k; i < pieces.size(); ++i) destroy(pieces[i]);
    ++bites_;
    SEManager::PlayIfAny("eat02");
    co_await Wait(0.5f);
    SEManager::PlayIfAny("eat04");
    co_await Wait(0.5f);
    for (std::size_t i = 0; i < pieces.size(); i += 2) destroy(pieces[i]);
    ++bites_;
    SEManager::PlayIfAny("eat02");
    co_await Wait(0.5f);
    SEManager::PlayIfAny("eat04");
    co_await Wait(0.5f);
    for (Ref<SceneObject>& o : pieces) destroy(o);
    ++bites_;
    SEManager::PlayIfAny("eat02");
    // The dressing goes with the last bite: this destroys the drops and puts the bottles back in
    // place.
    if (decorManager) decorManager->ResetInit();
    Show(normalEffect, false);
    Show(failedEffect, false);
    co_await Wait(0.5f);
    SEManager::PlayIfAny("eat04");
    co_await Wait(0.5f);
    SEManager::PlayIfAny("eat05");
    Tweens::LocalMove(Object(), restPos_, kCarryTime);
}

void BowlManager::Inspect(Inspector& out) const {
    out.Field("pieces", PieceCount());
    out.Field("bites", bites_);
}

// ---------------------------------------------------------------- review

void FoodReview::ShowReview() {
    SEManager::PlayIfAny("Result_total");
    // Leftovers of an earlier review are hidden first, since ReviewSeq shows the faces, banner and
    // coins one after another.
    for (const Ref<SceneObject>& banner : ResultList) Show(banner, false);
    for (const Ref<UISprite>& face : StepEmotionList)
        if (face) face->Object().SetActive(false);
    Show(coinGroup, false);
    Show(reviewGroup, true);
    auto* player = PlayerBar::InstanceIfAny();
    auto* bar = BarManager::InstanceIfAny();
    if (player == nullptr || bar == nullptr) return;
    const bar::DishScores scores{player->SelectScore, player->CuttingScore, player->FryScore,
                                 player->BoilScore,   player->SteamScore,   player->DecorScore};
    const bar::Review review = bar::JudgeDish(scores, bar->CookTypeList, bar->NeedCheckFullScore());
    for (std::size_t i = 0; i < StepIconList.size(); ++i) {
        if (StepIconList[i]) {
            // Sprite names count from 1, so step 0 uses judge_process_1.
            StepIconList[i]->SetSpriteName("judge_process_" + std::to_string(i + 1));
            StepIconList[i]->Object().SetActive(review.shown[i]);
        }
        // Only the picture is chosen here; the face itself stays hidden until ReviewSeq.
        if (StepEmotionList[i]) StepEmotionList[i]->SetSpriteName("judge_face_" + std::to_string(review.faces[i]));
    }
    // Has to follow the loop above, because the layout reads which icons are active.
    LayOutIcons();
    total_ = review.total;
    result = review.grade;
    coinGet = bar::DishCoins(review.total, review.grade, UserData::GameLevel());
    if (coinLabel) coinLabel->SetText("+" + Define::ConvertCoinView(coinGet, 2));
    // Has to follow SetText, because the position depends on the length of the new text.
    CenterCoinLabel();
    // Arms the coin button; until now a click only makes its sound.
    shown_ = true;
    StartSequence(ReviewSeq());
}

// Only the shown icons take a place in the row.
void FoodReview::LayOutIcons() {
    constexpr float kSpacing = 80.0f;
    int shown = 0;
    for (const Ref<UISprite>& icon : StepIconList)
        if (icon && icon->Object().ActiveSelf()) ++shown;
    // Centres the row on x = 0. Three icons stand at -80, 0 and 80; four at -120, -40, 40 and 120.
    float x = -kSpacing * static_cast<float>(shown - 1) * 0.5f;
    for (const Ref<UISprite>& icon : StepIconList) {
        if (!icon || !icon->Object().ActiveSelf()) continue;
        const glm::vec3 p = icon->Object().LocalPosition();
        icon->Object().SetLocalPosition({x, p.y, p.z});
        x += kSpacing;
    }
}

Sequence FoodReview::ReviewSeq() {
    co_await Wait(0.5f);
    for (const Ref<UISprite>& face : StepEmotionList)
        if (face) face->Object().SetActive(true);
    // Keeps the index inside the four banners and effects, whatever grade comes in.
    const auto g = static_cast<std::size_t>(std::clamp(result, 0, 3));
    Show(ResultList[g], true);
    if (ResultEffect[g]) ResultEffect[g]->Play();
    if (theCustomer) {
        // Grades 1 and 2 get the same reaction from the guest, but the sound below splits them: 2
        // counts as a clear, 1 as a loss.
        if (result == 3) theCustomer->Perfect();
        else if (result == 0) theCustomer->NotGood();
        else theCustomer->Good();
    }
    SEManager::PlayIfAny(result >= 2 ? "SE_Clear" : "Energy_Lose");
    co_await Wait(1.0f);
    Show(coinGroup, true);
    SEManager::PlayIfAny("Gacha");
}

void FoodReview::CenterCoinLabel() {
    if (!coinLabel) return;
    // Characters, not bytes: the label shows digits and ASCII signs only.
    const int n = static_cast<int>(coinLabel->Text().size());
    const glm::vec3 p = coinLabel->Object().LocalPosition();
    coinLabel->Object().SetLocalPosition({bar::CoinLabelX(n), p.y, p.z});
}

void FoodReview::OnButtonGetClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    if (!shown_) return;
    // Cleared before the coins are added, so a second click on the same review pays nothing.
    shown_ = false;
    UserData::AddCoins(coinGet);
    Show(reviewGroup, false);
    if (theCustomer) theCustomer->SetAnim("idle");
    CallResetFunction();
}

void FoodReview::CallResetFunction() {
    // A click can come while ReviewSeq is still waiting; stopping it keeps the coins and the Gacha
    // sound from turning up after the panel has closed.
    StopAllSequences();
    shown_ = false;
    Show(reviewGroup, false);
    if (auto* player = PlayerBar::Instance()) {
        player->ResetScore();
        player->BackToBasic();
    }
    // Leaving the bar comes last, once the scores and the counter are back in their starting
    // state.
    if (auto* gm = GameManager::Instance()) gm->QuitBarNow();
}

void FoodReview::Inspect(Inspector& out) const {
    out.Field("shown", shown_);
    out.Field("total", total_);
    out.Field("result", result);
    out.Field("coinGet", coinGet);
}

// ---------------------------------------------------------------- draws

bool ProbabilityCalclator::DetectFromPercent(float percent) {
    // Scales the chance to whole numbers so that its decimals count. For 12.5, with one decimal
    // place, c is 10, scaled is 125 and the draw runs from 0 to 999, so 125 of 1000 draws succeed.
    int decimals = bar::ShortestDecimalPlaces(percent);
    // Past six places the chance cannot be told apart, and the scale would overflow.
    decimals = std::min(decimals, 6);
    std::int64_t c = 1;
    for (int i = 0; i < decimals; ++i) c *= 10;
    const double scaled = std::floor(static_cast<double>(percent) * static_cast<double>(c));
    const std::int64_t draw = static_cast<std::int64_t>(Random::Value() * static_cast<double>(c * 100));
    // The cap handles a random value of exactly 1, which would give c * 100. With it a chance of
    // 100 always succeeds, and a chance of 0 never does, since no draw is below 0.
    return static_cast<double>(std::min(draw, c * 100 - 1)) < scaled;
}

}  // namespace vt
