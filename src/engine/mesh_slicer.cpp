#include "platform/mesh_slicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/render.h"

namespace vt {
namespace {

// Positions closer than this (in mesh units) are one corner: the pieces of a
// cut share their edges bit for bit, but cap corners are copies of them.
constexpr float kWeldGrid = 1e-5f;
// Corners this close to the plane count as lying in it, so a cut through a
// vertex or along a face makes no zero-area triangles.
constexpr float kOnPlane = 1e-5f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) { return (static_cast<std::uint64_t>(a) << 32) | b; }

struct GridKeyHash {
    std::size_t operator()(const std::array<std::int64_t, 3>& k) const {
        std::uint64_t h = 1469598103934665603ull;
        for (auto v : k) h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};

// One corner of a new triangle: an original vertex, or a point where an edge
// crosses the plane.
struct Corner {
    bool cut = false;
    std::uint32_t a = 0, b = 0;  // original vertex; or the crossed edge, a < b
};

class Cutter {
public:
    Cutter(const RuntimeMesh& mesh, const glm::vec3& point, const glm::vec3& normal) : mesh_(mesh), normal_(normal) {
        Weld();
        distance_.resize(weldPos_.size());  // the corners before the cut
        for (std::size_t w = 0; w < distance_.size(); ++w) {
            const float d = glm::dot(weldPos_[w] - point, normal);
            distance_[w] = std::abs(d) < kOnPlane ? 0.0f : d;
        }
    }

    float Highest() const { return distance_.empty() ? 0.0f : *std::max_element(distance_.begin(), distance_.end()); }
    float Lowest() const { return distance_.empty() ? 0.0f : *std::min_element(distance_.begin(), distance_.end()); }

    MeshSlices Cut(const Color& crossSection) {
        const auto& tris = mesh_.triangles;
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::array<std::uint32_t, 3> v{tris[t], tris[t + 1], tris[t + 2]};
            std::array<int, 3> s{};
            for (int k = 0; k < 3; ++k) {
                const float d = distance_[weldOf_[v[k]]];
                s[k] = d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
            }
            const bool anyUp = s[0] > 0 || s[1] > 0 || s[2] > 0;
            const bool anyDown = s[0] < 0 || s[1] < 0 || s[2] < 0;
            if (!anyUp && !anyDown) continue;  // lies in the plane: the caps cover it
            if (!anyDown || !anyUp) {
                Side& side = anyUp ? upper_ : lower_;
                Emit(side, Vertex(v[0]), Vertex(v[1]), Vertex(v[2]));
                continue;
            }
            SplitTriangle(v, s);
        }
        Cap(upper_, -normal_, crossSection);
        Cap(lower_, normal_, crossSection);
        return MeshSlices{std::move(upper_.mesh), std::move(lower_.mesh)};
    }

private:
    struct Side {
        RuntimeMesh mesh;
        std::vector<std::uint32_t> weld;  // welded corner of each output vertex
        std::unordered_map<std::uint64_t, std::uint32_t> fromCorner;
        std::vector<std::uint64_t> edges;  // directed welded edges of its faces
    };

    using GridKey = std::array<std::int64_t, 3>;
    static GridKey GridOf(const glm::vec3& p) {
        return {std::llround(p.x / kWeldGrid), std::llround(p.y / kWeldGrid), std::llround(p.z / kWeldGrid)};
    }

    // Corners are one when they fall in one grid cell, whether they were
    // there before the cut or made by it; the first comer gives the position.
    std::uint32_t WeldAt(const glm::vec3& p) {
        auto [it, fresh] = grid_.emplace(GridOf(p), static_cast<std::uint32_t>(weldPos_.size()));
        if (fresh) weldPos_.push_back(p);
        return it->second;
    }

    void Weld() {
        grid_.reserve(mesh_.positions.size() * 2);
        weldOf_.resize(mesh_.positions.size());
        for (std::size_t i = 0; i < mesh_.positions.size(); ++i) weldOf_[i] = WeldAt(mesh_.positions[i]);
    }

    static Corner Vertex(std::uint32_t i) { return Corner{false, i, i}; }

