/*
 * Moves a factor between 0 and 1 over time and passes its eased value to OnUpdateValue, where the
 * subclasses write it to their object. Play sets the direction and the delay, Update spends the
 * delay and then steps the factor according to the style, and Sample stores and applies it.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace vt::engine {
namespace {
// NaN, infinite and negative times count as zero.
float Seconds(float s) { return std::isfinite(s) ? std::max(0.0f, s) : 0.0f; }
}  // namespace

void UITweener::PlayForward() { Play(true); }
void UITweener::PlayReverse() { Play(false); }

// Starts from the factor as it stands, so a reversal halfway runs back from there. Call
// ResetToBeginning for a full run.
void UITweener::Play(bool forward) {
    forward_ = forward;
    playing_ = true;
    delayLeft_ = Seconds(delay);
    if (!Enabled()) SetEnabled(true);
}

void UITweener::ResetToBeginning() {
    delayLeft_ = Seconds(delay);
    // The beginning depends on the direction last played: 0 forwards, 1 in reverse.
    Sample(forward_ ? 0.0f : 1.0f);
}

void UITweener::Sample(float factor) {
    // The factor is stored before easing, so the steps in Update stay linear in time.
    factor_ = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 0.0f;
    OnUpdateValue(Eased(factor_));
}

float UITweener::Eased(float factor) const {
    if (curve) {
        const float v = curve(factor);
        return std::isfinite(v) ? v : factor;
    }
    return Evaluate(ease, factor);
}

void UITweener::Update() {
    if (!playing_) return;
    float dt = ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) return;
        // The overshoot goes into the motion: with 0.1 s of delay left and a frame of 0.25 s, the
        // tween advances by 0.15 s.
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    const float length = Seconds(duration);
    // A zero duration covers the whole range in one step.
    const float step = length > 0.0f ? dt / length : 1.0f;
    float f = factor_ + (forward_ ? step : -step);
    bool finished = false;
    switch (style) {
        case Style::Once:
            if (forward_ ? f >= 1.0f : f <= 0.0f) {
                f = forward_ ? 1.0f : 0.0f;
                finished = true;
            }
            break;
        case Style::Loop:
            // 1.25 wraps to 0.25 and -0.25 to 0.75; exactly 1 is left alone, so the end value can
            // show.
            if (f > 1.0f || f < 0.0f) f -= std::floor(f);
            break;
        case Style::PingPong:
            if (f > 1.0f || f < 0.0f) {
                // Reflect off the ends; the pattern repeats every 2, and a long
                // step may bounce twice.
                f -= 2.0f * std::floor(f / 2.0f);
                // 1.3 becomes 0.7 and turns round. 2.3 has already been folded to 0.3 and keeps
                // its direction, because two bounces cancel out.
                if (f > 1.0f) {
                    f = 2.0f - f;
                    forward_ = !forward_;
                }
            }
            break;
    }
    Sample(f);
    if (finished) {
        // Cleared before the event, so a handler that calls Play again is not undone.
        playing_ = false;
        onFinished.Invoke();
    }
}

void TweenPosition::OnUpdateValue(float t) { Object().SetLocalPosition(glm::mix(from, to, t)); }
void TweenRotation::OnUpdateValue(float t) { Object().SetLocalEulerAngles(glm::mix(from, to, t)); }
void TweenScale::OnUpdateValue(float t) { Object().SetLocalScale(glm::mix(from, to, t)); }

void TweenAlpha::OnUpdateValue(float t) {
    if (auto* w = Object().GetComponent<Widget>()) w->SetAlpha(from + (to - from) * t);
}

void TweenFill::OnUpdateValue(float t) {
    if (auto* s = Object().GetComponent<UISprite>()) s->SetFillAmount(from + (to - from) * t);
}

}  // namespace vt::engine
