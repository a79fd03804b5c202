/*
 * Steps a sprite through numbered frames at a fixed interval, and turns objects at a steady speed.
 */
#include "presentation/small_visuals.h"

#include <glm/gtc/quaternion.hpp>

namespace vt {

std::string FlipBookFrameName(const std::string& format, int frame) {
    std::string name = format;
    const std::string number = std::to_string(frame);
    // Resumes after the inserted number; "walk_{0}" with frame 3 gives "walk_3", without padding.
    for (std::size_t at = name.find("{0}"); at != std::string::npos; at = name.find("{0}", at + number.size()))
        name.replace(at, 3, number);
    return name;
}

void CustomSpriteAnimation::Start() {
    sprite_ = Object().GetComponent<UISprite>();
    frame_ = Min;
    waited_ = 0.0f;
    firstStepDone_ = false;
}

void CustomSpriteAnimation::Update() {
    // A one-shot animation takes its first step on unscaled time, later ones on game time.
    const bool realClock = !Loop && !firstStepDone_;
    waited_ += realClock ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (!(Rate > 0.0f)) return;
    // One step a frame at most, as a timed sequence would take it.
    if (waited_ + 1e-6f < Rate) return;
    // Keeps the surplus: 0.13 waited at a rate of 0.1 leaves 0.03.
    waited_ -= Rate;
    Step();
}

void CustomSpriteAnimation::Step() {
    firstStepDone_ = true;
    ++frame_;
    if (frame_ > Max) frame_ = Loop ? Min : Max;
    if (sprite_) sprite_->SetSpriteName(FlipBookFrameName(NameFormat, frame_));
}

void Spinner::Update() {
    const glm::vec3 step = glm::radians(EulersPerSecond * Time::DeltaTime());
    // Multiplying on the right turns about the object's own axes.
    Object().SetLocalRotation(Object().LocalRotation() * glm::quat(step));
}

}  // namespace vt
