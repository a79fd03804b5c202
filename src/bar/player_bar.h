#pragma once
// The bar's input and scores: picking produce out of the case onto the board,
// steering the knife by the drag's direction, and the hand-over between steps.
#include <vector>

#include "core/singleton_component.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace vt {

class CameraSwitcher;
class CaseManager;
class CuttingBoard;
class Knife2;

class PlayerBar : public SingletonComponent<PlayerBar> {
public:
    int SelectScore = 0, CuttingScore = 0, FryScore = 0, BoilScore = 0, SteamScore = 0, DecorScore = 0;
    int countFruit = 0;
    bool isCutting = false;
    bool isEndBar = false;
    std::vector<Ref<SceneObject>> TargetCuts;
    int targetCutIdx = 0;
    Ref<UISprite> fillSprite;
    Ref<CaseManager> caseManager;
    Ref<CameraSwitcher> cameraSwitcher;
    Ref<CuttingBoard> cuttingBoard;
    Ref<Knife2> knife2;
    Ref<SceneObject> defaultKnife, knifeGroup;
    // Knife steering.
    Ref<Camera> myCamera;
    Ref<SceneObject> knife;
    Ref<UITweener> knifeHoldTween, knifeCuttingTween, knifeParentRotate;
    glm::vec3 lastTouch{0.0f};
    glm::vec3 direction{0.0f};
    float timingKnife = 0.0f;
    float increaseSpeed = 0.0f;
    bool isHoldingKnife = false;
    bool callRotate = false;

    int GetCountFruit() const { return countFruit; }
    void Start() override;
    void Update() override;
    void SelectedFruitDone() { ChangeToCutting(); }
    void ChangeToCutting();
    void ChangeToDrying();
    void ChangeToBoiling();
    void ChangeToSteaming();
    void ChangeToBowl();
    void RestartSelectFruit();
    void BackToBasic();
    void LastView() { isEndBar = true; }
    void ResetScore();
    void CheckScoreCutting();
    void OnButtonBackToStoreClicked();
    // Cancels the delayed hand-overs still pending (a quit mid-step).
    void CancelHandOvers() { StopAllSequences(); }
    void Inspect(Inspector& out) const override;

    // Unit vector of the flat move from `from` to `to`; zero for no move.
    static glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to);

private:
    void PressKnife();
    void HoldKnife();
    void ReleaseKnife();
    void SelectUnderPointer();
    // Knives away, cutting points, then the board's journey and the view;
    // nothing when this row has already handed over to its cooker.
    void CookHandOver(void (CuttingBoard::*journey)(), void (CameraSwitcher::*view)());
    bool handedOver_ = false;
    Camera* RayCamera() const;
};

}  // namespace vt
