/*
 * Generates meshes in code instead of loading them. Crops are stacked from bodies of revolution:
 * AddRevolution appends positions, colours and zero normals, and SmoothNormals fills the normals
 * in once all bodies of a mesh are there. Boxes and cylinders go through Face instead, which gives
 * each quad its own corners and one flat normal. Crop meshes are built together on first use and
 * then shared as constants; props are built anew on each call and belong to the caller.
 */
#include "scene/bar_produce_models.h"

#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>

namespace vt {

// Takes 0xRRGGBB with full alpha; bits above the lowest 24 are ignored. 0xE0321E gives about 0.88,
// 0.20 and 0.12.
Color Rgb(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

namespace {

constexpr float kPi = 3.14159265f;

// Does not clamp t, so callers keep it within 0 to 1. Alpha is set to 1 whatever the inputs carry.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// A closed body of revolution about +y: `radius(t, angle)` for t from 0 (the
// bottom pole) to 1 (the top pole), coloured by `color(t, angle)`. Shared
// corners and smooth normals: the slicer cuts it as one surface.
struct Revolution {
    // height runs along +y before `place` is applied. rings counts the bands between the poles, so
    // there are rings - 1 circles of corners; it must be at least 2, and sides at least 3, for the
    // surface to close.
    float height = 1.0f;
    int rings = 8;
    int sides = 12;
    std::function<float(float, float)> radius;
    std::function<Color(float, float)> color;
    glm::mat4 place{1.0f};
};

// Appends to whatever the mesh already holds, so one crop can be made of several bodies. Each adds
// 2 + (rings - 1) * sides corners: 8 rings of 12 sides give 86 corners and 168 triangles. Indices
// are offset by the corner count found on entry.
void AddRevolution(RuntimeMesh& mesh, const Revolution& r) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    auto put = [&](float t, float angle) {
        // The radius is forced to 0 at both poles and the profile is not asked there. This closes
        // profiles that do not shrink by themselves, such as the carrot's, which is widest at t =
        // 1.
        const float rad = t <= 0.0f || t >= 1.0f ? 0.0f : r.radius(t, angle);
        const glm::vec3 p(std::cos(angle) * rad, t * r.height, std::sin(angle) * rad);
        mesh.positions.push_back(glm::vec3(r.place * glm::vec4(p, 1.0f)));
        // A placeholder that keeps the three arrays the same length; SmoothNormals must run before
        // the mesh is used.
        mesh.normals.push_back(glm::vec3(0.0f));
        mesh.colors.push_back(r.color(t, angle));
    };
    put(0.0f, 0.0f);  // bottom pole
    for (int i = 1; i < r.rings; ++i)
        for (int j = 0; j < r.sides; ++j)
            put(static_cast<float>(i) / static_cast<float>(r.rings), 2.0f * kPi * static_cast<float>(j) / static_cast<float>(r.sides));
    put(1.0f, 0.0f);  // top pole
    const std::uint32_t bottom = base;
    const std::uint32_t top = base + 1 + static_cast<std::uint32_t>((r.rings - 1) * r.sides);
    // Index of corner j on circle i, with i from 1 to rings - 1. The modulo makes j = sides return
    // to corner 0, so the seam shares its corners and no gap opens there.
    auto ring = [&](int i, int j) { return base + 1 + static_cast<std::uint32_t>((i - 1) * r.sides + (j % r.sides)); };
    // Outward winding: cross(b - a, c - a) points away from the axis.
    for (int j = 0; j < r.sides; ++j) mesh.triangles.insert(mesh.triangles.end(), {bottom, ring(1, j), ring(1, j + 1)});
    for (int i = 1; i + 1 < r.rings; ++i)
        for (int j = 0; j < r.sides; ++j) {
            const std::uint32_t a = ring(i, j), b = ring(i, j + 1), c = ring(i + 1, j), d = ring(i + 1, j + 1);
            mesh.triangles.insert(mesh.triangles.end(), {a, c, d, a, d, b});
        }
    for (int j = 0; j < r.sides; ++j)
        mesh.triangles.insert(mesh.triangles.end(), {top, ring(r.rings - 1, j + 1), ring(r.rings - 1, j)});
}

// Averages face normals at shared corners. The cross product is left unnormalised, so larger
// triangles weigh more. Separate bodies share no corners, so their shading does not blend where
// they touch. A corner whose sum is nearly zero gets straight up, which avoids a division by zero.
void SmoothNormals(RuntimeMesh& mesh) {
    for (auto& n : mesh.normals) n = glm::vec3(0.0f);
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::uint32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        const glm::vec3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        mesh.normals[a] += n;
        mesh.normals[b] += n;
        mesh.normals[c] += n;
    }
    for (auto& n : mesh.normals) {
        const float len = glm::length(n);
        n = len > 1e-9f ? n / len : glm::vec3(0, 1, 0);
    }
}

// Sphere-like profile: sin of the latitude, times a width.
float Round(float t, float width) { return std::sin(t * kPi) * width; }

// A quarter turn about z that sends +y to -x. A body of height h then runs from x = 0 to -h, which
// is why the crops using it are shifted by h / 2: the potato's 0.5 needs 0.25 to be centred.
glm::mat4 Lying() { return glm::rotate(glm::mat4(1.0f), kPi * 0.5f, glm::vec3(0, 0, 1)); }

RuntimeMesh Build(FieldType crop) {
    RuntimeMesh m;
    auto solid = [](Color c) { return [c](float, float) { return c; }; };
    switch (crop) {
        case FieldType::Potato: {
            const Color skin = Rgb(0xB98A4E), spot = Rgb(0x8E6536);
            AddRevolution(m, {0.5f, 8, 12, [](float t, float a) { return Round(t, 0.3f) * (1.0f + 0.06f * std::sin(a * 3.0f)); },
                              [=](float t, float a) { return std::sin(a * 5.0f + t * 9.0f) > 0.8f ? spot : skin; },
                              glm::translate(glm::mat4(1.0f), {0.25f, 0.0f, 0.0f}) * Lying()});
            break;
        }
        case FieldType::Tomato: {
            const Color red = Rgb(0xE0321E), dark = Rgb(0xB31F12);
            AddRevolution(m, {0.5f, 8, 14, [](float t, float a) { return Round(t, 0.3f) * (1.0f + 0.05f * std::cos(a * 5.0f)); },
                              [=](float t, float) { return Mix(dark, red, std::min(1.0f, t * 1.6f)); }});
            // The calyx starts at 0.46, a little under the body's top at 0.5, so the two bodies
            // overlap and show no gap.
            AddRevolution(m, {0.08f, 3, 5, [](float t, float a) { return Round(t, 0.13f) * (0.6f + 0.4f * std::cos(a * 5.0f)); },
                              solid(Rgb(0x3C8A2E)), glm::translate(glm::mat4(1.0f), {0.0f, 0.46f, 0.0f})});
            break;
        }
        case FieldType::Salad: {
            const Color outer = Rgb(0x5DB83A), inner = Rgb(0xB9E57A);
            // Radius and colour use the same phase, a * 7 + t * 6, so the ridges take the outer
            // green and the folds the inner one. Change both together.
            AddRevolution(m, {0.55f, 8, 14, [](float t, float a) { return Round(t, 0.36f) * (1.0f + 0.08f * std::sin(a * 7.0f + t * 6.0f)); },
                              [=](float t, float a) { return Mix(inner, outer, 0.5f + 0.5f * std::sin(a * 7.0f + t * 6.0f)); }});
            break;
        }
        case FieldType::Carrot: {
            const Color orange = Rgb(0xF07A1A), ring = Rgb(0xD9620E);
            // Turned the other way from Lying: +y goes to +x, so the narrow pole t = 0 lies at x =
            // -0.45 and the thick end at 0.45. The leaves start at 0.42, just inside that end.
            AddRevolution(m, {0.9f, 9, 10, [](float t, float) { return 0.16f * std::pow(t, 0.6f); },
                              [=](float t, float) { return static_cast<int>(t * 9.0f) % 2 == 0 ? orange : ring; },
                              glm::translate(glm::mat4(1.0f), {-0.45f, 0.16f, 0.0f}) * glm::rotate(glm::mat4(1.0f), -kPi * 0.5f, glm::vec3(0, 0, 1))});
            AddRevolution(m, {0.25f, 3, 5, [](float t, float) { return Round(t, 0.07f); }, solid(Rgb(0x4AA33A)),
                              glm::translate(glm::mat4(1.0f), {0.42f, 0.16f, 0.0f}) * glm::rotate(glm::mat4(1.0f), -kPi * 0.5f, glm::vec3(0, 0, 1))});
            break;
        }
        case FieldType::Avocado: {
            const Color skin = Rgb(0x3D5A1E), light = Rgb(0x567A2C);
            AddRevolution(m, {0.7f, 9, 12, [](float t, float) { return std::sin(t * kPi) * (0.3f - 0.13f * t); },
                              [=](float t, float a) { return std::sin(a * 9.0f + t * 13.0f) > 0.6f ? light : skin; },
                              glm::translate(glm::mat4(1.0f), {0.35f, 0.0f, 0.0f}) * Lying()});
            break;
        }
        case FieldType::PurpleOnion: {
            const Color purple = Rgb(0x8A2D7A), pale = Rgb(0xB5609F);
            // Above t = 0.6 an extra factor draws the neck in: it is 1 at 0.6, so there is no
            // step, and 0.78 at 0.8. Twelve sides sample cos(6a) at 1 and -1 in turn, which makes
            // the stripes alternate.
            AddRevolution(m, {0.6f, 9, 12, [](float t, float) { return std::sin(t * kPi) * 0.3f * (t > 0.6f ? 1.0f - (t - 0.6f) * 1.1f : 1.0f); },
                              [=](float, float a) { return std::cos(a * 6.0f) > 0.5f ? pale : purple; }});
            break;
        }
        case FieldType::Burdock: {
            const Color bark = Rgb(0x7A5632), dark = Rgb(0x5C3E22);
            // The small exponent flattens the sine into a rod with blunt ends: at t = 0.1 the
            // radius is already about 75% of the full 0.09.
            AddRevolution(m, {1.3f, 10, 9, [](float t, float) { return 0.09f * std::pow(std::sin(t * kPi), 0.25f); },
                              [=](float t, float) { return static_cast<int>(t * 14.0f) % 3 == 0 ? dark : bark; },
                              glm::translate(glm::mat4(1.0f), {0.65f, 0.09f, 0.0f}) * Lying()});
            break;
        }
        case FieldType::LotusRoot: {
            const Color skin = Rgb(0xD8B98A), band = Rgb(0xB89560);
            AddRevolution(m, {0.9f, 10, 12, [](float t, float) { return 0.2f * std::pow(std::sin(t * kPi), 0.35f) * (1.0f - 0.12f * std::sin(t * kPi * 2.0f)); },
                              [=](float t, float) { return std::abs(t - 0.5f) < 0.04f ? band : skin; },
                              glm::translate(glm::mat4(1.0f), {0.45f, 0.2f, 0.0f}) * Lying()});
            break;
        }
        case FieldType::Pumpkin: {
            const Color orange = Rgb(0xE8862A), rib = Rgb(0xB85E14);
            // Sixteen sides sample cos(4a) at 1, 0, -1, 0, so corners alternate between ribs of
            // full radius and grooves at 0.88 of it, and the grooves take the darker colour.
            // Another number of sides would lose this pattern.
            AddRevolution(m, {0.55f, 8, 16, [](float t, float a) { return Round(t, 0.42f) * (0.88f + 0.12f * std::abs(std::cos(a * 4.0f))); },
                              [=](float, float a) { return std::abs(std::cos(a * 4.0f)) < 0.35f ? rib : orange; }});
            AddRevolution(m, {0.16f, 3, 6, [](float t, float) { return 0.05f + 0.01f * t; },
                              solid(Rgb(0x4E6B22)), glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, 0.0f})});
            break;
        }
        case FieldType::Mushroom: {
            const Color cap = Rgb(0x8C5A34), stem = Rgb(0xEDE3CF);
            AddRevolution(m, {0.4f, 6, 10, [](float t, float) { return std::sin(t * kPi) * 0.1f + 0.04f * (1.0f - t) * std::sin(t * kPi); },
                              solid(stem)});
            // The square root moves the widest circle down to t = 0.25, giving a domed cap. With 7
            // rings the first circle is at t = 0.143, below 0.15, so the underside has the stem's
            // colour. The cap starts at 0.3 and the stem ends at 0.4, so they overlap.
            AddRevolution(m, {0.28f, 7, 14, [](float t, float) { return std::sin(std::sqrt(t) * kPi) * 0.3f; },
                              [=](float t, float) { return t < 0.15f ? stem : cap; },
                              glm::translate(glm::mat4(1.0f), {0.0f, 0.3f, 0.0f})});
            break;
        }
    }
    SmoothNormals(m);
    return m;
}

}  // namespace

