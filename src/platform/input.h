#pragma once
// Pointer and touch input. Backends queue events on the InputSystem; at the
// start of each frame it turns them into that frame's state. Positions are
// pixels with the origin at the bottom left. Finger 0 is the primary pointer,
// the one the mouse functions report.
#include <cstdint>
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
    // The system took the touch away (focus lost): it ends without a click.
    void PointerCancel(int finger = 0);

    // Turns the queued events into this frame's state, once per frame whoever
    // asks first (the UI system asks too, so the order of subsystems is free).
    void BeginFrame() override;
    void Poll();

    // Primary pointer. Down and Up last exactly the frame they happened in; a
    // press and release queued in one frame report both.
    bool Down() const { return down_; }
    bool Held() const { return held_; }
    bool Up() const { return up_; }
    bool Canceled() const { return canceled_; }
    glm::vec2 Position() const { return position_; }
    // The primary pointer moved this frame (a mouse hovering, or a drag).
    bool Moved() const { return moved_; }
    glm::vec2 PressPosition() const { return pressPosition_; }
    glm::vec2 ReleasePosition() const { return releasePosition_; }
    // A touch that begins and ends in one frame shows Began, then Ended the next frame.
    const std::vector<Touch>& Touches() const { return touches_; }

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Pending {
        Kind kind;
        int finger;
        glm::vec2 at;
    };
    struct Deferred {
        int finger;
        TouchPhase phase;
    };
    void Apply(const Pending& p);

    std::vector<Pending> queue_;
    std::vector<Deferred> deferredEnds_;
    std::vector<Touch> touches_;
    bool down_ = false, held_ = false, up_ = false, canceled_ = false, moved_ = false;
    glm::vec2 position_{0.0f}, pressPosition_{0.0f}, releasePosition_{0.0f};
    std::int64_t polledFrame_ = -1;
};

}  // namespace engine

using engine::InputSystem;
using engine::Touch;
using engine::TouchPhase;

// The static view of the running application's input; all false and zero
// without an input system.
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
