/*
 * Gives widgets their size, opacity, bounds and point test, and builds labels, sprites and buttons
 * on top. A widget is a rectangle of size_ centred on its object, and Canvas::UiMatrix carries it
 * into UI space. Setters clean their numbers before storing them, so later maths can rely on the
 * ranges. Labels estimate their extent from the characters and shrink to a maximum width, while a
 * button shows its state through the sprite on the same object.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui.h"

namespace vt::engine {
namespace {
// Clamping alone would let NaN through, hence the separate fallback.
float Unit(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }

// Several widgets on one object multiply: two at 0.5 give 0.25. Disabled ones still count,
// destroyed ones do not.
float ObjectAlpha(const SceneObject& o) {
    float a = 1.0f;
    for (const auto& c : o.Components())
        if (const auto* w = dynamic_cast<const Widget*>(c.get()); w != nullptr && !w->IsDestroyed()) a *= w->Alpha();
    return a;
}
// The axis-aligned box of a local rectangle under a widget's UI transform.
UiRect BoundsOf(const SceneObject& object, const glm::vec2& lo, const glm::vec2& hi) {
    const glm::mat4 m = Canvas::UiMatrix(object);
    // Starts inside out, so the first corner sets both ends.
    UiRect r{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    // Under rotation the extremes may come from any corner, so two would not do: a 2 by 2 square
    // turned by 45 degrees has a box about 2.83 wide.
    for (const glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
        const glm::vec2 p(m * glm::vec4(corner, 0.0f, 1.0f));
        r.min = glm::min(r.min, p);
        r.max = glm::max(r.max, p);
    }
    return r;
}

// CJK ideographs, kana and full-width forms run a full em; everything before
// them (Latin, digits, punctuation) about 0.6.
float AdvanceEm(char32_t c) { return c >= 0x2E80 ? 1.0f : 0.6f; }

// Decodes one UTF-8 sequence and leaves i on the byte after it; i must be inside the string on
// entry. The lead byte gives the number of extra bytes, and each of those adds 6 bits: E3 81 82
// yields 3, then 193, then 12354 (0x3042).
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    // A string cut off in mid-character ends the loop early instead of reading past the end.
    for (int k = 0; k < extra && i < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}
}  // namespace

void Widget::SetSize(const glm::vec2& size) {
    size_ = {std::isfinite(size.x) ? std::max(0.0f, size.x) : 0.0f, std::isfinite(size.y) ? std::max(0.0f, size.y) : 0.0f};
}

// An alpha that is not finite becomes fully opaque.
void Widget::SetAlpha(float alpha) { alpha_ = Unit(alpha, 1.0f); }

// Opacity is the product along the parent chain, so fading a parent fades what lies below it. The
// climb stops at zero, as nothing higher up can change that.
float Widget::EffectiveAlpha() const {
    float a = 1.0f;
    for (const SceneObject* o = &Object(); o != nullptr && a > 0.0f; o = o->Parent()) a *= ObjectAlpha(*o);
    return a;
}

bool Widget::Visible() const { return IsActiveAndEnabled() && EffectiveAlpha() > 0.0f; }

glm::vec2 Widget::UiCenter() const { return Canvas::UiPosition(Object()); }

// The lengths of the first two matrix columns are the scale along the widget's own axes. Turning
// the widget leaves this size alone, whereas UiBounds grows.
glm::vec2 Widget::UiSize() const {
    const glm::mat4 m = Canvas::UiMatrix(Object());
    return {size_.x * glm::length(glm::vec3(m[0])), size_.y * glm::length(glm::vec3(m[1]))};
}

// Tests the turned rectangle itself, not its UiBounds box, and counts the edge as inside.
bool Widget::Contains(const glm::vec2& p) const {
    // Into the widget's own frame, where it is a centred size_ rectangle.
    const glm::mat4 toLocal = glm::inverse(Canvas::UiMatrix(Object()));
    const glm::vec4 local = toLocal * glm::vec4(p, 0.0f, 1.0f);
    const glm::vec2 half = size_ * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;  // false for NaN (zero scale)
}

UiRect Widget::UiBounds() const { return BoundsOf(Object(), -size_ * 0.5f, size_ * 0.5f); }

glm::vec2 UILabel::TextExtent() const {
    float widest = 0.0f, line = 0.0f;
    int lines = 1;
    for (std::size_t i = 0; i < text_.size();) {
        const char32_t c = NextCodePoint(text_, i);
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += AdvanceEm(c);
    }
    // The last line has no newline to close it, so it is compared here.
    widest = std::max(widest, line);
    return {widest * fontSize, static_cast<float>(lines) * 1.2f * fontSize};
}

void UILabel::SetText(std::string text) {
    text_ = std::move(text);
    FitMaxWidth();
}

// The font size at the time of the call becomes the full size that fitting starts from, so set
// fontSize first. A width of zero or one that is not finite turns fitting off.
void UILabel::SetMaxWidth(float width) {
    maxWidth_ = std::isfinite(width) ? std::max(0.0f, width) : 0.0f;
    fullFontSize_ = fontSize;
    FitMaxWidth();
}

void UILabel::FitMaxWidth() {
    if (!(maxWidth_ > 0.0f) || !(fullFontSize_ > 0.0f)) return;
    // Back to full size before measuring, so a shorter text grows again after a long one. Width is
    // proportional to font size, which makes one division enough: 400 wide at size 40 with a limit
    // of 300 gives size 30.
    fontSize = fullFontSize_;
    const float wide = TextExtent().x;
    if (wide > maxWidth_) fontSize = fullFontSize_ * maxWidth_ / wide;
}

UiRect UILabel::UiBounds() const {
    // Aligned as the renderer places the text: from the left or right edge of
    // the label's box, or centred on it.
    const glm::vec2 extent = TextExtent();
    // For a box 200 wide and text 60 wide, Right starts at 100 - 60 = 40 and so ends on the box's
    // edge at 100.
    const float left = alignment == Alignment::Left    ? -Size().x * 0.5f
                       : alignment == Alignment::Right ? Size().x * 0.5f - extent.x
                                                       : -extent.x * 0.5f;
    return BoundsOf(Object(), {left, -extent.y * 0.5f}, {left + extent.x, extent.y * 0.5f});
}

Tween Widget::FadeTo(float alpha, float duration) {
    // Both callbacks check this reference, so a fade that outlives the widget has no effect on it.
    Ref<Widget> self(this);
    return Tweens::To(
        Object(), [self] { return self ? self->Alpha() : 0.0f; },
        [self](float a) {
            if (self) self->SetAlpha(a);
        },
        alpha, duration);
}

void Widget::Inspect(Inspector& out) const {
    out.Field("visible", Visible());
    out.Field("alpha", alpha_);
    out.Field("depth", depth);
}

void UILabel::Inspect(Inspector& out) const {
    Widget::Inspect(out);
    out.Field("text", text_);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte kana is one
// character. Newlines count too.
std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Unlike alpha, a fill that is not finite keeps the current value.
void UISprite::SetFillAmount(float fill) { fill_ = Unit(fill, fill_); }

void UISprite::Inspect(Inspector& out) const {
    Widget::Inspect(out);
    out.Field("sprite", sprite_);
    out.Field("fill", fill_);
}

// The colour the sprite has at this moment becomes the normal one; ApplyState writes it back
// whenever the button returns to Normal.
void UIButton::Awake() {
    if (auto* sprite = Object().GetComponent<UISprite>()) defaultColor = sprite->GetColor();
}

void UIButton::SetNormalSprite(const std::string& name) {
    normalSprite = name;
    ApplyState();
}

void UIButton::SetAllSprites(const std::string& name) {
    normalSprite = hoverSprite = pressedSprite = name;
    ApplyState();
}

void UIButton::SetIsEnabled(bool enabled) {
    // Must be set before SetState, because ApplyState reads it.
    isEnabled_ = enabled;
    SetState(enabled ? State::Normal : State::Disabled);
}

void UIButton::SetState(State state) {
    state_ = state;
    ApplyState();
}

void UIButton::ApplyState() {
    auto* sprite = Object().GetComponent<UISprite>();
    if (sprite == nullptr) return;
    const std::string* name = &normalSprite;
    Color color = defaultColor;
    auto pick = [&](const std::string& s, const Color& c) {
        // A state without its own sprite keeps the normal one and changes just the colour.
        if (!s.empty()) name = &s;
        color = c;
    };
    // Being disabled outranks the stored state, so a hover or press arriving meanwhile does not
    // alter the look.
    switch (isEnabled_ ? state_ : State::Disabled) {
        case State::Normal: break;
        case State::Hover: pick(hoverSprite, hoverColor); break;
        case State::Pressed: pick(pressedSprite, pressedColor); break;
        case State::Disabled: pick(disabledSprite, disabledColor); break;
    }
    // With no name to show, the sprite keeps the picture it has.
    if (!name->empty()) sprite->SetSpriteName(*name);
    sprite->SetColor(color);
}

void UIButton::Inspect(Inspector& out) const {
    Widget::Inspect(out);
    out.Field("isEnabled", isEnabled_);
    out.Field("collider", collider_);
}

}  // namespace vt::engine
