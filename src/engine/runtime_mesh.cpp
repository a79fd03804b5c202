/*
 * Checks and measures triangle meshes held as plain arrays. The measuring functions trust the
 * indices, so a mesh should pass Valid before its volume or open edges are asked for. Where the
 * same point is stored several times, the edge count and the centre treat exactly equal
 * coordinates as one corner.
 */
#include <algorithm>
#include <array>
#include <map>

#include "platform/mesh.h"

namespace vt {
namespace {

using PositionKey = std::array<float, 3>;

PositionKey KeyOf(const glm::vec3& p) { return {p.x, p.y, p.z}; }

}  // namespace

// An empty mesh passes; otherwise each position needs its own normal and colour.
bool RuntimeMesh::Valid() const {
    const std::size_t n = positions.size();
    if (normals.size() != n || colors.size() != n || triangles.size() % 3 != 0) return false;
    return std::all_of(triangles.begin(), triangles.end(), [n](std::uint32_t i) { return i < n; });
}

glm::vec3 RuntimeMesh::Min() const {
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 lo = positions.front();
    for (const auto& p : positions) lo = glm::min(lo, p);
    return lo;
}

glm::vec3 RuntimeMesh::Max() const {
    if (positions.empty()) return glm::vec3(0.0f);
    glm::vec3 hi = positions.front();
    for (const auto& p : positions) hi = glm::max(hi, p);
    return hi;
}

// Sums signed tetrahedra from the origin to each triangle, so the parts outside a closed mesh
// cancel. Corners (1,0,0), (0,1,0), (0,0,1) add 1, or 1/6 after the division; reversed winding
// makes it negative.
float MeshVolume(const RuntimeMesh& mesh) {
    double volume = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const glm::dvec3 a = mesh.positions[mesh.triangles[t]];
        const glm::dvec3 b = mesh.positions[mesh.triangles[t + 1]];
        const glm::dvec3 c = mesh.positions[mesh.triangles[t + 2]];
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

std::size_t OpenEdgeCount(const RuntimeMesh& mesh) {
    std::map<PositionKey, std::uint32_t> ids;
    std::vector<std::uint32_t> id(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i)
        id[i] = ids.emplace(KeyOf(mesh.positions[i]), static_cast<std::uint32_t>(ids.size())).first->second;
    // A closed edge is walked once each way by its two triangles. A lone triangle has no way back
    // on any side and counts 3.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> directed;
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ++directed[{id[mesh.triangles[t + k]], id[mesh.triangles[t + (k + 1) % 3]]}];
    std::size_t open = 0;
    for (const auto& [edge, count] : directed) {
        const auto back = directed.find({edge.second, edge.first});
        if (count != 1 || back == directed.end() || back->second != 1) ++open;
    }
    return open;
}

glm::vec3 MeshCentre(const RuntimeMesh& mesh) {
    std::map<PositionKey, glm::vec3> distinct;
    for (const auto& p : mesh.positions) distinct.emplace(KeyOf(p), p);
    if (distinct.empty()) return glm::vec3(0.0f);
    glm::dvec3 sum(0.0);
    for (const auto& [key, p] : distinct) sum += glm::dvec3(p);
    return glm::vec3(sum / static_cast<double>(distinct.size()));
}

}  // namespace vt
