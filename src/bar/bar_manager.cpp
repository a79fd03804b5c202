/*
 * Runs a bar visit from drawing the order to serving the dish. The bar-entered event leads to
 * UpdateOrder, which fills SelectList, CookTypeList and the recipe rows; CookingIndex then marks
 * the current row for both NextTask and StartCookingStep. The done buttons pass control to the
 * player or a cooker, and the bowl button ends the cooking and opens the serving view, with the
 * review following after a delay. Quitting cancels pending steps before the stations are reset.
 * Scene references are checked for null before use, so a partly wired scene skips those effects.
 */
#include "bar/bar_manager.h"

#include "bar/bar_rules.h"
#include "bar/case_manager.h"
#include "bar/cookers.h"
#include "bar/cutting_board.h"
#include "bar/decor_manager.h"
#include "bar/food_review.h"
#include "bar/player_bar.h"
#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/settings_store.h"
#include "presentation/camera_follow.h"
#include "presentation/camera_switcher.h"
#include "store/the_customer.h"
#include "presentation/localized_text.h"

namespace vt {
namespace {

// Text colour of a waiting row; Cooking and Done switch it to white.
const Color kDark = Define::HexToColor("232323");
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Accepts a null reference and does nothing, so callers can pass optional scene objects unchecked.
void Show(const Ref<SceneObject>& o, bool value) {
    if (o) o->SetActive(value);
}

}  // namespace

// ---------------------------------------------------------------- recipe panel

void RecipeItem::SetTask(FieldType fieldType, int cookType) {
    // Puts the row in its waiting look and swaps the dressing label for the icon and recipe text.
    if (mySprite) mySprite->SetSpriteName("Recipe_theme_1");
    if (icon) {
        icon->Object().SetActive(true);
        // Sprite names count from one while crops count from zero: crop 0 uses icon_1.
        icon->SetSpriteName("icon_" + std::to_string(static_cast<int>(fieldType) + 1));
    }
    if (recipeText) {
        recipeText->Object().SetActive(true);
        recipeText->SetColor(kDark);
        const std::string key = bar::RecipeTextKey(cookType);
        // A cook type outside 1 to 3 has an empty key, and the label then keeps its previous text.
        if (!key.empty()) SetLocalizedText(recipeText, key);
    }
    if (flavorText) flavorText->Object().SetActive(false);
    state_ = "task";
}

void RecipeItem::SetFlavor(int flavorIdx) {
    // Cooking and Done read this flag to choose both the sprite and the label they recolour, so it
    // must be set before either runs on a dressing row.
    isFlavor = true;
    if (mySprite) mySprite->SetSpriteName("Recipe_theme_5");
    if (flavorText) {
        flavorText->Object().SetActive(true);
        flavorText->SetColor(kDark);
        SetLocalizedText(flavorText, bar::FlavorTextKey(flavorIdx));
    }
    if (icon) icon->Object().SetActive(false);
    if (recipeText) recipeText->Object().SetActive(false);
    state_ = "task";
}

void RecipeItem::Cooking() {
    if (mySprite) mySprite->SetSpriteName(isFlavor ? "Recipe_theme_4" : "Recipe_theme_3");
    // The row's active label is picked by isFlavor; a null label skips only the recolouring, and
    // the state still changes.
    if (UILabel* label = isFlavor ? flavorText.Get() : recipeText.Get()) label->SetColor(kWhite);
    state_ = "cooking";
}

void RecipeItem::Done() {
    if (mySprite) mySprite->SetSpriteName(isFlavor ? "Recipe_theme_6" : "Recipe_theme_2");
    if (UILabel* label = isFlavor ? flavorText.Get() : recipeText.Get()) label->SetColor(kWhite);
    state_ = "done";
}

void RecipeItem::Inspect(Inspector& out) const {
    out.Field("state", state_);
    out.Field("isFlavor", isFlavor);
    out.Field("text", recipeText ? recipeText->Text() : std::string());
}

// ---------------------------------------------------------------- visit

void BarManager::Init() {
    if (auto* gm = GameManager::Instance()) {
        Listen(gm->OnBarEntered, &BarManager::UpdateOrder);
        Listen(gm->OnQuitBarRequested, &BarManager::ShowQuitBarPopup);
    }
}

// Without a game manager this is false, which also keeps the cookers switched off through the
// Set...Active methods.
bool BarManager::InBar() {
    auto* gm = GameManager::InstanceIfAny();
    return gm != nullptr && gm->sceneType == GameManager::SceneType::Bar;
}

void BarManager::Shuffle(std::vector<int>& a) { bar::Shuffle(a); }

// Draws and installs a new order. The old lists are cleared first, so a visit that ends early for
// lack of crops leaves no earlier order behind.
void BarManager::UpdateOrder() {
    SelectList.clear();
    CookTypeList.clear();
    std::array<bool, 10> unlocked{};
    // A crop counts as unlocked only if its stored value is exactly 1; a missing key reads as 0.
    for (int crop = 0; crop < 10; ++crop)
        unlocked[static_cast<std::size_t>(crop)] =
            SettingsStore::Current().GetInt(UserData::FruitUnlockedKey(static_cast<FieldType>(crop)), 0) == 1;
    const bool tutorial = UserData::TutorialBarIndex() == 1;
    bar::Order order = bar::DrawOrder(unlocked, tutorial);
    for (const auto& arrow : ArrowIndicator) Show(arrow, false);
    // This check comes before the recipe rows and guests are touched, and it guarantees that
    // SelectList[0] exists further down.
    if (order.select.empty()) {
        // Nothing to cook with fewer than two crops: leave rather than show an
        // order that cannot be made.
        Log::Warn("bar entered with fewer than two crops; leaving");
        if (auto* gm = GameManager::Instance()) gm->QuitBarNow();
        return;
    }
    DecorIdx = order.decorIdx;
    SelectList = order.select;
    CookTypeList = order.cookTypes;
    needCheckFullScore_ = order.fullScore;
    // Rows 0 to 2 hold ingredients and row 3 holds the dressing, so a two-ingredient order fills
    // rows 0 and 1 only.
    for (std::size_t i = 0; i < SelectList.size() && i < RecipeList.size(); ++i)
        if (RecipeList[i]) RecipeList[i]->SetTask(static_cast<FieldType>(SelectList[i]), CookTypeList[i]);
    // The third ingredient row is hidden for a two-ingredient order and must be shown again for a
    // larger one, because the row objects are reused between visits.
    if (RecipeList.size() > 2 && RecipeList[2]) RecipeList[2]->Object().SetActive(needCheckFullScore_);
    if (RecipeList.size() > 3 && RecipeList[3]) RecipeList[3]->SetFlavor(DecorIdx);
    // A usable tutorial order has exactly two ingredients, so the full-score flag is false for it.
    if (!needCheckFullScore_ && tutorial) {
        if (!ArrowIndicator.empty()) Show(ArrowIndicator[0], true);
        ShowTutorialHand(SelectList[0]);
    }
    CookingIndex = 0;
    if (!RecipeList.empty() && RecipeList[0]) RecipeList[0]->Cooking();
    Show(RecipeGroup, true);
    if (lastCamera) lastCamera->ResetDecorCamera();
    if (auto* player = PlayerBar::Instance()) player->isEndBar = false;
    // The first visit draws a model from 2 to 10; later visits step up by one and wrap, so 9 gives
    // 10 and 10 gives 2. Consecutive orders therefore show different guests.
    customerIdx = customerIdx <= 1 ? Random::Range(2, 11) : (customerIdx + 1 >= 11 ? 2 : customerIdx + 1);
    if (!Customers.empty() && Customers[0]) Customers[0]->BarChangeModel(customerIdx);
    if (Customers.size() > 1 && Customers[1]) Customers[1]->BarChangeModel(-1);
    if (!Customers.empty()) theCustomer = Customers[0];
    // Back to the counter's far side after a serving view moved them.
    if (guestRest_.empty())
        for (const Ref<TheCustomer>& c : Customers)
            guestRest_.emplace_back(c ? c->Object().LocalPosition() : glm::vec3(0.0f),
                                    c ? c->Object().LocalScale() : glm::vec3(1.0f));
    // The rest positions are recorded only once, before LastView can move the guests, so they
    // remain the true starting places. A null guest still takes an entry, which keeps both lists
    // aligned by index.
    for (std::size_t i = 0; i < Customers.size() && i < guestRest_.size(); ++i) {
        if (!Customers[i]) continue;
        Customers[i]->Object().SetLocalPosition(guestRest_[i].first);
        Customers[i]->Object().SetLocalScale(guestRest_[i].second);
    }
}

// Chooses between two pointers only, which suffices because the tutorial order holds just crops 1
// and 2.
void BarManager::ShowTutorialHand(int crop) {
    Show(handSalad, crop == 2);
    Show(handTomato, crop != 2);
}

// Closes the current row, advances and lights the next one. The index may run past the list; the
// bounds checks then leave the rows alone, so extra calls are harmless to them.
void BarManager::NextTask() {
    if (CookingIndex >= 0 && CookingIndex < static_cast<int>(RecipeList.size()) && RecipeList[CookingIndex])
        RecipeList[CookingIndex]->Done();
    ++CookingIndex;
    if (CookingIndex <= 3 && CookingIndex < static_cast<int>(RecipeList.size()) && RecipeList[CookingIndex])
        RecipeList[CookingIndex]->Cooking();
    if (UserData::TutorialBarIndex() == 1) {
        if (ArrowIndicator.size() > 1) {
            Show(ArrowIndicator[0], false);
            Show(ArrowIndicator[1], true);
        }
        // The tutorial pointer moves on to the second ingredient whatever CookingIndex is.
        if (SelectList.size() > 1) ShowTutorialHand(SelectList[1]);
    }
}

// Moves the panel on to the dressing row and shows the dressing set. All ingredient rows are
// marked done here, including the hidden third one, without changing CookingIndex.
void BarManager::ShowDecor() {
    if (UserData::TutorialBarIndex() == 1) UserData::SetTutorialBarIndex(2);
    // The index is read again, so a tutorial just moved from 1 to 2 gets its dressing arrow in
    // this same call.
    if (UserData::TutorialBarIndex() == 2 && ArrowIndicator.size() > 2) {
        Show(ArrowIndicator[0], false);
        Show(ArrowIndicator[1], false);
        Show(ArrowIndicator[2], true);
        if (decorManager) decorManager->CheckShowHandTut();
    }
    Show(RecipeGroup, true);
    for (std::size_t i = 0; i < 3 && i < RecipeList.size(); ++i)
        if (RecipeList[i]) RecipeList[i]->Done();
    if (RecipeList.size() > 3 && RecipeList[3]) RecipeList[3]->Cooking();
    ShowDecorSet(true);
    // The bowl button appears one second after the dressing set.
    DelayMethod(this, 1.0f, [this] { ShowButtonBowlDone(); });
}

void BarManager::RightFlavor() {
    if (RecipeList.size() > 3 && RecipeList[3]) RecipeList[3]->Done();
}

// Outside the bar a request to switch on is passed along as off. The pan and steamer setters
// follow the same rule.
void BarManager::SetBoilActive(bool value) {
    if (boilManager) boilManager->ActiveBoil(InBar() && value);
}
void BarManager::SetPanActive(bool value) {
    if (panManager) panManager->ActivePan(InBar() && value);
}
void BarManager::SetSteamActive(bool value) {
    if (steamManager) steamManager->ActiveSteam(InBar() && value);
}

void BarManager::SetFont(UILabel* label) const {
    if (label != nullptr) label->SetFont(Localization::Font());
}

void BarManager::ShowGuide(bool show, const std::string& text) {
    // The pointing hand is chosen from the caption's wording, and the match is case-sensitive.
    // Rewording a caption can therefore change which hand is shown.
    const bool drag = text.find("DRAG") != std::string::npos || text.find("スワイプ") != std::string::npos;
    Show(handHoldDrag, drag);
    Show(handHold, !drag);
    Show(guideGroup, show);
    if (guideLabel) {
        guideLabel->SetText(text);
        SetFont(guideLabel.Get());
    }
}

void BarManager::ShowWorkingName(bool show, const std::string& text) {
    Show(workingNameGroup, show);
    if (workingNameLabel) {
        workingNameLabel->SetText(text);
        SetFont(workingNameLabel.Get());
    }
}

// Keeps at most one of the six done buttons visible; a null argument hides them all. A new done
// button must join this list, or it will stay visible beside the others.
void BarManager::ShowOnly(const Ref<SceneObject>& button) {
    for (const Ref<SceneObject>* b :
         {&buttonSelectDone, &buttonCuttingDone, &buttonBakedDone, &buttonBoilDone, &buttonSteamDone, &buttonBowlDone})
        Show(*b, *b == button.Get() && button);
}

void BarManager::ShowButtonSelectDone() { ShowOnly(buttonSelectDone); }
void BarManager::ShowButtonCuttingDone() { ShowOnly(buttonCuttingDone); }
void BarManager::ShowButtonBakedDone() { ShowOnly(buttonBakedDone); }
void BarManager::ShowButtonBoilDone() { ShowOnly(buttonBoilDone); }
void BarManager::ShowButtonSteamDone() { ShowOnly(buttonSteamDone); }
void BarManager::ShowButtonBowlDone() { ShowOnly(buttonBowlDone); }

// Also hides and empties both captions, so a caption meant to remain must be set after this call.
void BarManager::HideAllButtonDone() {
    ShowOnly(nullptr);
    ShowGuide(false, "");
    ShowWorkingName(false, "");
}

void BarManager::OnSelectDoneClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Show(buttonSelectDone, false);
    if (auto* player = PlayerBar::Instance()) player->SelectedFruitDone();
}

