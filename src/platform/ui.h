#pragma once
// The UI model: a retained widget tree of scene objects under a Canvas. UI
// units: the screen is 1136 units high, the width follows the aspect ratio and
// the origin is the screen centre. A widget's UI position is its transform
// relative to its canvas (local x/y, scale applies). Every widget has a unique
// name so tools and tests can find and press it.
//
// Draw and hit order: the depth of the nearest panel above a widget, then the
// widget's own depth, then tree order (later is on top).
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace vt {
namespace engine {

constexpr float kUiScreenHeight = 1136.0f;

// An axis-aligned rectangle, in UI units or in pixels.
struct UiRect {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const UiRect& other) const {
        return other.min.x >= min.x && other.min.y >= min.y && other.max.x <= max.x && other.max.y <= max.y;
    }
};

// Marks the root of a widget tree.
class Canvas : public Component {
public:
    static float UnitsWide();     // width of the screen in UI units
    static glm::vec2 UnitsSize();  // (UnitsWide(), 1136)
    // The object carrying the canvas at or above `object`, or null.
    static const SceneObject* CanvasOf(const SceneObject& object);
    // The object's transform in UI units (relative to its canvas; world when it has none).
    static glm::mat4 UiMatrix(const SceneObject& object);
    static glm::vec2 UiPosition(const SceneObject& object);
};

class Widget : public Component {
public:
    glm::vec2 Size() const { return size_; }
    void SetSize(const glm::vec2& size);
    int depth = 0;
    // A visible widget with this set swallows touches, so buttons below it get none
    // (a pop-up's backdrop).
    bool blocksTouches = false;

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    // Alpha multiplied with every widget on this object and above it.
    float EffectiveAlpha() const;
    // Enabled, active in the hierarchy and not fully transparent.
    bool Visible() const;
    // Centre and size in UI units (scale applied).
    glm::vec2 UiCenter() const;
    glm::vec2 UiSize() const;
    // Whether a UI point lies on the widget's rectangle (rotation and scale applied).
    bool Contains(const glm::vec2& uiPoint) const;
    // The axis-aligned box of what the widget covers, in UI units (rotation and
    // scale applied); a label's is the extent of its drawn text.
    virtual UiRect UiBounds() const;
    Tween FadeTo(float alpha, float duration);
    void Inspect(Inspector& out) const override;

private:
    glm::vec2 size_{100.0f, 100.0f};
    float alpha_ = 1.0f;
};

class UILabel : public Widget {
public:
    enum class Alignment { Left, Center, Right };
    const std::string& Text() const { return text_; }
    // With a maximum width set, a text that would run wider is drawn smaller
    // (never larger than the font size it had when the width was set).
    void SetText(std::string text);
    float MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(float width);
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float fontSize = 32.0f;
    const std::string& Font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    Alignment alignment = Alignment::Center;
    // The drawn text's width and height in the label's own units, estimated the
    // way the glyphs run: about 0.6 em for a Latin letter or digit, a full em
    // for a CJK one, 1.2 em a line.
    glm::vec2 TextExtent() const;
    UiRect UiBounds() const override;
    void Inspect(Inspector& out) const override;

private:
    void FitMaxWidth();
    std::string text_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::string font_;
    float maxWidth_ = 0.0f;
    float fullFontSize_ = 0.0f;
};

// Number of characters (UTF-8 code points) of a text.
std::size_t CharacterCount(const std::string& text);

class UISprite : public Widget {
public:
    enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    const std::string& SpriteName() const { return sprite_; }
    void SetSpriteName(std::string name) { sprite_ = std::move(name); }
    Color GetColor() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float FillAmount() const { return fill_; }
    void SetFillAmount(float fill);  // clamped to 0..1
    FillDirection fillDirection = FillDirection::Horizontal;
    bool invertFill = false;
    void Inspect(Inspector& out) const override;

private:
    std::string sprite_;
    Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float fill_ = 1.0f;
};

// A pressable widget. It tints and swaps the UISprite on its own object by
// state; the normal colour is taken from that sprite when the button wakes.
class UIButton : public Widget {
public:
    enum class State { Normal, Hover, Pressed, Disabled };
    Event<> onClick;

    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;
    Color defaultColor{1, 1, 1, 1}, hoverColor{1, 1, 1, 1}, pressedColor{0.85f, 0.85f, 0.85f, 1},
        disabledColor{0.6f, 0.6f, 0.6f, 1};

    void Awake() override;
    void SetNormalSprite(const std::string& name);
    void SetAllSprites(const std::string& name);  // normal, hover and pressed
    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    // The touch switch ("mycollider"): with it off the button ignores touches.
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

// A group: its alpha fades everything below it, its depth orders its widgets
// against other panels.
class UIPanel : public Widget {};

// Lays out its active children in cells, row by row, `maxPerLine` to a row
// (0: a single row), centred on the grid's object when `centered`.
class UIGrid : public Widget {
public:
    float cellWidth = 100.0f;
    float cellHeight = 100.0f;
    int maxPerLine = 0;
    bool centered = true;
    void Reposition();
    void Start() override { Reposition(); }
};

// Pins its object to a screen edge or corner plus an offset in UI units, and
// follows when the screen size changes.
class UIAnchor : public Component {
public:
    enum class Side { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };
    Side side = Side::Center;
    glm::vec2 offset{0.0f};
    void Start() override { Apply(); }
    void Update() override;
    void Apply();
    // The anchored point in UI units for the current screen.
    glm::vec2 Target() const;

private:
    glm::vec2 appliedFor_{-1.0f};
    Side appliedSide_ = Side::Center;
    glm::vec2 appliedOffset_{0.0f};
};

// A component that tweens a value of its object from `from` to `to`, played
// forward or in reverse on game time (or real time with ignoreTimeScale).
class UITweener : public Component {
public:
    enum class Style { Once, Loop, PingPong };
    float duration = 0.25f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    EaseCurve curve;  // when set, used instead of `ease`
    Style style = Style::Once;
    bool ignoreTimeScale = false;
    Event<> onFinished;  // a Once tween reached its end

    void PlayForward();
    void PlayReverse();
    // Back to the start of the current direction (the `from` end going forward).
    void ResetToBeginning();
    // Jumps to a factor 0..1 and shows it.
    void Sample(float factor);
    float Duration() const { return duration; }
    float Factor() const { return factor_; }
    bool Playing() const { return playing_; }
    bool Forward() const { return forward_; }
    void Update() override;

protected:
    virtual void OnUpdateValue(float eased) = 0;

private:
    void Play(bool forward);
    float Eased(float factor) const;
    float factor_ = 0.0f;
    float delayLeft_ = 0.0f;
    bool forward_ = true;
    bool playing_ = false;
};

class TweenPosition : public UITweener {
public:
    glm::vec3 from{0.0f}, to{0.0f};  // local position
protected:
    void OnUpdateValue(float t) override;
};
class TweenRotation : public UITweener {
public:
    glm::vec3 from{0.0f}, to{0.0f};  // local euler degrees, interpolated as angles
protected:
    void OnUpdateValue(float t) override;
};
class TweenScale : public UITweener {
public:
    glm::vec3 from{1.0f}, to{1.0f};
protected:
    void OnUpdateValue(float t) override;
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

// Routes the primary pointer to buttons: the topmost hittable button under the
// pointer gets the hover and press states, and a press and release on the same
// button raises its onClick. It polls the InputSystem itself, so it sees this
// frame's pointer whatever the order the two were added in.
class UISystem : public Subsystem {
public:
    void BeginFrame() override;
    void OnSceneCleared() override;

    static glm::vec2 ScreenToUI(const glm::vec2& pixel);
    static glm::vec2 UIToScreen(const glm::vec2& ui);
    // Pixel position of an object's UI centre.
    static glm::vec2 WidgetScreenCenter(const SceneObject& object);
    // A UI rectangle in pixels, origin at the bottom left.
    static UiRect UIToScreen(const UiRect& ui);
    // The first widget of the object with that name in the running scene, hidden
    // ones included; null when there is none.
    static Widget* FindWidget(std::string_view name);
    template <typename T>
    static T* FindWidget(std::string_view name);
    // Visible widgets of the running scene, bottom first.
    static std::vector<Widget*> DrawList();
    // The topmost hittable button under a UI point; null when there is none or a
    // touch-blocking widget covers it.
    static UIButton* HitTest(const glm::vec2& uiPoint);
    // From the frame a press lands on the UI until the frame it is released, so
    // characters can ignore touches meant for buttons.
    bool PointerOnUI() const { return onUI_; }

private:
    Ref<UIButton> pressed_;
    Ref<UIButton> hovered_;
    bool onUI_ = false;
    bool releasing_ = false;
};

template <typename T>
T* UISystem::FindWidget(std::string_view name) {
    Widget* w = FindWidget(name);
    return w != nullptr ? w->Object().GetComponent<T>() : nullptr;
}

}  // namespace engine

using engine::Canvas;
using engine::CharacterCount;
using engine::TweenAlpha;
using engine::UiRect;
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