    Corner CutCorner(std::uint32_t a, std::uint32_t b) const {
        // Ordered by welded corner, so both faces of the edge compute the
        // crossing the same way and get the same point to the bit.
        if (weldOf_[a] > weldOf_[b] || (weldOf_[a] == weldOf_[b] && a > b)) std::swap(a, b);
        return Corner{true, a, b};
    }

    std::uint32_t Index(Side& side, const Corner& c) {
        const std::uint64_t key = c.cut ? PairKey(c.a, c.b) : (0xFFFFFFFFull << 32) | c.a;
        if (auto it = side.fromCorner.find(key); it != side.fromCorner.end()) return it->second;
        const auto index = static_cast<std::uint32_t>(side.mesh.positions.size());
        RuntimeMesh& m = side.mesh;
        if (!c.cut) {
            // The welded position, so corners the cut treats as one are one
            // to the bit in the parts too.
            m.positions.push_back(weldPos_[weldOf_[c.a]]);
            m.normals.push_back(mesh_.normals[c.a]);
            m.colors.push_back(mesh_.colors[c.a]);
            side.weld.push_back(weldOf_[c.a]);
        } else {
            const std::uint32_t wa = weldOf_[c.a], wb = weldOf_[c.b];
            const float da = distance_[wa], db = distance_[wb];
            const float t = da / (da - db);
            const std::uint32_t w = WeldAt(weldPos_[wa] + (weldPos_[wb] - weldPos_[wa]) * t);
            m.positions.push_back(weldPos_[w]);
            const glm::vec3 n = glm::mix(mesh_.normals[c.a], mesh_.normals[c.b], t);
            const float len = glm::length(n);
            m.normals.push_back(len > 1e-8f ? n / len : mesh_.normals[c.a]);
            const Color& ca = mesh_.colors[c.a];
            const Color& cb = mesh_.colors[c.b];
            m.colors.push_back({ca.r + (cb.r - ca.r) * t, ca.g + (cb.g - ca.g) * t, ca.b + (cb.b - ca.b) * t,
                                ca.a + (cb.a - ca.a) * t});
            side.weld.push_back(w);
        }
        side.fromCorner.emplace(key, index);
        return index;
    }

    void Emit(Side& side, const Corner& a, const Corner& b, const Corner& c) {
        const std::uint32_t ia = Index(side, a), ib = Index(side, b), ic = Index(side, c);
        const std::uint32_t wa = side.weld[ia], wb = side.weld[ib], wc = side.weld[ic];
        if (wa == wb || wb == wc || wc == wa) return;  // collapsed by the weld
        side.mesh.triangles.insert(side.mesh.triangles.end(), {ia, ib, ic});
        side.edges.insert(side.edges.end(), {PairKey(wa, wb), PairKey(wb, wc), PairKey(wc, wa)});
    }

    void SplitTriangle(std::array<std::uint32_t, 3> v, std::array<int, 3> s) {
        // Turn the corners (keeping their order) so that corner 0 is the odd
        // one: the one in the plane, or the one alone on its side.
        auto rotate = [&] {
            std::rotate(v.begin(), v.begin() + 1, v.end());
            std::rotate(s.begin(), s.begin() + 1, s.end());
        };
        if (s[0] == 0 || s[1] == 0 || s[2] == 0) {
            while (s[0] != 0) rotate();
            const Corner x = CutCorner(v[1], v[2]);
            Emit(s[1] > 0 ? upper_ : lower_, Vertex(v[0]), Vertex(v[1]), x);
            Emit(s[2] > 0 ? upper_ : lower_, Vertex(v[0]), x, Vertex(v[2]));
            return;
        }
        while (!(s[1] == s[2] && s[0] != s[1])) rotate();
        const Corner x = CutCorner(v[0], v[1]);
        const Corner y = CutCorner(v[0], v[2]);
        Side& alone = s[0] > 0 ? upper_ : lower_;
        Side& pair = s[0] > 0 ? lower_ : upper_;
        Emit(alone, Vertex(v[0]), x, y);
        Emit(pair, x, Vertex(v[1]), Vertex(v[2]));
        Emit(pair, x, Vertex(v[2]), y);
    }