void BarManager::StartCookingStep() {
    auto* player = PlayerBar::Instance();
    // CookTypeList has one entry per ingredient, so an index past the last ingredient starts
    // nothing.
    if (player == nullptr || CookingIndex < 0 || CookingIndex >= static_cast<int>(CookTypeList.size())) return;
    switch (CookTypeList[CookingIndex]) {
        case 3: player->ChangeToSteaming(); break;
        case 2: player->ChangeToDrying(); break;
        case 1: player->ChangeToBoiling(); break;
        default: break;
    }
}

void BarManager::OnCuttingDoneClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    // The step starts before the clearing call, so any caption shown during this call is wiped by
    // the next line.
    StartCookingStep();
    HideAllButtonDone();
}

void BarManager::OnBakedDoneClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Show(buttonBakedDone, false);
    // The pan moves the food to the bowl itself; the boil handler works the same way with its own
    // cooker.
    if (panManager) panManager->MoveToBowlTarget();
    HideAllButtonDone();
}

void BarManager::OnBoilDoneClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Show(buttonBoilDone, false);
    if (boilManager) boilManager->MoveToBowlTarget();
    HideAllButtonDone();
}

void BarManager::OnSteamDoneClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Show(buttonSteamDone, false);
}

void BarManager::ShowDecorSet(bool show) {
    if (decorManager) decorManager->Object().SetActive(show);
}

