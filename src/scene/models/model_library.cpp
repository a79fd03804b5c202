#include "scene/models/model_library.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/matrix_transform.hpp>

namespace vt::models {
namespace {

using B = MeshBuilder;
using V = glm::vec3;

// ---- figures -------------------------------------------------------------------

enum class Hat { None, Straw, Cap, Beanie, Bun, Top };

struct Look {
    std::uint32_t skin = 0xF2C29B;
    std::uint32_t shirt = 0x4A90E2;
    std::uint32_t pants = 0x3B5998;
    std::uint32_t hair = 0x5A3A22;
    std::uint32_t hatColor = 0xE8C15A;
    Hat hat = Hat::None;
    float width = 1.0f;   // body girth
    float height = 1.0f;  // overall scale
    bool apron = false;
    std::uint32_t apronColor = 0xFFFFFF;
    bool overalls = false;
    bool backpack = false;
    bool skirt = false;
};

// A chunky low-poly figure, about 250 triangles: a dozen of them walk the
// farm at once. Faces and trims that are only ever seen from the front or from
// above are single quads and discs rather than solids.
void Figure(B& b, const Look& l) {
    const float s = l.height, w = l.width;
    // A flat patch on the front of the figure (+z), facing forward.
    auto front = [&](std::uint32_t color, float x, float y, float z, float hw, float hh) {
        b.Color(color).Quad({x - hw, y - hh, z}, {x + hw, y - hh, z}, {x + hw, y + hh, z}, {x - hw, y + hh, z});
    };
    // Legs pivot at the hips (y = 0.75 s), arms at the shoulders (y = 1.3 s).
    b.Color(l.pants).InPart(Part::LegLeft).Box({-0.13f * w, 0.43f * s, 0}, {0.2f * w, 0.66f * s, 0.22f});
    b.Color(l.pants).InPart(Part::LegRight).Box({0.13f * w, 0.43f * s, 0}, {0.2f * w, 0.66f * s, 0.22f});
    b.Color(0x3A2A20).InPart(Part::LegLeft).Box({-0.13f * w, 0.05f * s, 0.04f}, {0.22f * w, 0.1f * s, 0.3f});
    b.Color(0x3A2A20).InPart(Part::LegRight).Box({0.13f * w, 0.05f * s, 0.04f}, {0.22f * w, 0.1f * s, 0.3f});
    b.InPart(Part::Body).Color(l.shirt).Box({0, 1.05f * s, 0}, {0.52f * w, 0.62f * s, 0.32f * w});
    if (l.skirt) b.Color(l.pants).Cone({0, 0.55f * s, 0}, 0.36f * w, 0.5f * s, 7);
    const float chest = 0.161f * w;
    if (l.overalls) {
        front(l.pants, 0, 0.92f * s, chest, 0.22f * w, 0.17f * s);
        front(l.pants, -0.16f * w, 1.2f * s, chest, 0.04f, 0.11f * s);
        front(l.pants, 0.16f * w, 1.2f * s, chest, 0.04f, 0.11f * s);
    }
    if (l.apron) front(l.apronColor, 0, 0.92f * s, chest + 0.002f, 0.21f * w, 0.3f * s);
    if (l.backpack) b.Color(0x8B5A2B).Box({0, 1.08f * s, -0.26f * w}, {0.42f * w, 0.5f * s, 0.22f});
    b.Color(l.shirt).InPart(Part::ArmLeft).Box({-0.34f * w, 1.05f * s, 0}, {0.15f, 0.52f * s, 0.16f});
    b.Color(l.shirt).InPart(Part::ArmRight).Box({0.34f * w, 1.05f * s, 0}, {0.15f, 0.52f * s, 0.16f});
    b.Color(l.skin).InPart(Part::ArmLeft).Box({-0.34f * w, 0.74f * s, 0}, V(0.13f));
    b.Color(l.skin).InPart(Part::ArmRight).Box({0.34f * w, 0.74f * s, 0}, V(0.13f));
    // A big friendly head.
    const float r = 0.27f * s, face = 1.6f * s;
    b.InPart(Part::Head).Color(l.skin).Sphere({0, face, 0}, V(r), 4, 8);
    const float skin = r * 0.93f;  // just proud of the faceted surface
    front(0x222222, -0.09f * s, 1.64f * s, skin, 0.03f * s, 0.04f * s);
    front(0x222222, 0.09f * s, 1.64f * s, skin, 0.03f * s, 0.04f * s);
    front(0xF08080, -0.15f * s, 1.53f * s, skin * 0.9f, 0.04f * s, 0.022f * s);
    front(0xF08080, 0.15f * s, 1.53f * s, skin * 0.9f, 0.04f * s, 0.022f * s);
    b.Color(l.hair).Dome({0, 1.66f * s, -0.04f * s}, V(0.29f * s, 0.24f * s, 0.28f * s), 2, 8);
    switch (l.hat) {
        case Hat::Straw:
            b.Color(l.hatColor).Disc({0, 1.8f * s, 0}, 0.48f * s, 12);
            b.Color(l.hatColor).Tube({0, 1.8f * s, 0}, 0.24f * s, 0.16f * s, 8);
            b.Color(l.hatColor).Disc({0, 1.96f * s, 0}, 0.24f * s, 8);
            b.Color(0xD0463C).Tube({0, 1.81f * s, 0}, 0.245f * s, 0.05f * s, 8);
            break;
        case Hat::Cap:
            b.Color(l.hatColor).Dome({0, 1.78f * s, 0}, V(0.28f * s, 0.16f * s, 0.28f * s), 2, 8);
            b.Color(l.hatColor).Box({0, 1.8f * s, 0.3f * s}, {0.3f * s, 0.03f, 0.2f * s});
            break;
        case Hat::Beanie:
            b.Color(l.hatColor).Dome({0, 1.76f * s, 0}, V(0.28f * s, 0.22f * s, 0.28f * s), 2, 8);
            b.Color(0xFFFFFF).Dome({0, 1.96f * s, 0}, V(0.07f * s), 1, 5);
            break;
        case Hat::Bun: b.Color(l.hair).Dome({0, 1.88f * s, -0.08f * s}, V(0.12f * s), 2, 6); break;
        case Hat::Top:
            b.Color(l.hatColor).Disc({0, 1.82f * s, 0}, 0.34f * s, 10);
            b.Color(l.hatColor).Tube({0, 1.82f * s, 0}, 0.2f * s, 0.3f * s, 8);
            b.Color(l.hatColor).Disc({0, 1.82f * s + 0.3f * s, 0}, 0.2f * s, 8);
            break;
        case Hat::None: break;
    }
    b.InPart(Part::Body);
}

Look CustomerLook(int n) {
    static const Look looks[9] = {
        {0xF2C29B, 0xE94B6A, 0x2F4F7F, 0x3A2414, 0, Hat::None, 1.0f, 1.0f},
        {0xC68C5A, 0x38B06A, 0x704214, 0x111111, 0xF5A623, Hat::Cap, 1.1f, 1.02f},
        {0xF7D7B5, 0xF5A623, 0x5B3F8C, 0xE0B040, 0, Hat::Bun, 0.9f, 0.95f, false, 0, false, false, true},
        {0x8D5A3B, 0x9B59B6, 0x333333, 0x1A1A1A, 0x2ECC71, Hat::Beanie, 1.0f, 1.05f},
        {0xF2C29B, 0x1ABC9C, 0xB8860B, 0x8B4513, 0, Hat::None, 1.25f, 0.92f},
        {0xE8B58A, 0xFFFFFF, 0x2C3E50, 0x999999, 0x2C3E50, Hat::Top, 0.95f, 1.08f},
        {0xF7D7B5, 0xFF7F50, 0x4682B4, 0xB22222, 0, Hat::Bun, 0.9f, 0.9f, false, 0, false, false, true},
        {0xC68C5A, 0x3498DB, 0x6D4C41, 0x222222, 0xE74C3C, Hat::Beanie, 1.15f, 1.0f, false, 0, false, true},
        {0x8D5A3B, 0xF1C40F, 0x16A085, 0x2B1B0E, 0x8E44AD, Hat::Cap, 1.0f, 0.85f},
    };
    return looks[(n - 2) % 9];
}

// ---- crops ---------------------------------------------------------------------

struct CropStyle {
    std::uint32_t fruit, leaf;
};

const std::map<std::string, CropStyle, std::less<>>& Styles() {
    static const std::map<std::string, CropStyle, std::less<>> s = {
        {"potato", {0xC8A165, 0x4CAF50}},   {"tomato", {0xE8352B, 0x2E8B3A}},
        {"salad", {0x9CDB4A, 0x6CBF3A}},    {"carrot", {0xF7841E, 0x58C040}},
        {"avocado", {0x3F6B2A, 0x2F7D32}},  {"purple_onion", {0x8E3FA8, 0x66BB6A}},
        {"burdock", {0x8A6642, 0x5E9E3C}},  {"lotus_root", {0xF0DCC0, 0x2FA36B}},
        {"pumpkin", {0xF39C12, 0x3E8E41}},  {"mushroom", {0x8B5A2B, 0xEFE3CF}},
    };
    return s;
}

// A leaf is a flat blade: a tapered quad and its tip, seen from both sides.
void Leaf(B& b, std::uint32_t color, const V& base, float len, float yaw, float tilt, float width = 0.12f) {
    const glm::mat4 at = Translate(base) * RotateY(yaw) * RotateX(tilt);
    auto p = [&](float x, float y) { return V(at * glm::vec4(x, y, 0.0f, 1.0f)); };
    const float h = width * 0.5f;
    b.Color(color).Quad(p(-h * 0.6f, 0), p(h * 0.6f, 0), p(h, len * 0.7f), p(-h, len * 0.7f));
    b.Triangle(p(-h, len * 0.7f), p(h, len * 0.7f), p(0, len));
}

// The crop itself, as harvested: also the carry-stack and barn item.
void Produce(B& b, std::string_view crop, float k = 1.0f) {
    const CropStyle st = Styles().find(crop)->second;
    if (crop == "potato") {
        b.Color(st.fruit).Sphere({0, 0.12f * k, 0}, V(0.18f, 0.12f, 0.14f) * k, 4, 8);
        b.Color(0x9C7A48).Sphere({0.07f * k, 0.2f * k, 0.1f * k}, V(0.02f * k), 2, 4);
    } else if (crop == "tomato") {
        b.Color(st.fruit).Sphere({0, 0.15f * k, 0}, V(0.17f, 0.14f, 0.17f) * k, 5, 10);
        for (int i = 0; i < 5; ++i) Leaf(b, st.leaf, {0, 0.28f * k, 0}, 0.1f * k, i * 72.0f, 80.0f, 0.05f * k);
    } else if (crop == "salad") {
        b.Color(st.fruit).Sphere({0, 0.16f * k, 0}, V(0.2f) * k, 5, 10);
        b.Color(st.leaf).Sphere({0.06f * k, 0.14f * k, 0.06f * k}, V(0.17f) * k, 4, 8);
        b.Color(0xC8F08A).Sphere({-0.04f * k, 0.22f * k, -0.02f * k}, V(0.13f) * k, 4, 8);
    } else if (crop == "carrot") {
        b.Color(st.fruit).Cone({0, 0.04f * k, 0}, 0.09f * k, 0.4f * k, 8, Translate({0, 0.45f * k, 0}) * RotateX(180));
        for (int i = 0; i < 3; ++i) Leaf(b, st.leaf, {0, 0.45f * k, 0}, 0.2f * k, i * 120.0f, 20.0f, 0.05f * k);
    } else if (crop == "avocado") {
        b.Color(st.fruit).Sphere({0, 0.16f * k, 0}, V(0.13f, 0.17f, 0.13f) * k, 5, 8);
        b.Color(0xCFE39A).Sphere({0, 0.17f * k, 0.1f * k}, V(0.09f, 0.12f, 0.04f) * k, 4, 8);
        b.Color(0x8B5A2B).Sphere({0, 0.15f * k, 0.13f * k}, V(0.05f) * k, 3, 6);
    } else if (crop == "purple_onion") {
        b.Color(st.fruit).Sphere({0, 0.15f * k, 0}, V(0.17f, 0.15f, 0.17f) * k, 5, 10);
        b.Color(0xB070C8).Cone({0, 0.27f * k, 0}, 0.06f * k, 0.12f * k, 6);
    } else if (crop == "burdock") {
        b.Color(st.fruit).Cylinder({0, 0.06f * k, -0.35f * k}, 0.05f * k, 0.7f * k, 6,
                                   Translate({0, 0.06f * k, -0.35f * k}) * RotateX(90) * Translate({0, -0.06f * k, 0.35f * k}));
    } else if (crop == "lotus_root") {
        const glm::mat4 lay = Translate({0, 0.12f * k, 0}) * RotateZ(90);
        b.Color(st.fruit).Cylinder({0, -0.25f * k, 0}, 0.12f * k, 0.5f * k, 10, lay);
        for (int i = 0; i < 5; ++i) {
            const float a = i * 1.2566f;
            b.Color(0x8C6E4E).Cylinder({std::cos(a) * 0.06f * k, 0.249f * k, std::sin(a) * 0.06f * k}, 0.025f * k, 0.01f, 6, lay);
        }
    } else if (crop == "pumpkin") {
        for (int i = 0; i < 6; ++i) {
            const float a = i * 1.0472f;
            b.Color(i % 2 ? st.fruit : 0xE08A0A)
                .Sphere({std::cos(a) * 0.09f * k, 0.17f * k, std::sin(a) * 0.09f * k}, V(0.13f, 0.16f, 0.13f) * k, 4, 8);
        }
        b.Color(0x5D4020).Cylinder({0, 0.3f * k, 0}, 0.03f * k, 0.1f * k, 6);
    } else if (crop == "mushroom") {
        b.Color(st.leaf).Cylinder({0, 0, 0}, 0.06f * k, 0.2f * k, 8);
        b.Color(st.fruit).Sphere({0, 0.2f * k, 0}, V(0.2f, 0.1f, 0.2f) * k, 4, 10);
        b.Color(0xF5EBDC).Sphere({0.07f * k, 0.27f * k, 0.05f * k}, V(0.03f) * k, 2, 5);
    }
}

// Plants stand on their tile, whose top is this high; everything below it
// would be hidden inside the tile.
constexpr float kBed = 0.1f;

// Crops stand by the hundred on a full farm, and a software rasteriser pays
// for every triangle: each stage is a handful of domes, discs and blades
// (ripe ones under 80 triangles), shaped and coloured to tell the crops apart.
void Plant(B& b, std::string_view crop, std::string_view stage) {
    const CropStyle st = Styles().find(crop)->second;
    const float y = kBed;
    if (stage == "seed") {
        for (int i = 0; i < 3; ++i) b.Color(0xE8D8A0).Dome({-0.14f + i * 0.14f, y, (i - 1) * 0.06f}, V(0.045f, 0.04f, 0.045f), 1, 5);
        Leaf(b, 0x8BD450, {0.02f, y, 0.1f}, 0.12f, 20, 25, 0.05f);
        return;
    }
    if (stage != "ripe") {
        // Young plants already show their crop's leaf colour and habit.
        const bool tall = crop == "purple_onion" || crop == "carrot" || crop == "burdock";
        const int n = tall ? 5 : 4;
        for (int i = 0; i < n; ++i)
            Leaf(b, st.leaf, {0, y, 0}, crop == "purple_onion" ? 0.42f : tall ? 0.32f : 0.26f, i * 360.0f / n + 20, tall ? 18 : 40,
                 crop == "purple_onion" ? 0.06f : 0.12f);
        if (crop == "pumpkin" || crop == "tomato") b.Color(crop == "tomato" ? 0x9ACD32 : 0xF8D27A).Dome({0.1f, y + 0.08f, 0.05f}, V(0.05f), 1, 6);
        if (crop == "mushroom") b.Color(st.fruit).Dome({0, y, 0}, V(0.12f, 0.07f, 0.12f), 1, 7);
        if (crop == "lotus_root") b.Color(0x5DADE2).Disc({0, y + 0.005f, 0}, 0.34f, 9);
        if (crop == "salad" || crop == "avocado") b.Color(st.fruit).Dome({0, y, 0}, V(0.1f, 0.08f, 0.1f), 1, 6);
        return;
    }
    if (crop == "potato") {
        for (int i = 0; i < 5; ++i) Leaf(b, st.leaf, {0, y, 0}, 0.4f, i * 72.0f, 42, 0.18f);
        b.Color(0xFFFFFF).Dome({0, y + 0.3f, 0}, V(0.06f), 1, 5);
        b.Color(0xFFE066).Dome({0, y + 0.33f, 0}, V(0.025f), 1, 4);
        b.Color(st.fruit).Dome({0.22f, y, 0.16f}, V(0.11f, 0.08f, 0.09f), 2, 6);
        b.Color(st.fruit).Dome({-0.2f, y, 0.18f}, V(0.1f, 0.07f, 0.08f), 2, 6);
    } else if (crop == "tomato") {
        b.Color(0x8B6B3D).Box({0, y + 0.4f, -0.08f}, {0.04f, 0.8f, 0.04f});
        for (int i = 0; i < 4; ++i) Leaf(b, st.leaf, {0, y + 0.08f + i * 0.15f, 0}, 0.24f, i * 137.0f, 60, 0.14f);
        b.Color(st.fruit).Sphere({0.12f, y + 0.3f, 0.06f}, V(0.1f), 3, 5);
        b.Color(st.fruit).Sphere({-0.11f, y + 0.48f, 0.08f}, V(0.09f), 3, 5);
        b.Color(0xF07A3A).Sphere({0.05f, y + 0.64f, 0.1f}, V(0.075f), 3, 5);
    } else if (crop == "salad") {
        for (int i = 0; i < 5; ++i) Leaf(b, st.leaf, {0, y, 0}, 0.34f, i * 72.0f + 36, 62, 0.24f);
        b.Color(st.leaf).Dome({0, y, 0}, V(0.27f, 0.24f, 0.27f), 2, 8);
        b.Color(st.fruit).Dome({0, y + 0.04f, 0}, V(0.2f, 0.26f, 0.2f), 2, 7);
        b.Color(0xD6F5A0).Dome({0, y + 0.2f, 0}, V(0.1f, 0.12f, 0.1f), 1, 6);
    } else if (crop == "carrot") {
        b.Color(st.fruit).Dome({0, y, 0}, V(0.11f, 0.09f, 0.11f), 2, 6);
        for (int i = 0; i < 7; ++i) Leaf(b, st.leaf, {0, y + 0.06f, 0}, 0.46f, i * 51.0f, 18, 0.07f);
    } else if (crop == "avocado") {
        b.Color(0x7B5230).Cylinder({0, y, 0}, 0.05f, 0.5f, 5);
        b.Color(st.leaf).Sphere({0, y + 0.72f, 0}, V(0.36f, 0.3f, 0.36f), 3, 7);
        b.Color(0x58A040).Dome({0.1f, y + 0.88f, -0.05f}, V(0.2f, 0.18f, 0.2f), 1, 6);
        b.Color(st.fruit).Sphere({0.22f, y + 0.52f, 0.2f}, V(0.08f, 0.11f, 0.08f), 3, 5);
        b.Color(st.fruit).Sphere({-0.24f, y + 0.56f, 0.14f}, V(0.08f, 0.11f, 0.08f), 3, 5);
    } else if (crop == "purple_onion") {
        b.Color(st.fruit).Dome({0, y, 0}, V(0.19f, 0.18f, 0.19f), 2, 7);
        b.Color(0xB070C8).Dome({0, y + 0.15f, 0}, V(0.07f, 0.1f, 0.07f), 1, 5);
        for (int i = 0; i < 4; ++i) Leaf(b, st.leaf, {0, y + 0.2f, 0}, 0.42f, i * 90.0f + 20, 14, 0.06f);
    } else if (crop == "burdock") {
        b.Color(st.fruit).Dome({0, y, 0}, V(0.08f, 0.06f, 0.08f), 1, 6);
        for (int i = 0; i < 4; ++i) Leaf(b, st.leaf, {0, y + 0.04f, 0}, 0.45f, i * 90.0f + 45, 55, 0.3f);
        b.Color(0x4E7D2C).Box({0, y + 0.25f, 0}, {0.03f, 0.5f, 0.03f});
        b.Color(0xA050A0).Sphere({0, y + 0.52f, 0}, V(0.07f), 3, 6);
    } else if (crop == "lotus_root") {
        // A pad on a patch of water, and a pink flower on its stem.
        b.Color(0x5DADE2).Disc({0, y + 0.005f, 0}, 0.4f, 10);
        b.Color(st.leaf).Disc({0.14f, y + 0.012f, -0.1f}, 0.2f, 8);
        b.Color(0x2E8B57).Box({0, y + 0.17f, 0}, {0.03f, 0.34f, 0.03f});
        for (int i = 0; i < 6; ++i) Leaf(b, i % 2 ? 0xF7A1C4 : 0xFFC0D8, {0, y + 0.34f, 0}, 0.16f, i * 60.0f, 40, 0.1f);
        b.Color(0xF9E04B).Dome({0, y + 0.35f, 0}, V(0.05f, 0.04f, 0.05f), 1, 5);
    } else if (crop == "pumpkin") {
        for (int i = 0; i < 2; ++i) Leaf(b, st.leaf, {0, y, 0}, 0.38f, i * 150.0f + 100, 70, 0.28f);
        // Four lobes make the ribs.
        for (int i = 0; i < 4; ++i) {
            const float a = i * 1.5708f + 0.4f;
            b.Color(i % 2 ? st.fruit : 0xE08A0A).Dome({std::cos(a) * 0.09f, y, std::sin(a) * 0.09f}, V(0.17f, 0.24f, 0.17f), 2, 6);
        }
        b.Color(0x5D4020).Cone({0, y + 0.2f, 0}, 0.04f, 0.14f, 4);
    } else if (crop == "mushroom") {
        b.Color(0x6B4A2A).Box({0, y + 0.06f, 0}, {0.56f, 0.12f, 0.2f});
        for (int i = 0; i < 3; ++i) {
            const float x = -0.18f + i * 0.18f;
            // Stems show only their front to the camera.
            b.Color(st.leaf).Quad({x - 0.03f, y + 0.12f, -0.03f}, {x - 0.03f, y + 0.24f, -0.03f}, {x + 0.03f, y + 0.24f, -0.03f},
                                  {x + 0.03f, y + 0.12f, -0.03f});
            b.Color(st.fruit).Dome({x, y + 0.22f, 0.02f}, V(0.12f, 0.08f, 0.12f), 2, 6);
            if (i == 1) b.Color(0xF5EBDC).Dome({x + 0.04f, y + 0.28f, 0.05f}, V(0.025f), 1, 4);
        }
    }
}

// ---- buildings and props ---------------------------------------------------------

void Barn(B& b) {
    b.Color(0xC0392B).Box({0, 1.5f, 0}, {4.0f, 3.0f, 3.0f});
    b.Color(0xFFFFFF).Box({0, 1.2f, 1.51f}, {1.8f, 2.4f, 0.05f});
    b.Color(0x8E2A20).Box({0, 1.2f, 1.54f}, {1.5f, 2.1f, 0.05f});
    b.Color(0xFFFFFF).Box({0, 1.2f, 1.57f}, {1.6f, 0.12f, 0.03f}, RotateZ(52) * Translate({0.75f, 0.6f, 0}) * Translate({-0.75f, -0.6f, 0}));
    b.Color(0x7F4A2A).Quad({-2.3f, 2.9f, -1.6f}, {-2.3f, 2.9f, 1.6f}, {0, 4.4f, 1.6f}, {0, 4.4f, -1.6f});
    b.Color(0x7F4A2A).Quad({2.3f, 2.9f, -1.6f}, {0, 4.4f, -1.6f}, {0, 4.4f, 1.6f}, {2.3f, 2.9f, 1.6f});
    b.Color(0xC0392B).Triangle({-2.0f, 3.0f, 1.5f}, {2.0f, 3.0f, 1.5f}, {0, 4.3f, 1.5f});
    b.Color(0xC0392B).Triangle({-2.0f, 3.0f, -1.5f}, {0, 4.3f, -1.5f}, {2.0f, 3.0f, -1.5f});
    b.Color(0xFFFFFF).Box({0, 3.4f, 1.52f}, {0.6f, 0.6f, 0.04f});
    b.Color(0xF5D76E).Box({0, 3.4f, 1.55f}, {0.45f, 0.45f, 0.04f});
}

void Stall(B& b, int level) {
    const float w = 2.0f + 0.12f * level;
    static const std::uint32_t stripes[10] = {0xE74C3C, 0x3498DB, 0x2ECC71, 0xF39C12, 0x9B59B6,
                                              0x1ABC9C, 0xE84393, 0xD35400, 0x2980B9, 0xC0392B};
    const std::uint32_t accent = stripes[(level - 1) % 10];
    const bool gold = level >= 7;
    b.Color(level >= 4 ? 0xA0522D : 0xC49A6C).Box({0, 0.45f, 0}, {w, 0.9f, 1.0f});
    b.Color(gold ? 0xF1C40F : 0xE6D2B5).Box({0, 0.92f, 0.02f}, {w + 0.1f, 0.06f, 1.1f});
    b.Color(accent).Box({0, 0.45f, 0.51f}, {w * 0.9f, 0.3f, 0.02f});
    // Produce crates on the counter.
    for (int i = 0; i < std::min(level, 5); ++i)
        b.Color(stripes[(i * 3 + level) % 10]).Sphere({-w * 0.4f + i * w * 0.2f, 1.05f, 0.1f}, V(0.12f), 3, 7);
    const float postH = 2.0f + 0.08f * level;
    for (int s : {-1, 1}) b.Color(gold ? 0xD4AC0D : 0x8B5A2B).Box({s * w * 0.47f, postH * 0.5f, -0.4f}, {0.1f, postH, 0.1f});
    // Striped awning.
    const int n = 6 + level / 2;
    for (int i = 0; i < n; ++i) {
        const float x0 = -w * 0.55f + i * (w * 1.1f / n);
        b.Color(i % 2 ? 0xFFFFFF : accent).Box({x0 + w * 0.55f / n, postH, 0.05f}, {w * 1.1f / n, 0.08f, 1.3f}, RotateX(-12));
    }
    if (level >= 4) b.Color(accent).Box({0, postH + 0.35f, -0.4f}, {w * 0.6f, 0.5f, 0.06f});
    if (level >= 7) {
        for (int s : {-1, 1}) {
            b.Color(0xD4AC0D).Cylinder({s * w * 0.5f, postH, -0.4f}, 0.03f, 0.8f, 5);
            b.Color(accent).Triangle({s * w * 0.5f, postH + 0.8f, -0.4f}, {s * w * 0.5f, postH + 0.5f, -0.4f}, {s * w * 0.5f + 0.4f, postH + 0.65f, -0.4f});
        }
    }
    if (level >= 10) {
        b.Color(0xF1C40F).Cylinder({0, postH + 0.65f, -0.4f}, 0.3f, 0.15f, 10);
        for (int i = 0; i < 5; ++i) b.Color(0xF1C40F).Cone({std::cos(i * 1.2566f) * 0.25f, postH + 0.8f, -0.4f + std::sin(i * 1.2566f) * 0.25f}, 0.07f, 0.2f, 5);
    }
}

void Truck(B& b) {
    b.Color(0x3498DB).Box({0, 0.9f, 1.3f}, {1.6f, 1.2f, 1.2f});
    b.Color(0xBFE6FF).Box({0, 1.15f, 1.91f}, {1.3f, 0.5f, 0.02f});
    b.Color(0xECF0F1).Box({0, 0.8f, -0.5f}, {1.7f, 1.0f, 2.6f});
    b.Color(0xF39C12).Box({0, 0.8f, -0.5f}, {1.72f, 0.2f, 2.62f});
    for (float z : {1.2f, -1.2f})
        for (int s : {-1, 1})
            b.Color(0x2C3E50).Cylinder({0, -0.1f, 0}, 0.32f, 0.2f, 10, Translate({s * 0.85f, 0.32f, z}) * RotateZ(90));
    b.Color(0xF9E79F).Box({-0.55f, 0.7f, 1.91f}, {0.25f, 0.15f, 0.03f});
    b.Color(0xF9E79F).Box({0.55f, 0.7f, 1.91f}, {0.25f, 0.15f, 0.03f});
}

void Crate(B& b, float s = 0.5f) {
    b.Color(0xC8955A).Box({0, s * 0.5f, 0}, V(s));
    b.Color(0x9C6B3A).Box({0, s * 0.5f, 0}, {s * 1.02f, s * 0.12f, s * 1.02f});
    b.Color(0x9C6B3A).Box({0, s * 0.94f, 0}, {s * 1.02f, s * 0.1f, s * 1.02f});
}

void Cart(B& b, bool full) {
    b.Color(0xD35400).Box({0, 0.55f, 0}, {0.9f, 0.4f, 1.2f});
    b.Color(0x7F8C8D).Box({0, 0.95f, -0.7f}, {0.8f, 0.06f, 0.06f});
    for (int s : {-1, 1}) b.Color(0x7F8C8D).Box({s * 0.4f, 0.8f, -0.65f}, {0.05f, 0.4f, 0.05f});
    for (int s : {-1, 1})
        for (float z : {0.45f, -0.45f})
            b.Color(0x2C3E50).Cylinder({0, -0.05f, 0}, 0.15f, 0.1f, 8, Translate({s * 0.45f, 0.15f, z}) * RotateZ(90));
    if (full) {
        const std::uint32_t c[5] = {0xE8352B, 0xF7841E, 0x9CDB4A, 0x8E3FA8, 0xF39C12};
        for (int i = 0; i < 8; ++i) b.Color(c[i % 5]).Sphere({-0.25f + (i % 3) * 0.25f, 0.85f + (i / 3) * 0.05f, -0.35f + (i % 4) * 0.23f}, V(0.14f), 3, 7);
    }
}

// Coins lie in dozens on a busy store's counters: ten-sided, with their
// faces as discs.
void Coin(B& b) {
    const glm::mat4 up = Translate({0, 0.3f, 0}) * RotateX(90);
    b.Color(0xF4C430).Cylinder({0, -0.04f, 0}, 0.28f, 0.08f, 10, up);
    b.Color(0xFFE066).Disc({0, 0.041f, 0}, 0.2f, 10, up);
    b.Color(0xFFE066).Disc({0, 0.041f, 0}, 0.2f, 10, up * RotateX(180));
    b.Color(0xD4A017).Box({0, 0.3f, 0.06f}, {0.06f, 0.22f, 0.02f});
}

// Stacked coins show their rims and only the top coin's face.
void CoinPile(B& b) {
    auto stack = [&](glm::vec3 at, int coins, bool alternate) {
        for (int i = 0; i < coins; ++i)
            b.Color(alternate && i % 2 ? 0xF4C430 : 0xE5B422)
                .Tube(at + glm::vec3((alternate ? (i % 2) * 0.03f : 0.0f), i * 0.07f, 0), 0.25f, 0.07f, 10);
        b.Color(0xF4C430).Disc(at + glm::vec3(alternate ? ((coins - 1) % 2) * 0.03f : 0.0f, coins * 0.07f, 0), 0.25f, 10);
    };
    stack({0, 0, 0}, 7, true);
    for (int i = 0; i < 4; ++i) stack({0.35f * std::cos(i * 1.6f), i * 0.07f, 0.3f * std::sin(i * 1.6f)}, 1, false);
}

void Arrow(B& b) {
    b.Color(0xFFD31A).Box({0, 1.0f, 0}, {0.3f, 0.7f, 0.12f});
    b.Color(0xFF9F1A).Triangle({-0.4f, 0.65f, 0}, {0.4f, 0.65f, 0}, {0, 0.0f, 0});
    b.Color(0xFF9F1A).Cone({0, 0.65f, 0}, 0.4f, 0.65f, 4, Translate({0, 0.65f, 0}) * RotateX(180) * Translate({0, -0.65f, 0}));
}

void Hand(B& b) {
    b.Color(0xFFFFFF).Box({0, 0.35f, 0}, {0.4f, 0.4f, 0.18f});
    b.Color(0xFFFFFF).Box({-0.12f, 0.8f, 0}, {0.12f, 0.5f, 0.14f});
    b.Color(0xFFFFFF).Box({0.25f, 0.45f, 0}, {0.14f, 0.12f, 0.14f}, RotateZ(-30));
    b.Color(0x3B7DD8).Box({0, 0.08f, 0}, {0.42f, 0.16f, 0.2f});
}

void Sign(B& b) {
    b.Color(0x8B5A2B).Box({0, 0.6f, 0}, {0.1f, 1.2f, 0.1f});
    b.Color(0xDEB887).Box({0, 1.2f, 0.06f}, {1.2f, 0.6f, 0.08f});
    b.Color(0x8B5A2B).Box({0, 1.2f, 0.03f}, {1.28f, 0.68f, 0.04f});
}

// A padlock big enough to read from the farm's and the store's camera: a gold
// body with a dark outline against grass and floor, a steel shackle and a
// keyhole, all facing the camera (-z) and leaning back towards it.
void Lock(B& b) {
    const glm::mat4 lean = Translate({0, 0.05f, 0}) * RotateX(20);
    b.Color(0x5D4037).Box({0, 0.5f, 0.03f}, {1.12f, 0.86f, 0.36f}, lean);
    b.Color(0xF4B400).Box({0, 0.5f, 0}, {1.0f, 0.76f, 0.4f}, lean);
    b.Color(0xFFD54F).Box({0, 0.62f, -0.2f}, {0.84f, 0.3f, 0.02f}, lean);
    // The shackle: an arch of steel, its feet hidden in the body.
    b.Color(0x90A4AE).Ring({0, 0, 0}, 0.24f, 0.38f, 14, lean * Translate({0, 0.88f, 0.0f}) * RotateX(-90));
    b.Color(0x3E2723).Disc({0, 0, 0}, 0.1f, 8, lean * Translate({0, 0.52f, -0.22f}) * RotateX(-90));
    b.Color(0x3E2723).Box({0, 0.36f, -0.215f}, {0.08f, 0.2f, 0.02f}, lean);
}

// A stall's level plate: a star for the stall level and a bolt for its speed,
// each with its number beside it (3D texts of the stall), leaning back to face
// the camera (-z) so it reads as the stall's sign rather than stray numbers.
void StallBadge(B& b) {
    const glm::mat4 lean = RotateX(25);
    b.Color(0x6D4C41).Box({-0.1f, 0, 0.02f}, {2.9f, 0.62f, 0.06f}, lean);
    b.Color(0xFFF3D6).Box({-0.1f, 0, 0}, {2.76f, 0.5f, 0.06f}, lean);
    auto front = [&](float x, float y) { return glm::vec3(lean * glm::vec4(x, y, -0.04f, 1.0f)); };
    // A five-pointed star, a fan of ten triangles, centred at (-1.2, 0).
    b.Color(0xF4B400);
    for (int i = 0; i < 10; ++i) {
        const float a0 = 1.5708f + i * 0.6283f, a1 = a0 + 0.6283f;
        const float r0 = i % 2 ? 0.09f : 0.22f, r1 = i % 2 ? 0.22f : 0.09f;
        b.Triangle(front(-1.2f, 0), front(-1.2f + std::cos(a1) * r1, std::sin(a1) * r1),
                   front(-1.2f + std::cos(a0) * r0, std::sin(a0) * r0));
    }
    // A lightning bolt at (0.4, 0).
    b.Color(0x2F80ED);
    b.Triangle(front(0.46f, 0.22f), front(0.28f, -0.02f), front(0.44f, 0.0f));
    b.Triangle(front(0.36f, 0.02f), front(0.32f, -0.22f), front(0.52f, 0.02f));
}

// The guide arrow on the ground: a strip five units long from the carrier
// (z = 0) towards -z, which the carrier turns and stretches by a negative z
// scale to reach the target. Its chevrons are painted and scrolled by the
// renderer. A thin slab rather than a flat face: the negative scale mirrors
// it, which turns its underside up.
void GuideArrow(B& b) {
    constexpr float w = 0.9f, y = 0.05f, len = 5.0f;
    b.Color(0xFFB300).Box({0, y, -len * 0.5f}, {w, 0.01f, len});
}

void Tree(B& b) {
    b.Color(0x8B5A2B).Cylinder({0, 0, 0}, 0.18f, 1.2f, 7);
    b.Color(0x3DA35D).Sphere({0, 1.7f, 0}, V(0.9f, 0.8f, 0.9f), 5, 8);
    b.Color(0x58C76F).Sphere({0.3f, 2.1f, 0.2f}, V(0.55f), 4, 8);
    b.Color(0xE74C3C).Sphere({0.5f, 1.6f, 0.6f}, V(0.08f), 2, 5);
}

void Fence(B& b) {
    for (float x : {-0.45f, 0.0f, 0.45f}) b.Color(0xF5F0E1).Box({x, 0.4f, 0}, {0.1f, 0.8f, 0.08f});
    b.Color(0xE8DCC0).Box({0, 0.55f, 0}, {1.0f, 0.1f, 0.06f});
    b.Color(0xE8DCC0).Box({0, 0.25f, 0}, {1.0f, 0.1f, 0.06f});
}

void WateringCan(B& b) {
    b.Color(0x5DADE2).Cylinder({0, 0, 0}, 0.18f, 0.35f, 10);
    b.Color(0x3498DB).Cylinder({0, 0, 0}, 0.03f, 0.4f, 6, Translate({0, 0.15f, 0.15f}) * RotateX(55));
    b.Color(0x3498DB).Ring({0, 0, 0}, 0.1f, 0.14f, 10, Translate({0, 0.38f, -0.05f}) * RotateZ(90));
}

void Sickle(B& b) {
    b.Color(0x8B5A2B).Box({0, 0.2f, 0}, {0.06f, 0.4f, 0.06f});
    for (int i = 0; i < 6; ++i)
        b.Color(0xD0D3D4).Box({0, 0, 0}, {0.16f, 0.04f, 0.02f}, Translate({std::sin(i * 0.5f) * 0.2f, 0.4f + std::cos(i * 0.5f) * 0.2f - 0.2f + 0.2f, 0}) * RotateZ(-i * 28.0f));
}

void SeedBag(B& b) {
    b.Color(0xE9D8A6).Sphere({0, 0.25f, 0}, V(0.25f, 0.27f, 0.2f), 4, 8);
    b.Color(0xB08D57).Cylinder({0, 0.47f, 0}, 0.1f, 0.08f, 8);
    b.Color(0x6ABF4B).Box({0, 0.25f, 0.2f}, {0.18f, 0.14f, 0.02f});
}

// A field's bed, one unit across: the field scales its view to its 3 x 3 tiles.
// Every pixel is covered once (a grass rim around the bed, no stacked tops),
// and the tiles stand on top of it.
void Plot(B& b, std::uint32_t bed, std::uint32_t rim, std::uint32_t sheen) {
    constexpr float in = 0.5f, out = 0.56f, top = 0.04f;
    auto flat = [&](float x0, float z0, float x1, float z1, float y) {
        b.Quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    };
    b.Color(rim);
    flat(-out, -out, out, -in, top);
    flat(-out, in, out, out, top);
    flat(-out, -in, -in, in, top);
    flat(in, -in, out, in, top);
    // Only the outer walls: the camera never looks under the ground.
    b.Quad({-out, top, out}, {out, top, out}, {out, 0, out}, {-out, 0, out});
    b.Quad({-out, top, -out}, {-out, 0, -out}, {out, 0, -out}, {out, top, -out});
    b.Quad({-out, top, -out}, {-out, top, out}, {-out, 0, out}, {-out, 0, -out});
    b.Quad({out, top, -out}, {out, 0, -out}, {out, 0, out}, {out, top, out});
    b.Color(bed);
    flat(-in, -in, in, in, top - 0.01f);
    if (sheen) {
        b.Color(sheen);
        flat(-0.3f, -0.1f, 0.1f, 0.25f, top - 0.005f);
    }
}

// A 60 x 60 slab whose top is 0.5 above its centre: it fills a ground
// collider of that size centred half a unit below the walking plane.
struct GroundStyle {
    std::uint32_t base, patch;
    bool tiles;
};

const std::map<std::string, GroundStyle, std::less<>>& GroundStyles() {
    static const std::map<std::string, GroundStyle, std::less<>> styles = {
        {"ground_farm", {0x8BCB5A, 0x84C453, false}},
        {"ground_store", {0xEBD9B4, 0xDDC597, true}},
    };
    return styles;
}

constexpr float kGroundHalf = 30.0f, kGroundTop = 0.5f;

void Ground(B& b, const GroundStyle& style, bool withTop) {
    // Only the faces that can be seen: on a software rasteriser every hidden
    // full-screen face costs a frame's worth of depth tests.
    const std::uint32_t base = style.base, patch = style.patch;
    const bool tiles = style.tiles;
    constexpr float h = kGroundHalf, top = kGroundTop;
    auto flat = [&](float x, float z, float hx, float hz, float y) {
        b.Quad({x - hx, y, z - hz}, {x - hx, y, z + hz}, {x + hx, y, z + hz}, {x + hx, y, z - hz});
    };
    b.Color(base);
    if (withTop) flat(0, 0, h, h, top);
    b.Color(base).Quad({-h, top, h}, {h, top, h}, {h, -top, h}, {-h, -top, h});
    b.Quad({-h, top, -h}, {-h, -top, -h}, {h, -top, -h}, {h, top, -h});
    b.Color(patch);
    if (tiles) {
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                if ((i + j) % 2) flat(-28.5f + i * 3.0f, -28.5f + j * 3.0f, 1.45f, 1.45f, top + 0.002f);
    } else {
        // Soft, uneven grass patches rather than boxes.
        for (int i = 0; i < 40; ++i) {
            const glm::mat4 at = Translate({-27.0f + (i * 37 % 19) * 3.0f, top + 0.002f, -27.0f + (i * 53 % 19) * 3.0f}) *
                                 RotateY(static_cast<float>(i * 47 % 180)) * glm::scale(glm::mat4(1.0f), {1.3f + (i % 3) * 0.3f, 1, 0.8f});
            b.Disc({0, 0, 0}, 1.0f, 7, at);
        }
    }
}

// Its top stands a little proud of the ground, which is drawn after it and
// would win a tie in the depth test.
void Road(B& b) {
    b.Color(0x7F8C8D).Box({0, -0.035f, 0}, {1.0f, 0.09f, 1.0f});
    b.Color(0xFDFEFE).Box({0, 0.012f, 0.25f}, {0.06f, 0.004f, 0.3f});
    b.Color(0xFDFEFE).Box({0, 0.012f, -0.25f}, {0.06f, 0.004f, 0.3f});
}

// The barn's stock board is three pieces the barn sizes to its rows: a header,
// a chalkboard middle one unit high that is stretched, and a foot rail. Each
// is centred on its object, facing the camera (-z).
void BarnBoardTop(B& b) {
    b.Color(0x8B5A2B).Box({0, 0, 0}, {2.7f, 0.36f, 0.22f});
    b.Color(0xC0392B).Box({0, 0.24f, -0.02f}, {2.9f, 0.12f, 0.28f});
}

void BarnBoardMiddle(B& b) {
    b.Color(0x2E4D3A).Box({0, 0, 0}, {2.3f, 1.0f, 0.08f});
    for (int s : {-1, 1}) b.Color(0xA0522D).Box({s * 1.22f, 0, 0}, {0.16f, 1.0f, 0.16f});
}

void BarnBoardBottom(B& b) { b.Color(0x8B5A2B).Box({0, 0, 0}, {2.7f, 0.3f, 0.22f}); }

// A stock gauge on the board: the green bar, and the grey cover whose
// "_Cutoff" cut-away uncovers the bar as far as the stock fills the barn.
void StockBar(B& b, bool cover) {
    b.Color(cover ? 0x5A5A5A : 0x7ED957).Box({0, 0, 0}, {1.6f, 0.3f, cover ? 0.02f : 0.03f});
}

void PriceRing(B& b) {
    b.Color(0xFFFFFF).Ring({0, 0.02f, 0}, 0.8f, 1.0f, 32);
    b.Color(0x2ECC71).Ring({0, 0.025f, 0}, 0.84f, 0.96f, 32);
}

// A folded banknote: the thief's haul, scattered when he is caught.
void CashBill(B& b) {
    b.Color(0x58B368).Box({0, 0.06f, 0}, {0.5f, 0.08f, 0.28f});
    b.Color(0xD9F2C4).Box({0, 0.06f, 0}, {0.16f, 0.085f, 0.29f});
}

// The bundle a thief carries on his back, one piece per ten coins over 30.
void CashBundle(B& b) {
    b.Color(0x8D6E63).Box({0, 0.3f, 0}, {0.55f, 0.6f, 0.35f});
    b.Color(0xF4C430).Box({0, 0.62f, 0}, {0.3f, 0.08f, 0.3f});
}

void GiftBox(B& b) {
    b.Color(0xE74C3C).Box({0, 0.45f, 0}, V(0.9f));
    b.Color(0xF1C40F).Box({0, 0.45f, 0}, {0.94f, 0.94f, 0.18f});
    b.Color(0xF1C40F).Box({0, 0.45f, 0}, {0.18f, 0.94f, 0.94f});
    b.Color(0xF1C40F).Box({0, 0.98f, 0}, {0.36f, 0.14f, 0.36f});
}

using Maker = std::function<void(B&)>;

const std::map<std::string, Maker, std::less<>>& Makers() {
    static const std::map<std::string, Maker, std::less<>> makers = [] {
        std::map<std::string, Maker, std::less<>> m;
        m["farmer"] = [](B& b) {
            Look l{0xF2C29B, 0xE74C3C, 0x2F6DB5, 0x6B3E26, 0xF3D36B, Hat::Straw};
            l.overalls = true;
            Figure(b, l);
        };
        m["store_player"] = [](B& b) {
            Look l{0xF7D7B5, 0xFFFFFF, 0x34495E, 0x3A2414, 0xE74C3C, Hat::Cap};
            l.apron = true;
            l.apronColor = 0x27AE60;
            Figure(b, l);
        };
        m["staff"] = [](B& b) {
            Look l{0xE8B58A, 0x27AE60, 0x6D4C41, 0x222222, 0x2ECC71, Hat::Beanie};
            l.overalls = false;
            Figure(b, l);
        };
        m["vendor"] = [](B& b) {
            Look l{0xC68C5A, 0x8E44AD, 0x2C3E50, 0x1A1A1A, 0x5D4037, Hat::Top};
            l.backpack = true;
            l.width = 1.2f;
            Figure(b, l);
        };
        // Dark clothes and a beanie pulled low: no customer dresses like this.
        m["thief"] = [](B& b) {
            Look l{0xD8B08C, 0x222222, 0x1B1B1B, 0x111111, 0x3A3A3A, Hat::Beanie};
            l.width = 0.9f;
            Figure(b, l);
        };
        m["security"] = [](B& b) {
            Look l{0xE0B48C, 0x1F3A93, 0x17202A, 0x2B1B0E, 0x1F3A93, Hat::Cap};
            l.width = 1.15f;
            l.height = 1.05f;
            Figure(b, l);
        };
        m["cash"] = CashBill;
        m["cash_bundle"] = CashBundle;
        m["gift_box"] = GiftBox;
        for (int n = 2; n <= 10; ++n) m["customer_" + std::to_string(n)] = [n](B& b) { Figure(b, CustomerLook(n)); };
        for (const auto& crop : CropNames()) {
            for (const char* stage : {"seed", "young", "ripe"})
                m["plant_" + crop + "_" + stage] = [crop, stage](B& b) { Plant(b, crop, stage); };
            // Big enough to read on a carrier's back and in flight.
            m["produce_" + crop] = [crop](B& b) { Produce(b.Detail(0.7f), crop, 1.3f); };
        }
        for (int lv = 1; lv <= 10; ++lv) m["stall_" + std::to_string(lv)] = [lv](B& b) { Stall(b, lv); };
        m["cart"] = [](B& b) { Cart(b, false); };
        m["cart_full"] = [](B& b) { Cart(b, true); };
        m["field_soil"] = [](B& b) { Plot(b, 0x7A4A2A, 0x6B8E23, 0); };
        m["field_water"] = [](B& b) { Plot(b, 0x3F7FB0, 0x6B8E23, 0x7FB3D5); };
        m["land_tile"] = [](B& b) {
            // Hundreds of tiles, only ever seen from the farm's camera, which
            // looks north from above: the top and the south face are all that
            // shows (east and west stand edge-on, north faces away).
            constexpr float h = 0.48f, top = 0.1f;
            b.Color(0x9C6B3E).Quad({-h, top, -h}, {-h, top, h}, {h, top, h}, {h, top, -h});
            b.Quad({-h, top, -h}, {h, top, -h}, {h, 0, -h}, {-h, 0, -h});
            // The furrow is painted on the top, not raised: plants stand on 0.1.
            b.Color(0x7A4A2A).Quad({-0.4f, 0.104f, -0.1f}, {-0.4f, 0.104f, 0.1f}, {0.4f, 0.104f, 0.1f}, {0.4f, 0.104f, -0.1f});
        };
        m["barn"] = Barn;
        m["barn_board_top"] = BarnBoardTop;
        m["barn_board_mid"] = BarnBoardMiddle;
        m["barn_board_bottom"] = BarnBoardBottom;
        m["stock_bar"] = [](B& b) { StockBar(b, false); };
        m["stock_bar_cover"] = [](B& b) { StockBar(b, true); };
        m["truck"] = Truck;
        m["truck_box"] = [](B& b) { Crate(b); };
        m["coin"] = Coin;
        m["coin_pile"] = CoinPile;
        m["arrow"] = Arrow;
        m["hand"] = Hand;
        m["sign"] = Sign;
        m["lock"] = Lock;
        m["guide_arrow"] = GuideArrow;
        m["stall_badge"] = StallBadge;
        m["price_ring"] = PriceRing;
        for (const auto& [name, style] : GroundStyles()) m[name] = [style = style](B& b) { Ground(b, style, true); };
        m["road"] = Road;
        m["fence"] = Fence;
        m["tree"] = Tree;
        m["watering_can"] = WateringCan;
        m["sickle"] = Sickle;
        m["seed_bag"] = SeedBag;
        return m;
    }();
    return makers;
}

}  // namespace

const std::vector<std::string>& CropNames() {
    static const std::vector<std::string> names = {"potato", "tomato",  "salad",      "carrot",  "avocado",
                                                   "purple_onion", "burdock", "lotus_root", "pumpkin", "mushroom"};
    return names;
}

std::vector<std::string> ModelNames() {
    std::vector<std::string> out;
    for (const auto& [name, maker] : Makers()) out.push_back(name);
    return out;
}

// Crops, beds, buildings and props stay upright; figures swing their limbs
// and produce, coins and tools fly and turn, so they keep every face.
namespace {
bool NeverTilts(std::string_view name) {
    if (name == "truck") return true;
    for (std::string_view prefix : {"plant_", "land_tile", "field_", "ground_", "barn", "stall_", "road", "fence", "tree",
                                    "sign", "lock", "price_ring", "stall_badge", "cart", "stock_bar"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}
}  // namespace

std::optional<Mesh> BuildModel(std::string_view name) {
    const auto it = Makers().find(name);
    if (it == Makers().end()) return std::nullopt;
    B b;
    it->second(b);
    Mesh mesh = b.Take();
    if (NeverTilts(name)) DropUndersides(mesh);
    return mesh;
}

std::optional<GroundTop> GroundTopOf(std::string_view name) {
    const auto it = GroundStyles().find(name);
    if (it == GroundStyles().end()) return std::nullopt;
    const std::uint32_t c = it->second.base;
    return GroundTop{{((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f}, kGroundHalf, kGroundTop};
}

std::optional<Mesh> BuildGroundWithoutTop(std::string_view name) {
    const auto it = GroundStyles().find(name);
    if (it == GroundStyles().end()) return std::nullopt;
    B b;
    Ground(b, it->second, false);
    return b.Take();
}

Mesh MarkerMesh() {
    B b;
    b.Color(0xFF00FF).Box({0, 0.15f, 0}, V(0.3f));
    return b.Take();
}

bool IsGuideArrow(std::string_view name) { return name == "guide_arrow"; }

bool IsFigure(std::string_view name) {
    return name == "farmer" || name == "store_player" || name == "staff" || name == "vendor" || name == "thief" ||
           name == "security" ||
           name.substr(0, 9) == "customer_";
}

}  // namespace vt::models
