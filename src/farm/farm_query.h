#pragma once
// Distance tests the farm uses instead of physics overlaps: fields and tiles sit
// on a flat, unrotated grid, and a query here allocates nothing.
#include <vector>

#include <glm/glm.hpp>

#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace vt::farm {

// Whether a sphere touches an axis-aligned box given by centre and half size.
inline bool SphereTouchesBox(const glm::vec3& centre, float radius, const glm::vec3& boxCentre,
                             const glm::vec3& half) {
    const glm::vec3 d = glm::max(glm::abs(centre - boxCentre) - half, glm::vec3(0.0f));
    return glm::dot(d, d) <= radius * radius;
}

// A box collider as the farm sees it: only while it is in the world.
inline bool SphereTouchesCollider(const glm::vec3& centre, float radius, const BoxCollider& box) {
    if (!box.Enabled() || !box.Object().ActiveInHierarchy()) return false;
    const SceneObject& o = box.Object();
    const glm::vec3 half = box.Size() * o.LossyScale() * 0.5f;
    return SphereTouchesBox(centre, radius, o.Position() + box.Center(), glm::abs(half));
}

// Tiles are 1 x 0.2 x 1.
inline bool SphereTouchesTile(const glm::vec3& centre, float radius, const glm::vec3& tile) {
    return SphereTouchesBox(centre, radius, tile, {0.5f, 0.1f, 0.5f});
}

// The fields in front of a walker (the farmer, a staff member): calls
// `touched(field)` for every field of the groups whose touch test meets the
// circle round `pos`; says whether there was any. Groups out of reach as a
// whole are passed over without testing their fields.
template <typename Fn>
bool ForFieldsInReach(const std::vector<Ref<TheFieldGroupStatus>>& groups, const glm::vec3& pos, float radius, Fn&& touched) {
    bool any = false;
    for (const auto& groupRef : groups) {
        const TheFieldGroupStatus* group = groupRef.Get();
        if (group == nullptr || !group->MayReach(pos, radius)) continue;
        for (const auto& fieldRef : group->FieldList) {
            TheField* field = fieldRef.Get();
            if (field == nullptr || !field->TouchedBy(pos, radius)) continue;
            any = true;
            touched(*field);
        }
    }
    return any;
}

// Turns a walking model's facing towards `direction` on the ground plane by the
// fraction t (0..1) of the way.
inline void TurnTowards(SceneObject& model, const glm::vec3& direction, float t) {
    glm::vec3 forward = model.Forward();
    forward += (direction - forward) * glm::clamp(t, 0.0f, 1.0f);
    forward.y = 0.0f;
    if (glm::length(forward) > 1e-4f) model.LookAt(model.Position() + forward);
}

}  // namespace vt::farm
