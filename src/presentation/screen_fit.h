#pragma once
// Adapting cameras and UI pieces to the device's screen, once, when they wake
// or start. The layout was drawn for 640 x 1136 and 640 x 960 portrait screens;
// squat screens and tablets are widened or scaled, tall ones shifted.
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

enum class AspectRateType { iPhone4 = 0, iPhone5 = 1 };

// The reference size of an aspect type: 640 x 960 or 640 x 1136.
glm::vec2 ReferenceSize(AspectRateType type);

class ScreenFitBase : public Component {
public:
    void Awake() override { Adjust(); }
    // Screen width / height, set by the adjust step.
    float CurrentAspectRate = 1.0f;
    static bool IsIpad();
    // (defaultSize.x / defaultSize.y) / (screen width / height).
    static float GetScreenSizeRate(const glm::vec2& defaultSize, bool unused = false);
    // How much wider than the reference the screen is, as a fraction; 0 when
    // it is as narrow or narrower.
    static float WideningFactor(AspectRateType reference);

protected:
    void Adjust();
    virtual void AdjustUI() = 0;
};

class CameraSizeAdjuster : public ScreenFitBase {
public:
    float _basisCameraSize = 6.65f;
    AspectRateType _basisAspectRateType = AspectRateType::iPhone5;
    static float AspectRate(AspectRateType type);  // ASPECT_RATE_DICT
    void Start() override;
    void Inspect(Inspector& out) const override;

protected:
    void AdjustUI() override;

private:
    Camera* Target() const { return Object().GetComponent<Camera>(); }
};

// Moves an anchored widget: the anchor's offset when it has one, else its
// local position.
class UIPositionAdjuster : public ScreenFitBase {
public:
    Ref<SceneObject> element;  // this object when not set
    AspectRateType _baseAspectRateType = AspectRateType::iPhone5;
    glm::vec2 _baisisPos{0.0f};
    glm::vec2 _moveDistance{0.0f};
    glm::vec2 _iPadBaisisPos{0.0f};

protected:
    void AdjustUI() override;
};

class UIScaleAdjuster : public ScreenFitBase {
public:
    Ref<SceneObject> element;
    AspectRateType _baseAspectRateType = AspectRateType::iPhone5;
    float _scalingValue = 0.0f;
    float _iPadScale = 1.0f;

protected:
    void AdjustUI() override;
};

// Tall phones: the top bar and its neighbours make room for the notch.
class TopBarIphoneX : public Component {
public:
    std::vector<Ref<SceneObject>> ListObject, ListObjectMoveUp, ListObjectMoveUpHalf, ListObjectMoveDownHalf;
    void Awake() override;
};

class ForceFixiPhoneXButton : public Component {
public:
    int FixY = 0;
    void Start() override;
};

// The part of the screen nothing may be cut by, in UI units. Tall notched
// phones (height / width above 2) lose a band at the top for the notch and
// the status bar, as much as the top bar moves down for them, and one at the
// bottom for the home indicator; other screens keep all of it.
struct SafeAreaInsets {
    float top = 0.0f;
    float bottom = 0.0f;
};
SafeAreaInsets SafeAreaInsetsFor(int screenWidth, int screenHeight);
UiRect SafeAreaRect();  // for the current screen

// Keeps a group of widgets inside the safe area: it shrinks the group
// uniformly, never grows it, so that its content with `margin` to spare fits.
// An anchored group keeps its anchor's place and shrinks towards it until it
// fits across (the anchor and the notch shift settle its height); any other
// group also moves, as little as it can, to stay inside. It follows screen
// size changes.
class SafeAreaFit : public Component {
public:
    // The content's box in the group's own units, around its origin.
    UiRect extent;
    float margin = 12.0f;
    // Takes `extent` from every drawn or pressable widget below the group,
    // hidden ones too, as they are laid out now; called once the scene is
    // built. Backdrops that cover the whole screen are left out.
    void MeasureContent();
    void OnEnable() override { Apply(); }
    void Update() override;
    void Apply();

private:
    glm::vec3 designPosition_{0.0f};
    bool measuredPosition_ = false;
    glm::vec2 appliedFor_{-1.0f};
};

}  // namespace vt
