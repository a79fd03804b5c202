/*
 * Builds coloured, flat-shaded triangle meshes out of simple solids. Each shape sets the current
 * transform, cuts its surface into quads and triangles, and leaves it to Quad and Triangle to find
 * the normal and turn the winding the right way; Emit then transforms each corner and appends it
 * to the mesh. The transform and the centre flag are shared state, so a shape resets what it set,
 * or the next one would inherit it. DropUndersides works on a finished mesh instead.
 */
#include "scene/models/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

namespace vt::models {
namespace {
constexpr float kPi = 3.14159265358979f;
}

// The start value is larger than any expected coordinate. An empty mesh returns it unchanged, so
// its Min is 1e30 and its Max -1e30: test for vertices before using the size.
glm::vec3 Mesh::Min() const {
    glm::vec3 m(1e30f);
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

glm::vec3 Mesh::Max() const {
    glm::vec3 m(-1e30f);
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

glm::mat4 Translate(const glm::vec3& t) { return glm::translate(glm::mat4(1.0f), t); }
glm::mat4 RotateX(float d) { return glm::rotate(glm::mat4(1.0f), glm::radians(d), {1, 0, 0}); }
glm::mat4 RotateY(float d) { return glm::rotate(glm::mat4(1.0f), glm::radians(d), {0, 1, 0}); }
glm::mat4 RotateZ(float d) { return glm::rotate(glm::mat4(1.0f), glm::radians(d), {0, 0, 1}); }

// Reads 0xRRGGBB and ignores higher bits: 0xFF8000 gives 1.0, 128 / 255 = 0.502 and 0.0, with
// alpha fixed at 1. The colour applies to every corner emitted until the next call.
MeshBuilder& MeshBuilder::Color(std::uint32_t rgb) {
    color_ = {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
    return *this;
}

// The normal goes through the inverse transpose, which keeps it perpendicular to the face when the
// scale is uneven: stretching x by 2 turns (1, 1, 0) into (0.5, 1, 0) before it is normalised. A
// normal that shrinks to almost nothing becomes straight up.
void MeshBuilder::Emit(const glm::vec3& p, const glm::vec3& n) {
    const glm::vec3 wp = glm::vec3(at_ * glm::vec4(p, 1.0f));
    glm::vec3 wn = glm::mat3(glm::transpose(glm::inverse(at_))) * n;
    const float len = glm::length(wn);
    wn = len > 1e-6f ? wn / len : glm::vec3(0, 1, 0);
    mesh_.indices.push_back(static_cast<std::uint32_t>(mesh_.vertices.size()));
    mesh_.vertices.push_back({wp, wn, color_, static_cast<float>(part_)});
}

// The facing test uses the untransformed corners, so the centre must be in the same local space.
// When the normal points inward, it is negated and b and c swap places, which keeps the winding in
// step with it. A triangle without area is skipped.
void MeshBuilder::Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    // Closed primitives face away from their centre; flat ones face up.
    const glm::vec3 out = hasCentre_ ? (a + b + c) / 3.0f - centre_ : glm::vec3(0, 1, 0);
    if (glm::dot(n, out) < 0.0f) {
        Emit(a, -n);
        Emit(c, -n);
        Emit(b, -n);
        return;
    }
    Emit(a, n);
    Emit(b, n);
    Emit(c, n);
}

void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    // Four shared corners instead of six: fewer vertices for the rasteriser.
    glm::vec3 n = glm::cross(b - a, c - a);
    // If the first three corners lie on a line, the other half of the quad supplies the normal; if
    // that fails too, the quad has no area and is dropped. The corners are taken to lie in one
    // plane, as all four share this normal.
    if (glm::length(n) < 1e-9f) n = glm::cross(c - a, d - a);
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    const glm::vec3 out = hasCentre_ ? (a + b + c + d) * 0.25f - centre_ : glm::vec3(0, 1, 0);
    const bool flip = glm::dot(n, out) < 0.0f;
    if (flip) n = -n;
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (const glm::vec3* p : {&a, &b, &c, &d}) {
        Emit(*p, n);
        mesh_.indices.pop_back();  // indices follow below
    }
    // Both rows split the quad along the corner 0 to corner 2 diagonal; the second reverses the
    // winding. With base 8 the first row gives 8, 9, 10 and 8, 10, 11.
    const std::uint32_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
    for (std::uint32_t i : order[flip ? 1 : 0]) mesh_.indices.push_back(base + i);
}

// The size s is the full extent, halved here to reach from the centre. Faces do not share corners,
// because each needs its own normal: 24 vertices and 36 indices for a full box.
void MeshBuilder::Box(const glm::vec3& c, const glm::vec3& s, const glm::mat4& at) {
    at_ = at;
    Around(c);
    const glm::vec3 h = s * 0.5f;
    const glm::vec3 p[8] = {
        c + glm::vec3(-h.x, -h.y, -h.z), c + glm::vec3(h.x, -h.y, -h.z), c + glm::vec3(h.x, h.y, -h.z),
        c + glm::vec3(-h.x, h.y, -h.z),  c + glm::vec3(-h.x, -h.y, h.z), c + glm::vec3(h.x, -h.y, h.z),
        c + glm::vec3(h.x, h.y, h.z),    c + glm::vec3(-h.x, h.y, h.z)};
    Quad(p[0], p[3], p[2], p[1]);  // -z
    Quad(p[4], p[5], p[6], p[7]);  // +z
    Quad(p[0], p[4], p[7], p[3]);  // -x
    Quad(p[1], p[2], p[6], p[5]);  // +x
    Quad(p[3], p[7], p[6], p[2]);  // +y
    Quad(p[0], p[1], p[5], p[4]);  // -y
    at_ = glm::mat4(1.0f);
    hasCentre_ = false;
}

void MeshBuilder::Cylinder(const glm::vec3& b, float r, float hgt, int sides, const glm::mat4& at) {
    Walls(b, r, hgt, sides, at, true);
}

void MeshBuilder::Tube(const glm::vec3& b, float r, float hgt, int sides, const glm::mat4& at) {
    Walls(b, r, hgt, sides, at, false);
}

// b is the centre of the base, not of the solid. Testing against the point at half height turns
// the walls outward, the top cap up and the bottom cap down. Without ends the tube is open, and
// its walls still face outward only.
void MeshBuilder::Walls(const glm::vec3& b, float r, float hgt, int sides, const glm::mat4& at, bool ends) {
    at_ = at;
    Around(b + glm::vec3(0, hgt * 0.5f, 0));
    sides = Facets(sides, 4);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const glm::vec3 p0 = b + glm::vec3(std::cos(a0) * r, 0, std::sin(a0) * r);
        const glm::vec3 p1 = b + glm::vec3(std::cos(a1) * r, 0, std::sin(a1) * r);
        const glm::vec3 up(0, hgt, 0);
        Quad(p0, p0 + up, p1 + up, p1);
        if (!ends) continue;
        Triangle(b + up, p1 + up, p0 + up);
        Triangle(b, p0, p1);
    }
    at_ = glm::mat4(1.0f);
    hasCentre_ = false;
}

void MeshBuilder::Cone(const glm::vec3& b, float r, float hgt, int sides, const glm::mat4& at) {
    at_ = at;
    // A quarter of the height lies inside the cone, above the base and below the tip, so the base
    // turns down and the slopes turn outward.
    Around(b + glm::vec3(0, hgt * 0.25f, 0));
    sides = Facets(sides, 4);
    const glm::vec3 tip = b + glm::vec3(0, hgt, 0);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const glm::vec3 p0 = b + glm::vec3(std::cos(a0) * r, 0, std::sin(a0) * r);
        const glm::vec3 p1 = b + glm::vec3(std::cos(a1) * r, 0, std::sin(a1) * r);
        Triangle(p0, tip, p1);
        Triangle(b, p0, p1);
    }
    at_ = glm::mat4(1.0f);
    hasCentre_ = false;
}

