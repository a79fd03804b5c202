#pragma once
// Runtime meshes: vertex data that game code builds, reads and replaces at run
// time (the bar's produce and every piece cut from it). A `MeshFilter` holds one
// on its object; the object's `MeshRenderer` then draws it instead of a named
// model. The mesh is shared and immutable once set, so the client uploads it
// once and frees it when the last holder goes.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/color.h"
#include "platform/engine.h"

namespace vt {

// Triangles wind counter-clockwise around their outward normal, as the named
// models do. One entry per vertex in positions, normals and colors.
struct RuntimeMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;  // three indices per face

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return triangles.size() / 3; }
    bool Empty() const { return triangles.empty(); }
    // True when every array has one entry per vertex and every index is in range.
    bool Valid() const;
    glm::vec3 Min() const;
    glm::vec3 Max() const;
};

// Enclosed volume of a closed mesh (positive when faces wind outward).
float MeshVolume(const RuntimeMesh& mesh);
// Edges (between positions equal to the bit) not shared by exactly one face on
// each side; 0 for a closed mesh.
std::size_t OpenEdgeCount(const RuntimeMesh& mesh);
// Mean of the distinct vertex positions.
glm::vec3 MeshCentre(const RuntimeMesh& mesh);

class MeshFilter : public Component {
public:
    const std::shared_ptr<const RuntimeMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const RuntimeMesh> mesh) { mesh_ = std::move(mesh); }
    void Inspect(Inspector& out) const override {
        out.Field("vertices", static_cast<int>(mesh_ ? mesh_->VertexCount() : 0));
        out.Field("triangles", static_cast<int>(mesh_ ? mesh_->TriangleCount() : 0));
    }

private:
    std::shared_ptr<const RuntimeMesh> mesh_;
};

}  // namespace vt
