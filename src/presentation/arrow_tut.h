#pragma once
// Scrolls the guide arrow's texture along it, keeping the pattern's density
// however far the arrow is stretched.
#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

class ArrowTUT : public Component {
public:
    Ref<MeshRenderer> arrow;
    glm::vec3 ForceDirection{0.0f, 1.0f, 0.0f};
    float arrowSpeed = 0.265f;
    float offsetY = 0.0f;
    float inceaseOffsetY = 0.0f;

    void Update() override;
    void Inspect(Inspector& out) const override;
};

}  // namespace vt