void MeshBuilder::Sphere(const glm::vec3& c, const glm::vec3& r, int rings, int sides, const glm::mat4& at) {
    at_ = at;
    Around(c);
    rings = Facets(rings, 3);
    sides = Facets(sides, 5);
    // Ring 0 is the top pole and ring number rings the bottom one; with 4 rings they stand at 0,
    // 45, 90, 135 and 180 degrees. The radius is per axis, so ellipsoids work too.
    auto point = [&](int ring, int side) {
        const float th = kPi * ring / rings;
        const float ph = 2 * kPi * side / sides;
        return c + glm::vec3(std::sin(th) * std::cos(ph) * r.x, std::cos(th) * r.y, std::sin(th) * std::sin(ph) * r.z);
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sides; ++j) {
            const glm::vec3 a = point(i, j), b = point(i, j + 1), cc = point(i + 1, j + 1), d = point(i + 1, j);
            // At the top pole a and b coincide, and at the bottom one cc and d do, so those bands
            // need one triangle per side instead of a quad.
            if (i == 0) Triangle(a, cc, d);
            else if (i == rings - 1) Triangle(a, b, d);
            else Quad(a, b, cc, d);
        }
    }
    at_ = glm::mat4(1.0f);
    hasCentre_ = false;
}

// Like the sphere, but the angle stops at 90 degrees, so the rim lies level with c and the
// underside stays open. At least one ring is forced, as point divides by the count.
void MeshBuilder::Dome(const glm::vec3& c, const glm::vec3& r, int rings, int sides, const glm::mat4& at) {
    at_ = at;
    Around(c);
    rings = std::max(1, rings);
    sides = Facets(sides, 4);
    auto point = [&](int ring, int side) {
        const float th = 0.5f * kPi * ring / rings;
        const float ph = 2 * kPi * side / sides;
        return c + glm::vec3(std::sin(th) * std::cos(ph) * r.x, std::cos(th) * r.y, std::sin(th) * std::sin(ph) * r.z);
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sides; ++j) {
            const glm::vec3 a = point(i, j), b = point(i, j + 1), cc = point(i + 1, j + 1), d = point(i + 1, j);
            if (i == 0) Triangle(a, cc, d);
            else Quad(a, b, cc, d);
        }
    at_ = glm::mat4(1.0f);
    hasCentre_ = false;
}