    // Closes a side: its open edges all lie in the plane; each loop of them,
    // walked backwards, is a cross-section polygon.
    void Cap(Side& side, const glm::vec3& outward, const Color& color) {
        std::vector<std::uint64_t> sorted = side.edges;
        std::sort(sorted.begin(), sorted.end());
        auto has = [&](std::uint64_t e) { return std::binary_search(sorted.begin(), sorted.end(), e); };
        // next[b] = a for every open edge a -> b: the cap runs the other way.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> next;
        for (std::uint64_t e : sorted) {
            const auto a = static_cast<std::uint32_t>(e >> 32), b = static_cast<std::uint32_t>(e & 0xFFFFFFFFu);
            if (!has(PairKey(b, a))) next.emplace_back(b, a);
        }
        if (next.empty()) return;
        std::sort(next.begin(), next.end());
        std::vector<bool> used(next.size(), false);
        auto find = [&](std::uint32_t from) -> std::size_t {
            auto it = std::lower_bound(next.begin(), next.end(), std::make_pair(from, 0u));
            for (; it != next.end() && it->first == from; ++it)
                if (!used[static_cast<std::size_t>(it - next.begin())]) return static_cast<std::size_t>(it - next.begin());
            return next.size();
        };
        for (std::size_t start = 0; start < next.size(); ++start) {
            if (used[start]) continue;
            std::vector<std::uint32_t> loop;
            std::size_t at = start;
            while (at < next.size() && !used[at] && loop.size() <= next.size()) {
                used[at] = true;
                loop.push_back(next[at].first);
                if (next[at].second == next[start].first) break;
                at = find(next[at].second);
            }
            for (const auto& simple : SplitAtPinches(loop))
                if (simple.size() >= 3) Fill(side, simple, outward, color);
        }
    }

    // A rim that touches itself (the plane through a vertex where the surface
    // meets it twice) visits that corner twice; each part between the visits
    // is a polygon of its own.
    static std::vector<std::vector<std::uint32_t>> SplitAtPinches(const std::vector<std::uint32_t>& loop) {
        std::vector<std::vector<std::uint32_t>> out;
        std::vector<std::uint32_t> stack;
        for (std::uint32_t w : loop) {
            auto seen = std::find(stack.begin(), stack.end(), w);
            if (seen != stack.end()) {
                out.emplace_back(seen, stack.end());
                stack.erase(seen + 1, stack.end());
                continue;
            }
            stack.push_back(w);
        }
        out.push_back(std::move(stack));
        return out;
    }

    void Fill(Side& side, const std::vector<std::uint32_t>& loop, const glm::vec3& outward, const Color& color) {
        // A basis of the plane in which the loop runs counter-clockwise.
        const glm::vec3 helper = std::abs(outward.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::normalize(glm::cross(helper, outward));
        const glm::vec3 v = glm::cross(outward, u);
        const auto base = static_cast<std::uint32_t>(side.mesh.positions.size());
        std::vector<glm::vec2> flat;
        flat.reserve(loop.size());
        for (std::uint32_t w : loop) {
            const glm::vec3 p = weldPos_[w];
            flat.emplace_back(glm::dot(p, u), glm::dot(p, v));
            side.mesh.positions.push_back(p);
            side.mesh.normals.push_back(outward);
            side.mesh.colors.push_back(color);
            side.weld.push_back(w);
        }
        for (auto [a, b, c] : EarClip(flat)) {
            if (loop[a] == loop[b] || loop[b] == loop[c] || loop[c] == loop[a]) continue;
            side.mesh.triangles.insert(side.mesh.triangles.end(), {base + a, base + b, base + c});
        }
    }

    // Ear clipping of a simple polygon given counter-clockwise; a polygon it
    // cannot clip (numerically bent) falls back to a fan.
    static std::vector<std::array<std::uint32_t, 3>> EarClip(const std::vector<glm::vec2>& p) {
        std::vector<std::array<std::uint32_t, 3>> out;
        std::vector<std::uint32_t> ring(p.size());
        for (std::uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
        auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        };
        std::size_t guard = 0;
        std::size_t i = 0;
        while (ring.size() > 3 && guard < p.size() * p.size() + 8) {
            ++guard;
            const std::size_t n = ring.size();
            const std::uint32_t a = ring[(i + n - 1) % n], b = ring[i % n], c = ring[(i + 1) % n];
            bool ear = cross(p[a], p[b], p[c]) > 0.0f;
            for (std::size_t k = 0; ear && k < n; ++k) {
                const std::uint32_t q = ring[k];
                if (q == a || q == b || q == c) continue;
                ear = !(cross(p[a], p[b], p[q]) >= 0.0f && cross(p[b], p[c], p[q]) >= 0.0f &&
                        cross(p[c], p[a], p[q]) >= 0.0f);
            }
            if (ear) {
                out.push_back({a, b, c});
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i % n));
                i = i % ring.size();
            } else {
                i = (i + 1) % n;
            }
        }
        if (ring.size() > 3) {
            for (std::size_t k = 1; k + 1 < ring.size(); ++k) out.push_back({ring[0], ring[k], ring[k + 1]});
        } else if (ring.size() == 3) {
            out.push_back({ring[0], ring[1], ring[2]});
        }
        return out;
    }