void BarManager::OnBowlDoneClicked() {
    auto* player = PlayerBar::Instance();
    // A press after the dish has ended is ignored, so it cannot be served twice. UpdateOrder
    // lowers the flag again for the next order.
    if (player == nullptr || player->isEndBar) return;
    // Running sounds are stopped before the click is played; the other way round the click would
    // be cut off too.
    if (auto* se = SEManager::InstanceIfAny()) se->StopAllSE();
    SEManager::PlayIfAny(Define::SE_BUTTON);
    if (decorManager) decorManager->DecorDoneEmptyParrent(bowlManager ? &bowlManager->Object() : nullptr);
    ShowWorkingName(false, Localization::Text("bar.decor"));
    Show(buttonBowlDone, false);
    // Two calls cover both order sizes. With CookingIndex at 2, the first lights the dressing row
    // and the second marks it done; with it at 3, the first marks it done and the second changes
    // no row.
    NextTask();
    NextTask();
    if (bowlManager) bowlManager->Eating();
    player->LastView();
    Show(ButtonQuitBar, false);
    HideAllButtonDone();
    LastView();
}

void BarManager::LastView() {
    Show(RecipeGroup, false);
    ShowDecorSet(false);
    for (std::size_t i = 0; i < Customers.size(); ++i) {
        if (!Customers[i]) continue;
        SceneObject& c = Customers[i]->Object();
        // Guests are spaced 4.5 apart in depth: the first stands at 7.5 and the second at 12.
        // UpdateOrder puts them back for the next order.
        c.SetLocalPosition({0.0f, 0.6f, 7.5f + 4.5f * static_cast<float>(i)});
        c.SetActive(true);
        c.SetLocalScale(glm::vec3(1.5f));
    }
    if (lastCamera) lastCamera->UpdateLastView();
    if (theCustomer) theCustomer->Eating();
    // The review gets its guest now, ahead of the ShowReview call four seconds later.
    if (foodReview) foodReview->theCustomer = theCustomer;
    DelayMethod(this, 4.0f, [this] {
        if (foodReview) foodReview->ShowReview();
    });
}