// Sets no centre and so relies on the shape before it having cleared the flag; that is what makes
// the fan face up in local space.
void MeshBuilder::Disc(const glm::vec3& c, float radius, int sides, const glm::mat4& at) {
    at_ = at;
    sides = std::max(3, sides);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        Triangle(c, c + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius, c + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius);
    }
    at_ = glm::mat4(1.0f);
}

// Removes faces whose normal is within about 32 degrees of straight down (the cosine of that angle
// is 0.85). The normals are already transformed, so down means down in the finished mesh.
void DropUndersides(Mesh& mesh) {
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // Flat faces: the first corner's normal is the face's.
        if (mesh.vertices[mesh.indices[t]].normal.y < -0.85f) continue;
        kept.insert(kept.end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(t),
                    mesh.indices.begin() + static_cast<std::ptrdiff_t>(t) + 3);
    }
    mesh.indices = std::move(kept);
    // Vertices no face uses any more are dropped too, keeping the order.
    std::vector<std::uint32_t> remap(mesh.vertices.size(), UINT32_MAX);
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    // UINT32_MAX marks a vertex not met yet. If the first kept index is 7, vertex 7 is copied to
    // place 0 and each later 7 becomes 0 as well.
    for (auto& i : mesh.indices) {
        if (remap[i] == UINT32_MAX) {
            remap[i] = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back(mesh.vertices[i]);
        }
        i = remap[i];
    }
    mesh.vertices = std::move(vertices);
}

// Lies flat and faces up like Disc, with the middle left open. The side count is used as given, so
// zero or less adds nothing.
void MeshBuilder::Ring(const glm::vec3& c, float inner, float outer, int sides, const glm::mat4& at) {
    at_ = at;
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        Quad(c + d0 * inner, c + d1 * inner, c + d1 * outer, c + d0 * outer);
    }
    at_ = glm::mat4(1.0f);
    hasCentre_ = false;
}

}  // namespace vt::models