    const RuntimeMesh& mesh_;
    glm::vec3 normal_;
    std::vector<std::uint32_t> weldOf_;
    std::vector<glm::vec3> weldPos_;
    std::vector<float> distance_;
    std::unordered_map<GridKey, std::uint32_t, GridKeyHash> grid_;
    Side upper_, lower_;
};

SceneObject* MakePart(SceneObject& source, const RuntimeMesh& part) {
    // Origin at the part's centre, so its body turns about its own middle.
    const glm::vec3 centre = MeshCentre(part);
    auto mesh = std::make_shared<RuntimeMesh>(part);
    for (auto& p : mesh->positions) p -= centre;
    SceneObject* piece = source.GetScene().CreateObject(source.Name());
    piece->SetPosition(glm::vec3(source.LocalToWorld() * glm::vec4(centre, 1.0f)));
    piece->SetRotation(source.Rotation());
    piece->SetLocalScale(source.LossyScale());
    piece->SetTag(source.Tag());
    piece->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    auto* look = piece->AddComponent<MeshRenderer>();
    if (const auto* from = source.GetComponent<MeshRenderer>()) {
        look->tint = from->tint;
        look->castShadow = from->castShadow;
    }
    return piece;
}

}  // namespace

std::optional<MeshSlices> SliceMesh(const RuntimeMesh& mesh, const glm::vec3& planePoint, const glm::vec3& planeNormal,
                                    const Color& crossSection, const SliceOptions& options) {
    const float len = glm::length(planeNormal);
    if (!(len > 1e-8f) || !mesh.Valid() || mesh.Empty()) return std::nullopt;
    if (!std::isfinite(planePoint.x) || !std::isfinite(planePoint.y) || !std::isfinite(planePoint.z)) return std::nullopt;
    Cutter cutter(mesh, planePoint, planeNormal / len);
    if (cutter.Highest() < options.minThickness || -cutter.Lowest() < options.minThickness) return std::nullopt;
    MeshSlices slices = cutter.Cut(crossSection);
    if (slices.upper.Empty() || slices.lower.Empty()) return std::nullopt;
    return slices;
}

SceneObject* SlicedHull::CreateUpperHull(SceneObject& source) const { return MakePart(source, slices_.upper); }
SceneObject* SlicedHull::CreateLowerHull(SceneObject& source) const { return MakePart(source, slices_.lower); }

std::optional<SlicedHull> SliceObject(SceneObject& object, const glm::vec3& worldPoint, const glm::vec3& worldNormal,
                                      const Color& crossSection, const SliceOptions& options) {
    const auto* filter = object.GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->Mesh()) return std::nullopt;
    // The plane in the mesh's frame: points by the inverse transform, the
    // normal by its transpose.
    const glm::mat4 toWorld = object.LocalToWorld();
    const glm::mat4 toLocal = glm::inverse(toWorld);
    const glm::vec3 point = glm::vec3(toLocal * glm::vec4(worldPoint, 1.0f));
    const glm::vec3 normal = glm::transpose(glm::mat3(toWorld)) * worldNormal;
    auto slices = SliceMesh(*filter->Mesh(), point, normal, crossSection, options);
    if (!slices) return std::nullopt;
    return SlicedHull(std::move(*slices));
}

}  // namespace vt
