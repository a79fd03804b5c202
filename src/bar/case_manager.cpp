#include "bar/case_manager.h"

#include <cmath>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "platform/settings_store.h"
#include "platform/tween.h"

namespace vt {
namespace {

bool PointerOnUI() {
    auto* ui = Application::HasCurrent() ? Application::Current().GetSubsystem<UISystem>() : nullptr;
    return ui != nullptr && ui->PointerOnUI();
}

std::array<bool, 10> UnlockedCrops() {
    std::array<bool, 10> unlocked{};
    for (int crop = 0; crop < 10; ++crop)
        unlocked[static_cast<std::size_t>(crop)] =
            SettingsStore::Current().GetInt(UserData::FruitUnlockedKey(static_cast<FieldType>(crop)), 0) == 1;
    return unlocked;
}

}  // namespace

void CaseManager::Start() {
    if (auto* gm = GameManager::Instance()) Listen(gm->OnSwitchScene, &CaseManager::SwitchScene);
}

void CaseManager::OnEnable() {
    // The bar's objects are shown after the switch is announced, so the case
    // fills itself when it appears.
    if (BarManager::InBar()) SwitchScene(GameManager::SceneType::Bar);
}

void CaseManager::SwitchScene(GameManager::SceneType sceneType) {
    if (sceneType == GameManager::SceneType::Bar && !Object().ActiveInHierarchy()) return;
    caseIndex = 0;
    if (sceneType != GameManager::SceneType::Bar) {
        UpdateCase();
        if (leftArrow) leftArrow->SetActive(false);
        if (rightArrow) rightArrow->SetActive(false);
        return;
    }
    totalPage = bar::CasePageCount(UnlockedCrops());
    UpdateCase();
    FillCase();
}

void CaseManager::FillCase() {
    if (FruitGroup) Destroy(FruitGroup.Get());
    FruitGroup = Instantiate(kFruitReload, &Object());
}

void CaseManager::ShowArrows() {
    const bool left = totalPage > 1 && caseIndex > 0;
    const bool right = totalPage > 1 && caseIndex < totalPage - 1;
    if (leftArrow) leftArrow->SetActive(left);
    if (rightArrow) rightArrow->SetActive(right);
}

void CaseManager::UpdateCase() {
    static constexpr std::array<std::array<float, 3>, 3> kDotX{{{0.0f, 0.0f, 0.0f}, {-0.15f, 0.15f, 0.0f}, {-0.25f, 0.0f, 0.25f}}};
    const int pages = std::clamp(totalPage, 1, 3);
    for (std::size_t i = 0; i < DotList.size() && i < 3; ++i) {
        UISprite* dot = DotList[i].Get();
        if (dot == nullptr) continue;
        const bool shown = static_cast<int>(i) < pages && pages > 1 ? true : i == 0;
        dot->Object().SetActive(shown);
        // Dots are placed in the case's own units, a page being 1 wide.
        dot->Object().SetLocalPosition({kDotX[static_cast<std::size_t>(pages - 1)][i] * 200.0f, 0.0f, 0.0f});
        dot->SetColor({1.0f, 1.0f, 1.0f, static_cast<int>(i) == caseIndex ? 1.0f : 0.4f});
    }
    for (std::size_t i = 0; i < BoxList.size(); ++i)
        if (BoxList[i]) BoxList[i]->SetActive(static_cast<int>(i) < pages);
    if (!isOtherTask) ShowArrows();
    if (pages == 1) {
        if (leftArrow) leftArrow->SetActive(false);
        if (rightArrow) rightArrow->SetActive(false);
    }
    Tweens::LocalMove(Object(), {-kPageWidth * static_cast<float>(caseIndex), 0.0f, 0.0f}, 0.2f);
}

void CaseManager::ShowBasic(bool isBasic) {
    isOtherTask = !isBasic;
    if (!isBasic) {
        if (leftArrow) leftArrow->SetActive(false);
        if (rightArrow) rightArrow->SetActive(false);
        return;
    }
    ShowArrows();
}

Sequence CaseManager::ClearTouching() {
    co_await Wait(0.25f);
    isTouching = false;
}

Sequence CaseManager::ClearDraging() {
    co_await Wait(0.5f);
    isDraging = false;
}

void CaseManager::OnLeftArrowClick() {
    if (isTouching) return;
    isTouching = true;
    StartSequence(ClearTouching());
    if (caseIndex > 0) {
        --caseIndex;
        UpdateCase();
        SEManager::PlayIfAny("SE_ToCuttingBoard");
    }
}

void CaseManager::OnRightArrowClick() {
    if (isTouching) return;
    isTouching = true;
    StartSequence(ClearTouching());
    // The page count bounds the arrow too, so a stray click never shows an empty page.
    if (caseIndex <= 1 && caseIndex < totalPage - 1) {
        ++caseIndex;
        UpdateCase();
        SEManager::PlayIfAny("SE_ToCuttingBoard");
    }
}

bool CaseManager::PointerX(const glm::vec2& pointer, float& x) const {
    if (!myCamera) return false;
    const Ray ray = myCamera->ScreenPointToRay(pointer);
    // The case's own depth: the horizontal plane through it.
    if (std::abs(ray.direction.y) < 1e-6f) return false;
    const float t = (mZCoord - ray.origin.y) / ray.direction.y;
    x = ray.GetPoint(t).x;
    return std::isfinite(x);
}

void CaseManager::Update() {
    // A touch that began on a button belongs to the UI, not to the counter.
    if (PointerOnUI()) return;
    if (Input::GetMouseButtonDown(0)) OnMouseDown(Input::MousePosition());
    else if (pressed_ && Input::GetMouseButton(0)) OnMouseDrag(Input::MousePosition());
    if (pressed_ && Input::GetMouseButtonUp(0)) OnMouseUp();
}

void CaseManager::OnMouseDown(const glm::vec2& pointer) {
    if (isOtherTask || !myCamera || !dragArea) return;
    bool onCase = false;
    for (const RaycastHit& hit : Physics::RaycastAll(myCamera->ScreenPointToRay(pointer)))
        if (hit.collider == dragArea.Get()) onCase = true;
    if (!onCase) return;
    mZCoord = Object().Position().y;
    float x = 0.0f;
    if (!PointerX(pointer, x)) return;
    pressed_ = true;
    mOffset = Object().Position().x - x;
    firstX = Object().Position().x;
}

void CaseManager::OnMouseDrag(const glm::vec2& pointer) {
    float x = 0.0f;
    if (!PointerX(pointer, x)) return;
    glm::vec3 p = Object().Position();
    p.x = x + mOffset;
    Object().SetPosition(p);
}

void CaseManager::OnMouseUp() {
    pressed_ = false;
    const float d = Object().Position().x - firstX;
    if (std::abs(d) < 1.0f) {
        UpdateCase();
        return;
    }
    if (totalPage <= 1) {
        caseIndex = 0;
    } else if (d > 1.0f) {
        if (caseIndex > 0) --caseIndex;
    } else if (d < -1.0f) {
        if (caseIndex < totalPage - 1) ++caseIndex;
    }
    UpdateCase();
    SEManager::PlayIfAny("SE_ToCuttingBoard");
    isDraging = true;
    StartSequence(ClearDraging());
}

void CaseManager::Inspect(Inspector& out) const {
    out.Field("caseIndex", caseIndex);
    out.Field("totalPage", totalPage);
    out.Field("isOtherTask", isOtherTask);
    out.Field("isDraging", isDraging);
}

}  // namespace vt
