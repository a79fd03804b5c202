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

}  // namespace vt
