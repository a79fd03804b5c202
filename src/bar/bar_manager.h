#pragma once
// One visit of the cooking bar: the order and its recipe panel, the hand-over
// between steps, the captions, the "done" buttons, the quit pop-up and the bar
// tutorial's pointers.
#include <string>
#include <utility>
#include <vector>

#include "core/field_type.h"
#include "core/singleton_component.h"
#include "platform/ui.h"

namespace vt {

class BoilManager;
class BowlManager;
class CameraFollow;
class CameraSwitcher;
class CuttingBoard;
class DecorManager;
class FoodReview;
class PanManager;
class SteamManager;
class TheCustomer;

class RecipeItem : public Component {
public:
    Ref<UISprite> mySprite;
    Ref<UISprite> icon;
    Ref<UILabel> recipeText;
    Ref<UILabel> flavorText;
    bool isFlavor = false;

    void SetTask(FieldType fieldType, int cookType);
    void SetFlavor(int flavorIdx);
    void Cooking();
    void Done();
    void Inspect(Inspector& out) const override;

private:
    std::string state_ = "idle";
};

class BarManager : public SingletonComponent<BarManager> {
public:
    std::vector<Ref<RecipeItem>> RecipeList;
    Ref<SceneObject> RecipeGroup;
    std::vector<int> SelectList;
    std::vector<int> CookTypeList;
    int CookingIndex = 0;
    int DecorIdx = 0;
    bool NeedCheckFullScore() const { return needCheckFullScore_; }
    int customerIdx = -1;
    std::vector<Ref<TheCustomer>> Customers;
    // Where the guests wait while a dish is made; the serving view moves them.
    std::vector<std::pair<glm::vec3, glm::vec3>> guestRest_;
    Ref<TheCustomer> theCustomer;
    std::vector<Ref<SceneObject>> ArrowIndicator;
    Ref<SceneObject> handSalad, handTomato;
    Ref<SceneObject> buttonSelectDone, buttonCuttingDone, buttonBakedDone, buttonBoilDone, buttonSteamDone, buttonBowlDone;
    Ref<SceneObject> ButtonQuitBar, quitBarPopup;
    Ref<UILabel> quitBarPopupText;
    Ref<SceneObject> guideGroup, handHold, handHoldDrag;
    Ref<UILabel> guideLabel;
    Ref<SceneObject> workingNameGroup;
    Ref<UILabel> workingNameLabel;
    Ref<CuttingBoard> cuttingBoard;
    Ref<BoilManager> boilManager;
    Ref<PanManager> panManager;
    Ref<SteamManager> steamManager;
    Ref<DecorManager> decorManager;  // the dressing set, shown from ShowDecor on
    Ref<BowlManager> bowlManager;
    Ref<FoodReview> foodReview;
    Ref<CameraSwitcher> cameraSwitcher;
    Ref<CameraFollow> lastCamera;

    // Hooked into the scene flow as soon as the bar is shown, before the
    // entry is announced.
    void OnEnable() override { InitIfNeeded(); }
    void UpdateOrder();
    void NextTask();
    void ShowDecor();
    void RightFlavor();
    void SetBoilActive(bool value);
    void SetPanActive(bool value);
    void SetSteamActive(bool value);
    void ShowGuide(bool show, const std::string& text);
    void ShowWorkingName(bool show, const std::string& text);
    void ShowButtonSelectDone();
    void ShowButtonCuttingDone();
    void ShowButtonBakedDone();
    void ShowButtonBoilDone();
    void ShowButtonSteamDone();
    void ShowButtonBowlDone();
    void HideAllButtonDone();
    void OnSelectDoneClicked();
    void OnCuttingDoneClicked();
    void OnBakedDoneClicked();
    void OnBoilDoneClicked();
    void OnSteamDoneClicked();
    void OnBowlDoneClicked();
    // The serving view: the guests at the counter, the judge's wait.
    void LastView();
    void ShowQuitBarPopup();
    void OnButtonClosePopupClick();
    void OnButtonQuitBarClick();
    void HideHandTut();
    static void Shuffle(std::vector<int>& a);
    // The cooking step of the current row's cook type.
    void StartCookingStep();
    static bool InBar();
    void Inspect(Inspector& out) const override;

protected:
    void Init() override;

private:
    void ShowOnly(const Ref<SceneObject>& button);
    void ShowDecorSet(bool show);
    void ShowTutorialHand(int crop);
    void SetFont(UILabel* label) const;
    bool needCheckFullScore_ = true;
};

}  // namespace vt
