#pragma once
// A procedural low-poly mesh: flat-shaded triangles with vertex colours. Each
// vertex carries the body part it belongs to, so the renderer can swing arms
// and legs without a skeleton. Pure data: no GL here, so models test headless.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace vt::models {

// Which piece of a figure a vertex moves with.
enum class Part : std::uint8_t { Body = 0, ArmLeft, ArmRight, LegLeft, LegRight, Head, Tool };

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    float part = 0.0f;
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    bool Empty() const { return indices.empty(); }
    glm::vec3 Min() const;
    glm::vec3 Max() const;
};

// Appends primitives to a mesh, each placed by a transform.
class MeshBuilder {
public:
    MeshBuilder& Color(const glm::vec4& c) { color_ = c; return *this; }
    MeshBuilder& Color(std::uint32_t rgb);  // 0xRRGGBB
    MeshBuilder& InPart(Part p) { part_ = p; return *this; }
    // Scales the facets of spheres, cylinders and cones: crops stand by the
    // hundred, so they are built coarser.
    MeshBuilder& Detail(float d) { detail_ = d; return *this; }

    // Each primitive is built around the origin then moved by `at`.
    void Box(const glm::vec3& center, const glm::vec3& size, const glm::mat4& at = glm::mat4(1.0f));
    // Axis along +y from `base`, `sides` facets.
    void Cylinder(const glm::vec3& base, float radius, float height, int sides = 10,
                  const glm::mat4& at = glm::mat4(1.0f));
    // A cylinder's wall without its ends.
    void Tube(const glm::vec3& base, float radius, float height, int sides = 10, const glm::mat4& at = glm::mat4(1.0f));
    void Cone(const glm::vec3& base, float radius, float height, int sides = 10, const glm::mat4& at = glm::mat4(1.0f));
    // Ellipsoid with radii `r`.
    void Sphere(const glm::vec3& center, const glm::vec3& r, int rings = 6, int sides = 10,
                const glm::mat4& at = glm::mat4(1.0f));
    // The upper half of an ellipsoid, open at the bottom: for whatever sits on
    // the ground or in a bed, whose lower half is never seen.
    void Dome(const glm::vec3& center, const glm::vec3& r, int rings = 3, int sides = 8,
              const glm::mat4& at = glm::mat4(1.0f));
    // A flat disc in the xz plane (normal +y), a fan of `sides` triangles.
    void Disc(const glm::vec3& center, float radius, int sides = 10, const glm::mat4& at = glm::mat4(1.0f));
    // A flat ring in the xz plane (normal +y).
    void Ring(const glm::vec3& center, float inner, float outer, int sides = 24, const glm::mat4& at = glm::mat4(1.0f));
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);

    Mesh Take() { return std::move(mesh_); }
    const Mesh& Peek() const { return mesh_; }

private:
    void Emit(const glm::vec3& p, const glm::vec3& n);
    void Walls(const glm::vec3& base, float radius, float height, int sides, const glm::mat4& at, bool ends);
    void Around(const glm::vec3& c) {
        centre_ = c;
        hasCentre_ = true;
    }
    glm::vec3 centre_{0.0f};
    bool hasCentre_ = false;
    int Facets(int n, int least) const { return std::max(least, static_cast<int>(n * detail_ + 0.5f)); }
    float detail_ = 1.0f;
    glm::vec4 color_{1.0f};
    Part part_ = Part::Body;
    glm::mat4 at_{1.0f};
    Mesh mesh_;
};

// Removes the faces that point down: the camera always looks down on the world
// from well above (at least 32 degrees), so such faces are never on screen,
// and every vertex costs a software rasteriser the same, seen or not. Only for
// models that never tilt at run time.
void DropUndersides(Mesh& mesh);

// Rotation and translation helpers for placing primitives.
glm::mat4 Translate(const glm::vec3& t);
glm::mat4 RotateX(float degrees);
glm::mat4 RotateY(float degrees);
glm::mat4 RotateZ(float degrees);

}  // namespace vt::models
