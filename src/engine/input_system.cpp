#include <algorithm>

#include "platform/input.h"

namespace vt {
namespace engine {

void InputSystem::PointerDown(float x, float y, int finger) { queue_.push_back({Pending::Kind::Down, finger, {x, y}}); }
void InputSystem::PointerMove(float x, float y, int finger) { queue_.push_back({Pending::Kind::Move, finger, {x, y}}); }
void InputSystem::PointerUp(float x, float y, int finger) { queue_.push_back({Pending::Kind::Up, finger, {x, y}}); }

void InputSystem::BeginFrame() {
    // Touches that ended last frame are gone; the rest stand still unless moved.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.0f, 0.0f};
    }
    down_ = up_ = false;
    for (const Pending& p : queue_) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p.finger; });
        switch (p.kind) {
            case Pending::Kind::Down:
                if (it == touches_.end()) {
                    touches_.push_back({p.finger, p.at, {0.0f, 0.0f}, TouchPhase::Began});
                } else {
                    it->position = p.at;
                }
                if (p.finger == 0) {
                    down_ = true;
                    held_ = true;
                }
                break;
            case Pending::Kind::Move:
                if (it != touches_.end()) {
                    it->deltaPosition += p.at - it->position;
                    it->position = p.at;
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case Pending::Kind::Up:
                if (it != touches_.end()) {
                    it->deltaPosition += p.at - it->position;
                    it->position = p.at;
                    it->phase = TouchPhase::Ended;
                }
                if (p.finger == 0 && held_) {
                    up_ = true;
                    held_ = false;
                }
                break;
        }
        if (p.finger == 0) position_ = p.at;
    }
    queue_.clear();
}

}  // namespace engine

namespace {
InputSystem* System() {
    return Application::HasCurrent() ? Application::Current().GetSubsystem<InputSystem>() : nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && System() && System()->Down(); }
bool Input::GetMouseButton(int button) { return button == 0 && System() && (System()->Held() || System()->Down()); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && System() && System()->Up(); }
glm::vec2 Input::MousePosition() { return System() ? System()->Position() : glm::vec2(0.0f); }
int Input::TouchCount() { return System() ? static_cast<int>(System()->Touches().size()) : 0; }
Touch Input::GetTouch(int index) {
    if (!System() || index < 0 || index >= TouchCount()) return {};
    return System()->Touches()[static_cast<std::size_t>(index)];
}

}  // namespace vt
