/*
 * Turns queued pointer events into per-frame touch and mouse state. The Pointer calls only append
 * to a queue; Poll() ages last frame's touches, then applies the queued events in order. Finger 0
 * also drives the mouse-style flags and positions. The static Input queries poll before they read,
 * so whichever comes first in a frame, a query or BeginFrame(), does the work.
 */
#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace vt {
namespace engine {
namespace {
// A NaN or infinity would spread through the accumulated deltas and positions, so each bad axis
// becomes 0.
glm::vec2 Finite(float x, float y) {
    return {std::isfinite(x) ? x : 0.0f, std::isfinite(y) ? y : 0.0f};
}
}  // namespace

void InputSystem::PointerDown(float x, float y, int finger) { queue_.push_back({Kind::Down, finger, Finite(x, y)}); }
void InputSystem::PointerMove(float x, float y, int finger) { queue_.push_back({Kind::Move, finger, Finite(x, y)}); }
void InputSystem::PointerUp(float x, float y, int finger) { queue_.push_back({Kind::Up, finger, Finite(x, y)}); }
void InputSystem::PointerCancel(int finger) { queue_.push_back({Kind::Cancel, finger, {}}); }

void InputSystem::BeginFrame() { Poll(); }

void InputSystem::Poll() {
    if (Application::HasCurrent()) {
        const std::int64_t frame = Time::FrameCount();
        // One step per frame number, so the flags stay the same for every reader in a frame;
        // events queued later wait for the next. With no current application, each call is a step.
        if (frame == polledFrame_) return;
        polledFrame_ = frame;
    }
    // Touches that ended last frame are gone; the rest stand still unless moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    // Must follow the reset above, which would overwrite these phases with Stationary. A tap
    // within one poll thus shows Began, then its end phase on the next frame, and is erased on the
    // one after.
    for (const Deferred& d : deferredEnds_) {
        for (auto& t : touches_)
            if (t.fingerId == d.finger) t.phase = d.phase;
    }
    deferredEnds_.clear();

    // These flags last one frame; held_ is left alone because it spans frames.
    down_ = up_ = canceled_ = moved_ = false;
    std::vector<Pending> events;
    events.swap(queue_);
    for (const Pending& p : events) Apply(p);
}

void InputSystem::Apply(const Pending& p) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
    const bool primary = p.finger == 0;
    switch (p.kind) {
        case Kind::Down:
            if (it == touches_.end()) {
                touches_.push_back({p.finger, p.at, {0.0f, 0.0f}, TouchPhase::Began});
            } else {
                *it = {p.finger, p.at, {0.0f, 0.0f}, TouchPhase::Began};  // a fresh press on that finger
                // For down, up, down in one poll: the first release must not end the new press
                // next frame.
                std::erase_if(deferredEnds_, [&](const Deferred& d) { return d.finger == p.finger; });
            }
            if (primary) {
                down_ = held_ = true;
                pressPosition_ = p.at;
            }
            break;
        case Kind::Move:
            if (it != touches_.end() && it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
                // Deltas add up over the frame: from x 10 to 14 and then 11 gives 1.
                it->deltaPosition += p.at - it->position;
                it->position = p.at;
                // A new touch that moves at once still reports Began, so its start is not lost.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            break;
        case Kind::Up:
        case Kind::Cancel: {
            const TouchPhase end = p.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            // A cancel carries no position, so the touch's last one is used, or position_ if that
            // finger has no touch.
            const glm::vec2 at = p.kind == Kind::Up ? p.at : (it != touches_.end() ? it->position : position_);
            if (it != touches_.end()) {
                it->deltaPosition += at - it->position;
                it->position = at;
                if (it->phase == TouchPhase::Began) {
                    deferredEnds_.push_back({p.finger, end});  // let the Began be seen for a frame
                } else {
                    it->phase = end;
                }
            }
            // A release without a press raises no flag.
            if (primary && held_) {
                held_ = false;
                up_ = true;
                canceled_ = canceled_ || p.kind == Kind::Cancel;
                releasePosition_ = at;
            }
            if (primary) position_ = at;
            // Returns past the code below, so a release updates position_ without setting moved_.
            return;
        }
    }
    if (primary) {
        // Needs no touch, so finger 0 can hover; a press away from the last position also counts
        // as movement.
        moved_ = moved_ || p.at != position_;
        position_ = p.at;
    }
}

}  // namespace engine

namespace {
InputSystem* System() {
    if (!Application::HasCurrent()) return nullptr;
    auto* input = Application::Current().GetSubsystem<InputSystem>();
    if (input != nullptr) input->Poll();
    return input;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    auto* s = System();
    return button == 0 && s != nullptr && s->Down();
}
bool Input::GetMouseButton(int button) {
    auto* s = System();
    // A press and release in one poll leaves held_ false, so Down() is checked to report the
    // button for that frame.
    return button == 0 && s != nullptr && (s->Held() || s->Down());
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = System();
    return button == 0 && s != nullptr && s->Up();
}
glm::vec2 Input::MousePosition() {
    auto* s = System();
    return s != nullptr ? s->Position() : glm::vec2(0.0f);
}
int Input::TouchCount() {
    auto* s = System();
    return s != nullptr ? static_cast<int>(s->Touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = System();
    // A bad index yields a default Touch.
    if (s == nullptr || index < 0 || index >= static_cast<int>(s->Touches().size())) return {};
    return s->Touches()[static_cast<std::size_t>(index)];
}

}  // namespace vt