std::shared_ptr<const RuntimeMesh> BarProduceMesh(FieldType crop) {
    // Built once, for all crops, on the first call; later calls return the same shared mesh. The
    // slot is the enum's value, so the values must stay below kFieldTypeCount. An index outside
    // the array gets the first mesh rather than null.
    static const auto meshes = [] {
        std::array<std::shared_ptr<const RuntimeMesh>, kFieldTypeCount> all;
        for (FieldType f : kAllFieldTypes) all[static_cast<std::size_t>(f)] = std::make_shared<const RuntimeMesh>(Build(f));
        return all;
    }();
    const auto index = static_cast<std::size_t>(crop);
    return index < meshes.size() ? meshes[index] : meshes[0];
}

Color CrossSectionColor(FieldType crop) {
    switch (crop) {
        case FieldType::Potato: return Rgb(0xF2E3A0);
        case FieldType::Tomato: return Rgb(0xF26A50);
        case FieldType::Salad: return Rgb(0xDDF3B0);
        case FieldType::Carrot: return Rgb(0xFFA348);
        case FieldType::Avocado: return Rgb(0xD7E07A);
        case FieldType::PurpleOnion: return Rgb(0xF1DDEB);
        case FieldType::Burdock: return Rgb(0xE9DDC2);
        case FieldType::LotusRoot: return Rgb(0xF6EEDC);
        case FieldType::Pumpkin: return Rgb(0xF5A23A);
        case FieldType::Mushroom: return Rgb(0xF3EAD8);
    }
    // Reached for a value that is none of the crops above.
    return Rgb(0xFFFFFF);
}

}  // namespace vt