void BarManager::ShowQuitBarPopup() {
    if (quitBarPopupText) {
        auto* gm = GameManager::InstanceIfAny();
        // Any previous scene other than the store, or no game manager, gives the farm wording.
        const bool store = gm != nullptr && gm->previousSceneType == GameManager::SceneType::Store;
        SetLocalizedText(quitBarPopupText, store ? "bar.quit.store" : "bar.quit.farm");
    }
    Show(quitBarPopup, true);
}

void BarManager::OnButtonClosePopupClick() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Show(quitBarPopup, false);
}

// Abandons the dish. Pending work is cancelled first and the stations are reset afterwards, so a
// late hand-over cannot put food into a station that was just emptied.
void BarManager::OnButtonQuitBarClick() {
    if (auto* se = SEManager::InstanceIfAny()) se->StopAllSE();
    SEManager::PlayIfAny(Define::SE_BUTTON);
    Show(quitBarPopup, false);
    // Steps still waiting to hand over belong to this visit, not the next one.
    StopAllSequences();
    if (auto* player = PlayerBar::Instance()) player->CancelHandOvers();
    if (boilManager) boilManager->ForceResetBoil();
    if (steamManager) steamManager->ForceResetSteam();
    if (panManager) panManager->ForceResetPan();
    if (bowlManager) bowlManager->ForceResetBowl();
    if (cuttingBoard) cuttingBoard->ForceResetCuttingBoard();
    ShowDecorSet(false);
    // A fresh set for the next dish: bottles poured here must score again.
    if (decorManager) decorManager->ResetInit();
    HideAllButtonDone();
    if (foodReview) foodReview->CallResetFunction();
}

void BarManager::HideHandTut() {
    Show(handSalad, false);
    Show(handTomato, false);
}

void BarManager::Inspect(Inspector& out) const {
    out.Field("SelectList", SelectList);
    out.Field("CookTypeList", CookTypeList);
    out.Field("CookingIndex", CookingIndex);
    out.Field("DecorIdx", DecorIdx);
    out.Field("NeedCheckFullScore", needCheckFullScore_);
    out.Field("customerIdx", customerIdx);
    // A missing pop-up is reported as closed.
    out.Field("quitPopup", quitBarPopup && quitBarPopup->ActiveSelf());
}

}  // namespace vt
