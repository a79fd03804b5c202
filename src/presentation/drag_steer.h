#pragma once
// Walking by dragging a finger over the ground, shared by the farmer and the
// store player. The drag is measured through this frame's camera at both ends,
// so a camera that follows the walker does not steer it: a resting finger keeps
// the last direction, and the ground under the finger never swings round.
#include <glm/glm.hpp>

#include "platform/camera.h"

namespace vt {

class DragSteer {
public:
    // The finger went down at `pixel`.
    void Press(const glm::vec2& pixel) { lastPointer_ = pixel; }

    // The finger is held at `pixel`: when it moved far enough over the ground,
    // `direction` becomes the unit ground direction of the move and `ground`
    // the point under the finger. Says whether the finger moved.
    bool Hold(const Camera* cam, const glm::vec2& pixel, glm::vec3& direction, glm::vec3& ground) {
        if (pixel == lastPointer_ || cam == nullptr) return false;
        glm::vec3 p(0.0f), previous(0.0f);
        // No ground under the finger counts as the point zero.
        cam->GroundPoint(pixel, p);
        cam->GroundPoint(lastPointer_, previous);
        const glm::vec3 flat{p.x - previous.x, 0.0f, p.z - previous.z};
        if (glm::length(p - previous) > 0.01f) {
            const float len = glm::length(flat);
            direction = len > 0.0f ? flat / len : glm::vec3(0.0f);
        }
        ground = p;
        lastPointer_ = pixel;
        return true;
    }

private:
    glm::vec2 lastPointer_{0.0f};
};

}  // namespace vt
