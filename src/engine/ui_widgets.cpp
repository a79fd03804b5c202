#include <algorithm>
#include <cmath>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace vt::engine {

float Canvas::UnitsWide() {
    return kUiScreenHeight * static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

void Widget::SetAlpha(float alpha) { alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f; }

float Widget::EffectiveAlpha() const {
    float a = alpha_;
    for (const SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (auto* w = dynamic_cast<const Widget*>(c.get())) {
                a *= w->alpha_;
                break;
            }
        }
    }
    return a;
}

bool Widget::Visible() const { return IsActiveAndEnabled() && EffectiveAlpha() > 0.001f; }

glm::vec2 Widget::UiCenter() const {
    const glm::vec3 p = Object().Position();
    return {p.x, p.y};
}

glm::vec2 Widget::UiSize() const {
    const glm::vec3 s = Object().LossyScale();
    return {size_.x * std::abs(s.x), size_.y * std::abs(s.y)};
}

bool Widget::Contains(const glm::vec2& p) const {
    const glm::vec2 c = UiCenter(), h = UiSize() * 0.5f;
    return p.x >= c.x - h.x && p.x <= c.x + h.x && p.y >= c.y - h.y && p.y <= c.y + h.y;
}

Tween Widget::FadeTo(float alpha, float duration) {
    Ref<Widget> self(this);
    return Tweens::To(Object(), alpha_, alpha, duration, [self](float a) {
        if (self) self->SetAlpha(a);
    });
}

void Widget::Inspect(Inspector& out) const {
    out.Field("visible", Visible());
    out.Field("alpha", alpha_);
}

void UILabel::Inspect(Inspector& out) const {
    Widget::Inspect(out);
    out.Field("text", text_);
}

std::size_t CharacterCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void UISprite::SetFillAmount(float fill) { fill_ = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 1.0f; }

void UISprite::Inspect(Inspector& out) const {
    Widget::Inspect(out);
    out.Field("sprite", sprite_);
    out.Field("fill", fill_);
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
    switch (isEnabled_ ? state_ : State::Disabled) {
        case State::Normal: break;
        case State::Hover: name = hoverSprite.empty() ? name : &hoverSprite; color = hoverColor; break;
        case State::Pressed: name = pressedSprite.empty() ? name : &pressedSprite; color = pressedColor; break;
        case State::Disabled: name = disabledSprite.empty() ? name : &disabledSprite; color = disabledColor; break;
    }
    if (!name->empty()) sprite->SetSpriteName(*name);
    sprite->SetColor(color);
}

void UIButton::Inspect(Inspector& out) const {
    Widget::Inspect(out);
    out.Field("isEnabled", isEnabled_);
    out.Field("collider", collider_);
}

void UIGrid::Reposition() {
    std::vector<SceneObject*> shown;
    for (SceneObject* c : Object().Children())
        if (c->ActiveSelf() && !c->IsDestroyed()) shown.push_back(c);
    if (shown.empty()) return;
    const int perLine = maxPerLine > 0 ? maxPerLine : static_cast<int>(shown.size());
    const int count = static_cast<int>(shown.size());
    const int rows = (count + perLine - 1) / perLine;
    for (int i = 0; i < count; ++i) {
        const int col = i % perLine, row = i / perLine;
        const int inRow = std::min(perLine, count - row * perLine);
        float x = col * cellWidth, y = -row * cellHeight;
        if (centered) {
            x -= (inRow - 1) * cellWidth * 0.5f;
            y += (rows - 1) * cellHeight * 0.5f;
        }
        shown[static_cast<std::size_t>(i)]->SetLocalPosition({x, y, 0.0f});
    }
}

