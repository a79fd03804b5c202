#include "presentation/screen_fit.h"

#include <algorithm>

#include "core/define.h"
#include "platform/device.h"

namespace vt {
namespace {

float ScreenAspect() {
    const int h = std::max(1, Screen::Height());
    return static_cast<float>(Screen::Width()) / static_cast<float>(h);
}

SceneObject& ElementOf(const Ref<SceneObject>& element, SceneObject& self) {
    return element ? *element.Get() : self;
}

void ShiftY(const std::vector<Ref<SceneObject>>& list, float dy) {
    for (const auto& o : list) {
        if (!o) continue;
        glm::vec3 p = o->LocalPosition();
        p.y += dy;
        o->SetLocalPosition(p);
    }
}

}  // namespace

glm::vec2 ReferenceSize(AspectRateType type) {
    return type == AspectRateType::iPhone5 ? glm::vec2(640.0f, 1136.0f) : glm::vec2(640.0f, 960.0f);
}

bool ScreenFitBase::IsIpad() { return Device::Model().find("iPad") != std::string::npos; }

float ScreenFitBase::GetScreenSizeRate(const glm::vec2& defaultSize, bool) {
    return (defaultSize.x / defaultSize.y) / ScreenAspect();
}

float ScreenFitBase::WideningFactor(AspectRateType reference) {
    return std::max(1.0f / GetScreenSizeRate(ReferenceSize(reference), false) - 1.0f, 0.0f);
}

void ScreenFitBase::Adjust() {
    CurrentAspectRate = ScreenAspect();
    AdjustUI();
}

float CameraSizeAdjuster::AspectRate(AspectRateType type) {
    return type == AspectRateType::iPhone4 ? 0.6666667f : 0.5633803f;
}

void CameraSizeAdjuster::AdjustUI() {
    Camera* cam = Target();
    if (cam == nullptr) return;
    cam->orthographicSize = AspectRate(_basisAspectRateType) * _basisCameraSize / CurrentAspectRate;
    cam->fieldOfView = Define::IsIphoneX() ? 70.0f : 60.0f;
}

void CameraSizeAdjuster::Start() {
    Camera* cam = Target();
    if (cam == nullptr) return;
    const float r = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, Screen::Width()));
    if (r == 1.5f) {
        cam->orthographicSize *= 1.15f;
    } else if (r < 1.5f || IsIpad()) {
        cam->orthographicSize *= 1.3f;
    }
    cam->fieldOfView = Define::IsIphoneX() ? 70.0f : 60.0f;
}

void CameraSizeAdjuster::Inspect(Inspector& out) const {
    out.Field("_basisCameraSize", _basisCameraSize);
    out.Field("CurrentAspectRate", CurrentAspectRate);
}

void UIPositionAdjuster::AdjustUI() {
    SceneObject& target = ElementOf(element, Object());
    const glm::vec2 pos = IsIpad() ? _iPadBaisisPos : _baisisPos + WideningFactor(_baseAspectRateType) * _moveDistance;
    if (auto* anchor = target.GetComponent<UIAnchor>()) {
        anchor->offset = pos;
        anchor->Apply();
        return;
    }
    target.SetLocalPosition({pos.x, pos.y, target.LocalPosition().z});
}

void UIScaleAdjuster::AdjustUI() {
    const float s = IsIpad() ? _iPadScale : 1.0f + WideningFactor(_baseAspectRateType) * _scalingValue;
    ElementOf(element, Object()).SetLocalScale(glm::vec3(s));
}

void TopBarIphoneX::Awake() {
    if (!Define::IsIphoneX()) return;
    const float d = Define::IPHONE_X_TOP_Y;
    ShiftY(ListObject, -d);
    ShiftY(ListObjectMoveUp, d);
    ShiftY(ListObjectMoveUpHalf, d * 0.5f);
    ShiftY(ListObjectMoveDownHalf, -d * 0.5f);
}

void ForceFixiPhoneXButton::Start() {
    if (static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, Screen::Width())) <= 2.0f) return;
    glm::vec3 p = Object().LocalPosition();
    p.y = static_cast<float>(FixY);
    Object().SetLocalPosition(p);
}

}  // namespace vt
