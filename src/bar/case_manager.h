#pragma once
// The produce case of the cooking bar: up to three pages of the unlocked
// crops' produce, paged by a swipe over the case or by its arrows.
#include <array>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/singleton_component.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace vt {

class CaseManager : public SingletonComponent<CaseManager> {
public:
    static constexpr const char* kFruitReload = "Prefabs/BarFruit/FruitReload";
    static constexpr float kPageWidth = 7.0f;

    std::vector<Ref<SceneObject>> BoxList;
    std::vector<Ref<UISprite>> DotList;
    Ref<SceneObject> leftArrow, rightArrow;
    int caseIndex = 0;
    int totalPage = 1;
    bool isOtherTask = false;
    bool isDraging = false;
    bool isTouching = false;
    Ref<SceneObject> FruitGroup;
    Ref<Camera> myCamera;
    // The collider over the case that a swipe starts on.
    Ref<Collider> dragArea;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void SwitchScene(GameManager::SceneType sceneType);
    void UpdateCase();
    void FillCase();
    void ShowBasic(bool isBasic);
    void OnLeftArrowClick();
    void OnRightArrowClick();
    void Inspect(Inspector& out) const override;

private:
    void OnMouseDown(const glm::vec2& pointer);
    void OnMouseDrag(const glm::vec2& pointer);
    void OnMouseUp();
    bool PointerX(const glm::vec2& pointer, float& x) const;
    void ShowArrows();
    Sequence ClearDraging();
    Sequence ClearTouching();
    bool pressed_ = false;
    float mOffset = 0.0f;
    float firstX = 0.0f;
    float mZCoord = 0.0f;
};

}  // namespace vt
