#pragma once
// Cuts a closed runtime mesh by a plane into the part above it (the side the
// normal points to) and the part below, capping each with the cross-section in
// one colour, so that every part is closed again and can be cut again. A cut
// that would leave a part thinner than the minimum size is not made at all:
// the object stays whole rather than shedding a sliver whose collider fails.
// The result depends only on the mesh and the plane, so replays stay identical.
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/color.h"
#include "platform/engine.h"
#include "platform/mesh.h"

namespace vt {

struct SliceOptions {
    // Thinnest part a cut may leave, measured along the plane's normal, in the
    // mesh's own units.
    float minThickness = 0.03f;
};

struct MeshSlices {
    RuntimeMesh upper;
    RuntimeMesh lower;
};

// Plane in the mesh's own frame. Nothing when the plane misses the mesh, only
// touches it (a vertex or a face lying in it), or would leave a sliver.
std::optional<MeshSlices> SliceMesh(const RuntimeMesh& mesh, const glm::vec3& planePoint, const glm::vec3& planeNormal,
                                    const Color& crossSection, const SliceOptions& options = {});

// The two parts of one cut object, ready to be made into scene objects.
class SlicedHull {
public:
    explicit SlicedHull(MeshSlices slices) : slices_(std::move(slices)) {}
    // A new object at the source's place in the world (no parent), with the
    // source's look and the part as its mesh, its origin at the part's centre.
    SceneObject* CreateUpperHull(SceneObject& source) const;
    SceneObject* CreateLowerHull(SceneObject& source) const;
    const MeshSlices& Slices() const { return slices_; }

private:
    MeshSlices slices_;
};

// Cuts `object`'s runtime mesh by a plane given in world space. Nothing when
// the object has no mesh or the cut is not made (see SliceMesh).
std::optional<SlicedHull> SliceObject(SceneObject& object, const glm::vec3& worldPoint, const glm::vec3& worldNormal,
                                      const Color& crossSection, const SliceOptions& options = {});

}  // namespace vt