void UIAnchor::Apply() {
    const float halfW = Canvas::UnitsWide() * 0.5f, halfH = kUiScreenHeight * 0.5f;
    glm::vec2 at(0.0f);
    switch (side) {
        case Side::Center: break;
        case Side::Top: at = {0, halfH}; break;
        case Side::Bottom: at = {0, -halfH}; break;
        case Side::Left: at = {-halfW, 0}; break;
        case Side::Right: at = {halfW, 0}; break;
        case Side::TopLeft: at = {-halfW, halfH}; break;
        case Side::TopRight: at = {halfW, halfH}; break;
        case Side::BottomLeft: at = {-halfW, -halfH}; break;
        case Side::BottomRight: at = {halfW, -halfH}; break;
    }
    const glm::vec3 p = Object().LocalPosition();
    Object().SetLocalPosition({at.x + offset.x, at.y + offset.y, p.z});
}

void UITweener::PlayForward() { Play(true); }
void UITweener::PlayReverse() { Play(false); }

void UITweener::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delayLeft_ = delay;
    if (!Enabled()) SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    factor_ = forward_ ? 0.0f : 1.0f;
    OnUpdateValue(Evaluate(ease, factor_));
}

void UITweener::Update() {
    if (!playing_) return;
    float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float step = duration > 0.0f ? dt / duration : 1.0f;
    factor_ += forward_ ? step : -step;
    bool finished = false;
    if (factor_ >= 1.0f || factor_ <= 0.0f) {
        switch (style) {
            case Style::Once:
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                finished = true;
                break;
            case Style::Loop:
                factor_ = forward_ ? factor_ - 1.0f : factor_ + 1.0f;
                break;
            case Style::PingPong:
                factor_ = std::clamp(factor_, 0.0f, 1.0f);
                forward_ = !forward_;
                break;
        }
    }
    OnUpdateValue(Evaluate(ease, factor_));
    if (finished) {
        playing_ = false;
        onFinished.Invoke();
    }
}

void TweenAlpha::OnUpdateValue(float t) {
    if (auto* w = Object().GetComponent<Widget>()) w->SetAlpha(from + (to - from) * t);
}

void TweenFill::OnUpdateValue(float t) {
    if (auto* s = Object().GetComponent<UISprite>()) s->SetFillAmount(from + (to - from) * t);
}

glm::vec2 UISystem::ScreenToUI(const glm::vec2& pixel) {
    const float k = kUiScreenHeight / static_cast<float>(Screen::Height());
    return {(pixel.x - Screen::Width() * 0.5f) * k, (pixel.y - Screen::Height() * 0.5f) * k};
}

glm::vec2 UISystem::UIToScreen(const glm::vec2& ui) {
    const float k = static_cast<float>(Screen::Height()) / kUiScreenHeight;
    return {ui.x * k + Screen::Width() * 0.5f, ui.y * k + Screen::Height() * 0.5f};
}

glm::vec2 UISystem::WidgetScreenCenter(const SceneObject& object) {
    const glm::vec3 p = object.Position();
    return UIToScreen({p.x, p.y});
}

UIButton* UISystem::HitTest(const glm::vec2& uiPoint) const {
    UIButton* best = nullptr;
    for (UIButton* b : CurrentScene().FindObjectsOfType<UIButton>()) {
        if (!b->Hittable() || !b->Contains(uiPoint)) continue;
        if (best == nullptr || b->depth >= best->depth) best = b;  // later wins ties: drawn on top
    }
    return best;
}

void UISystem::BeginFrame() {
    if (!Application::HasCurrent()) return;
    auto* input = Application::Current().GetSubsystem<InputSystem>();
    if (input == nullptr) return;
    const glm::vec2 at = ScreenToUI(input->Position());
    UIButton* over = HitTest(at);
    if (hovered_.Get() != over) {
        if (hovered_ && hovered_.Get() != pressed_.Get()) hovered_->SetState(UIButton::State::Normal);
        hovered_ = over;
        if (over && !pressed_) over->SetState(UIButton::State::Hover);
    }
    if (input->Down()) {
        pressed_ = over;
        if (over) over->SetState(UIButton::State::Pressed);
    }
    if (input->Up()) {
        Ref<UIButton> pressed = pressed_;
        pressed_ = {};
        if (pressed) pressed->SetState(UIButton::State::Normal);
        if (pressed && pressed.Get() == HitTest(ScreenToUI(input->Position())) && pressed->Hittable()) {
            pressed->onClick.Invoke();
        }
    }
}

}  // namespace vt::engine
