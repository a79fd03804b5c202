#pragma once
// The UI model: a retained widget tree of scene objects under a Canvas. The
// canvas sits at the world origin, so a widget's world x/y are its UI units.
// The screen is 1136 units high, the width follows the aspect ratio, the origin
// is the screen centre. Every widget has a unique name so tools can find it.
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace vt {
namespace engine {

constexpr float kUiScreenHeight = 1136.0f;

class Canvas : public Component {
public:
    static float UnitsWide();  // width of the screen in UI units
};

class Widget : public Component {
public:
    glm::vec2 Size() const { return size_; }
    void SetSize(const glm::vec2& size) { size_ = size; }
    int depth = 0;  // higher draws on top and is hit first

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // Alpha multiplied through the widgets above it.
    float EffectiveAlpha() const;
    // Enabled, active in the hierarchy and not fully transparent.
    bool Visible() const;
    // Centre and size in UI units (scale applied).
    glm::vec2 UiCenter() const;
    glm::vec2 UiSize() const;
    bool Contains(const glm::vec2& uiPoint) const;
    Tween FadeTo(float alpha, float duration);
    void Inspect(Inspector& out) const override;

private:
    glm::vec2 size_{100.0f, 100.0f};
    float alpha_ = 1.0f;
};

class UILabel : public Widget {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float fontSize = 32.0f;
    const std::string& Font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    enum class Alignment { Left, Center, Right } alignment = Alignment::Center;
    void Inspect(Inspector& out) const override;

private:
    std::string text_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::string font_;
};

// Number of characters (UTF-8 code points) of a text.
std::size_t CharacterCount(const std::string& text);

class UISprite : public Widget {
public:
    const std::string& SpriteName() const { return sprite_; }
    void SetSpriteName(std::string name) { sprite_ = std::move(name); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float FillAmount() const { return fill_; }
    void SetFillAmount(float fill);
    enum class FillDirection { Horizontal, Vertical, Radial360 } fillDirection = FillDirection::Horizontal;
    void Inspect(Inspector& out) const override;

private:
    std::string sprite_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float fill_ = 1.0f;
};

class UIButton : public Widget {
public:
    enum class State { Normal, Hover, Pressed, Disabled };
    Event<> onClick;

    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    Color defaultColor{1, 1, 1, 1}, hoverColor{1, 1, 1, 1}, pressedColor{0.85f, 0.85f, 0.85f, 1}, disabledColor{0.6f, 0.6f, 0.6f, 1};

    void SetNormalSprite(const std::string& name);
    void SetAllSprites(const std::string& name);
    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    // The touch switch: with it off the button ignores touches.
    bool ColliderEnabled() const { return collider_; }
    void SetColliderEnabled(bool on) { collider_ = on; }
    bool Hittable() const { return Visible() && isEnabled_ && collider_; }
    State CurrentState() const { return state_; }
    void SetState(State state);
    void Inspect(Inspector& out) const override;

private:
    void ApplyState();
    bool isEnabled_ = true;
    bool collider_ = true;
    State state_ = State::Normal;
};

class UIPanel : public Widget {};

// Lays out its visible children in rows of `maxPerLine` cells (0: one row).
class UIGrid : public Widget {
public:
    float cellWidth = 100.0f;
    float cellHeight = 100.0f;
    int maxPerLine = 0;
    bool centered = true;
    void Reposition();
    void Start() override { Reposition(); }
};

// Keeps its object at a screen edge or corner, plus an offset in UI units.
class UIAnchor : public Component {
public:
    enum class Side { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };
    Side side = Side::Center;
    glm::vec2 offset{0.0f};
    void Start() override { Apply(); }
    void Update() override { Apply(); }
    void Apply();
};

// Classic UI tweener: from/to over a duration, forward or in reverse.
class UITweener : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    float duration = 0.25f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    Style style = Style::Once;
    bool ignoreTimeScale = false;
    Event<> onFinished;

    void PlayForward();
    void PlayReverse();
    void ResetToBeginning();
    float Duration() const { return duration; }
    float Factor() const { return factor_; }
    bool Playing() const { return playing_; }
    void Update() override;

protected:
    virtual void OnUpdateValue(float eased) = 0;

private:
    void Play(bool forward);
    float factor_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool forward_ = true;
    bool playing_ = false;
};

class TweenPosition : public UITweener {
public:
    glm::vec3 from{0.0f}, to{0.0f};
protected:
    void OnUpdateValue(float t) override { Object().SetLocalPosition(glm::mix(from, to, t)); }
};
class TweenRotation : public UITweener {
public:
    glm::vec3 from{0.0f}, to{0.0f};  // euler degrees
protected:
    void OnUpdateValue(float t) override { Object().SetLocalEulerAngles(glm::mix(from, to, t)); }
};
class TweenScale : public UITweener {
public:
    glm::vec3 from{1.0f}, to{1.0f};
protected:
    void OnUpdateValue(float t) override { Object().SetLocalScale(glm::mix(from, to, t)); }
};
class TweenAlpha : public UITweener {
public:
    float from = 0.0f, to = 1.0f;
protected:
    void OnUpdateValue(float t) override;
};
class TweenFill : public UITweener {
public:
    float from = 0.0f, to = 1.0f;
protected:
    void OnUpdateValue(float t) override;
};

// Routes the pointer to buttons: a click is a press and a release on the same
// button. Add it after the InputSystem: it reads this frame's pointer state.
class UISystem : public Subsystem {
public:
    void BeginFrame() override;
    void OnSceneCleared() override { pressed_ = {}; hovered_ = {}; }

    static glm::vec2 ScreenToUI(const glm::vec2& pixel);
    static glm::vec2 UIToScreen(const glm::vec2& ui);
    static glm::vec2 WidgetScreenCenter(const SceneObject& object);
    // The topmost hittable button under a UI point, or null.
    UIButton* HitTest(const glm::vec2& uiPoint) const;
    // Whether the current press began on a button (characters ignore it).
    bool PointerOnUI() const { return static_cast<bool>(pressed_); }

private:
    Ref<UIButton> pressed_;
    Ref<UIButton> hovered_;
};

}  // namespace engine

using engine::Canvas;
using engine::CharacterCount;
using engine::TweenAlpha;
using engine::TweenFill;
using engine::TweenPosition;
using engine::TweenRotation;
using engine::TweenScale;
using engine::UIAnchor;
using engine::UIButton;
using engine::UIGrid;
using engine::UILabel;
using engine::UIPanel;
using engine::UISprite;
using engine::UISystem;
using engine::UITweener;
using engine::Widget;

}  // namespace vt