namespace vt {
namespace {

// The corners must lie in one plane and go round so that the cross product points outwards, since
// that sets both normal and winding. They are not shared between faces, which keeps edges sharp. A
// face without area has no normal to normalise, so callers must pass real extents.
void Face(RuntimeMesh& m, const std::array<glm::vec3, 4>& quad, const Color& color) {
    const glm::vec3 n = glm::normalize(glm::cross(quad[1] - quad[0], quad[2] - quad[0]));
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const glm::vec3& p : quad) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

std::shared_ptr<const RuntimeMesh> BoxMesh(const glm::vec3& size, const Color& color) {
    RuntimeMesh m;
    const glm::vec3 h = size * 0.5f;
    // Each face wound so that cross(b - a, c - a) points out.
    Face(m, {glm::vec3(h.x, -h.y, -h.z), {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}}, color);
    Face(m, {glm::vec3(-h.x, -h.y, h.z), {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}}, color);
    Face(m, {glm::vec3(-h.x, h.y, -h.z), {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}}, color);
    Face(m, {glm::vec3(-h.x, -h.y, h.z), {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}}, color);
    Face(m, {glm::vec3(h.x, -h.y, h.z), {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}}, color);
    Face(m, {glm::vec3(-h.x, -h.y, -h.z), {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}}, color);
    return std::make_shared<const RuntimeMesh>(std::move(m));
}

// The wall uses flat quads, and each cap repeats its rim corners so that it can have a vertical
// normal. height must be positive, because y > 0 is what tells the top cap from the bottom one.
// The top is 15% brighter, clamped at 1.
std::shared_ptr<const RuntimeMesh> CylinderMesh(float radius, float height, const Color& color, int sides) {
    RuntimeMesh m;
    auto at = [&](int j, float y) {
        const float a = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
        return glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    for (int j = 0; j < sides; ++j) Face(m, {at(j, 0.0f), at(j, height), at(j + 1, height), at(j + 1, 0.0f)}, color);
    const Color top{std::min(1.0f, color.r * 1.15f), std::min(1.0f, color.g * 1.15f), std::min(1.0f, color.b * 1.15f), 1.0f};
    for (float y : {0.0f, height}) {
        const auto centre = static_cast<std::uint32_t>(m.positions.size());
        const glm::vec3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
        m.positions.emplace_back(0.0f, y, 0.0f);
        m.normals.push_back(n);
        m.colors.push_back(y > 0.0f ? top : color);
        for (int j = 0; j < sides; ++j) {
            m.positions.push_back(at(j, y));
            m.normals.push_back(n);
            m.colors.push_back(y > 0.0f ? top : color);
        }
        for (int j = 0; j < sides; ++j) {
            const auto a = centre + 1 + static_cast<std::uint32_t>(j);
            const auto b = centre + 1 + static_cast<std::uint32_t>((j + 1) % sides);
            // Seen from outside the two caps run round in opposite directions, so the order of a
            // and b is swapped to make both face outwards.
            if (y > 0.0f) m.triangles.insert(m.triangles.end(), {centre, b, a});
            else m.triangles.insert(m.triangles.end(), {centre, a, b});
        }
    }
    return std::make_shared<const RuntimeMesh>(std::move(m));
}

std::shared_ptr<const RuntimeMesh> PointerMesh(const Color& color) {
    RuntimeMesh m;
    // The radius grows with t, so the bottom pole is the tip. The last circle, at t = 0.75, has
    // radius 0.12 and closes to the pole at y = 0.5.
    AddRevolution(m, {0.5f, 4, 8, [](float t, float) { return 0.16f * t; }, [color](float, float) { return color; }});
    SmoothNormals(m);
    return std::make_shared<const RuntimeMesh>(std::move(m));
}

}  // namespace vt
