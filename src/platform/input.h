#pragma once
// Pointer and touch input. Backends feed events to the InputSystem; it turns
// them into this frame's state at the start of the frame. Positions are pixels
// with the origin at the bottom left.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine.h"

namespace vt {
namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class InputSystem : public Subsystem {
public:
    void PointerDown(float x, float y, int finger = 0);
    void PointerMove(float x, float y, int finger = 0);
    void PointerUp(float x, float y, int finger = 0);

    void BeginFrame() override;

    bool Down() const { return down_; }
    bool Held() const { return held_; }
    bool Up() const { return up_; }
    glm::vec2 Position() const { return position_; }
    const std::vector<Touch>& Touches() const { return touches_; }

private:
    struct Pending {
        enum class Kind { Down, Move, Up } kind;
        int finger;
        glm::vec2 at;
    };
    std::vector<Pending> queue_;
    std::vector<Touch> touches_;
    bool down_ = false, held_ = false, up_ = false;
    glm::vec2 position_{0.0f};
};

}  // namespace engine

using engine::InputSystem;
using engine::Touch;
using engine::TouchPhase;

// The familiar static view of the running application's input.
class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);
};

}  // namespace vt
