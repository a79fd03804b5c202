/*
 * Fits cameras, widgets and groups of widgets to the screen's shape. The ScreenFitBase family
 * measures the aspect in Adjust and then runs its own AdjustUI, mostly scaling by how much wider
 * the screen is than a reference. Tall screens, above 2 in height / width, get fixed shifts
 * instead. SafeAreaFit works in two stages: MeasureContent records the content's box, and Apply
 * shrinks and moves the group by that box whenever the canvas size changes.
 */
#include "presentation/screen_fit.h"

#include <algorithm>

#include "presentation/screen_shape.h"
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
    // On a 640 x 960 screen with the 640 x 1136 reference, the rate is 0.563 / 0.667 = 0.845, so
    // the factor is 1 / 0.845 - 1, about 0.183. Narrower screens would go negative and are held at
    // 0.
    return std::max(1.0f / GetScreenSizeRate(ReferenceSize(reference), false) - 1.0f, 0.0f);
}

void ScreenFitBase::Adjust() {
    // Set before AdjustUI, because the camera adjuster divides by it.
    CurrentAspectRate = ScreenAspect();
    AdjustUI();
}

float CameraSizeAdjuster::AspectRate(AspectRateType type) {
    // Width / height of the reference sizes: 640 / 960 and 640 / 1136.
    return type == AspectRateType::iPhone4 ? 0.6666667f : 0.5633803f;
}

void CameraSizeAdjuster::AdjustUI() {
    Camera* cam = Target();
    if (cam == nullptr) return;
    // Keeps size times aspect constant, so the same width stays in view: a basis of 6.65 for 640 x
    // 1136 becomes about 5.62 on a 640 x 960 screen.
    cam->orthographicSize = AspectRate(_basisAspectRateType) * _basisCameraSize / CurrentAspectRate;
    cam->fieldOfView = IsTallScreen() ? 70.0f : 60.0f;
}

void CameraSizeAdjuster::Start() {
    Camera* cam = Target();
    if (cam == nullptr) return;
    const float r = static_cast<float>(Screen::Height()) / static_cast<float>(std::max(1, Screen::Width()));
    // Multiplies the size already on the camera, so a second call would compound it. The exact
    // comparison holds for shapes such as 960 / 640; squatter screens, 2048 / 1536 for one, take
    // the larger factor, as does an iPad of any ratio but 1.5.
    if (r == 1.5f) {
        cam->orthographicSize *= 1.15f;
    } else if (r < 1.5f || IsIpad()) {
        cam->orthographicSize *= 1.3f;
    }
    cam->fieldOfView = IsTallScreen() ? 70.0f : 60.0f;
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
    if (!IsTallScreen()) return;
    const float d = kTallScreenTopShift;
    // With a shift of 70, the first list goes down 70, the second up 70, and the half lists move
    // 35.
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

bool IsTallScreen() {
    return static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()) > 2.0f;
}

SafeAreaInsets SafeAreaInsetsFor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || static_cast<float>(screenHeight) / static_cast<float>(screenWidth) <= 2.0f) return {};
    // The home indicator of a notched phone is about 34 of its 812 points high.
    return {kTallScreenTopShift, 50.0f};
}

UiRect SafeAreaRect() {
    const glm::vec2 half = Canvas::UnitsSize() * 0.5f;
    const SafeAreaInsets in = SafeAreaInsetsFor(Screen::Width(), Screen::Height());
    // The origin is the screen's centre with y pointing up, so the bottom inset raises the minimum
    // and the top one lowers the maximum.
    return {{-half.x, -half.y + in.bottom}, {half.x, half.y - in.top}};
}

void SafeAreaFit::MeasureContent() {
    // In the group's own frame: undo its UI transform for every widget below it.
    const glm::mat4 toGroup = glm::inverse(Canvas::UiMatrix(Object()));
    const glm::vec2 half = Canvas::UnitsSize() * 0.5f;
    const UiRect screen{-half, half};
    bool any = false;
    UiRect box;
    // A stack of objects still to visit, beginning with the group itself. The order does not
    // matter, since the box is a union.
    std::vector<const SceneObject*> open{&Object()};
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        for (const SceneObject* c : o->Children()) open.push_back(c);
        for (const auto& c : o->Components()) {
            const auto* w = dynamic_cast<const Widget*>(c.get());
            // Panels and grids only group: what they hold is measured instead.
            if (w == nullptr || dynamic_cast<const UIPanel*>(w) != nullptr || dynamic_cast<const UIGrid*>(w) != nullptr)
                continue;
            const UiRect r = w->UiBounds();
            if (r.Contains(screen)) continue;  // a backdrop: it may fill the screen
            // All four corners are needed: under a rotation, two opposite ones no longer bound the
            // box.
            for (const glm::vec2 corner : {r.min, r.max, glm::vec2(r.min.x, r.max.y), glm::vec2(r.max.x, r.min.y)}) {
                const glm::vec2 p(toGroup * glm::vec4(corner, 0.0f, 1.0f));
                box.min = any ? glm::min(box.min, p) : p;
                box.max = any ? glm::max(box.max, p) : p;
                any = true;
            }
        }
    }
    extent = box;
}

void SafeAreaFit::Update() {
    if (Canvas::UnitsSize() != appliedFor_) Apply();
}

void SafeAreaFit::Apply() {
    appliedFor_ = Canvas::UnitsSize();
    SceneObject& o = Object();
    // Taken once, so that later calls start from the designed place and not from an already
    // shifted one.
    if (!measuredPosition_) {
        designPosition_ = o.LocalPosition();
        measuredPosition_ = true;
    }
    const UiRect safe = SafeAreaRect();
    const glm::vec2 lo = safe.min + margin, hi = safe.max - margin;
    const glm::vec2 size = extent.Size();
    float s = 1.0f;
    const UIAnchor* anchor = o.GetComponent<UIAnchor>();
    const bool anchored = anchor != nullptr;
    if (anchored) {
        // Shrinks towards the anchored point until neither side reaches past
        // the safe edge; up and down, the anchor and the notch shift place it.
        // The point for this screen, whether or not the anchor has moved there yet.
        const float at = anchor->Target().x;
        // Lowers the scale for one side: 58 units of room for a reach of 80 gives 0.725. A reach
        // of zero or less means the content does not extend to that side, so it sets no limit.
        auto limit = [&s](float room, float reach) {
            if (reach > 0.0f) s = std::min(s, std::max(room, 0.0f) / reach);
        };
        limit(hi.x - at, extent.max.x);
        limit(at - lo.x, -extent.min.x);
    } else {
        // A content 700 wide in 616 of room scales to 0.88. The scale starts at 1, so content that
        // fits is not enlarged.
        if (size.x > 0.0f) s = std::min(s, (hi.x - lo.x) / size.x);
        if (size.y > 0.0f) s = std::min(s, (hi.y - lo.y) / size.y);
    }
    // Margins wider than the safe area leave negative room, which would mirror the group.
    s = std::max(s, 0.0f);
    o.SetLocalScale({s, s, o.LocalScale().z});
    if (anchored) return;
    // Moves the shrunk box back inside along each axis, as little as it can.
    o.SetLocalPosition(designPosition_);
    // Must be read after the design position is restored, or an earlier shift would count twice.
    const glm::vec2 at = Canvas::UiPosition(o);
    const glm::vec2 boxLo = at + extent.min * s, boxHi = at + extent.max * s;
    glm::vec2 shift(0.0f);
    for (int a = 0; a < 2; ++a) {
        // A box starting at -330 with the edge at -308 moves by 22; a box already inside keeps a
        // shift of 0.
        if (boxLo[a] < lo[a]) shift[a] = lo[a] - boxLo[a];
        else if (boxHi[a] > hi[a]) shift[a] = hi[a] - boxHi[a];
    }
    o.SetLocalPosition(designPosition_ + glm::vec3(shift, 0.0f));
}

}  // namespace vt
