#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/mesh.h"
#include "platform/mesh_slicer.h"
#include "scene/bar_produce_models.h"
#include "param_name.h"

namespace vt {

// A crop case reads as its name ("PurpleOnion"); gtest finds it beside FieldType.
inline void PrintTo(FieldType type, std::ostream* os) { *os << FieldTypeName(type); }

namespace {

const Color kFlesh{1.0f, 0.9f, 0.6f, 1.0f};

// A unit cube centred on the origin, each face with its own four corners as a
// flat-shaded model has them.
RuntimeMesh Cube() {
    RuntimeMesh m;
    auto face = [&](glm::vec3 n, glm::vec3 u, glm::vec3 v) {
        const auto base = static_cast<std::uint32_t>(m.positions.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            m.positions.push_back(0.5f * (n + c.x * u + c.y * v));
            m.normals.push_back(n);
            m.colors.push_back({0.2f, 0.6f, 0.2f, 1.0f});
        }
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    face({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    face({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    face({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    return m;
}

void ExpectClosedParts(const RuntimeMesh& whole, const MeshSlices& s, float tolerance) {
    EXPECT_TRUE(s.upper.Valid());
    EXPECT_TRUE(s.lower.Valid());
    EXPECT_EQ(OpenEdgeCount(s.upper), 0u);
    EXPECT_EQ(OpenEdgeCount(s.lower), 0u);
    EXPECT_GT(MeshVolume(s.upper), 0.0f);
    EXPECT_GT(MeshVolume(s.lower), 0.0f);
    EXPECT_NEAR(MeshVolume(s.upper) + MeshVolume(s.lower), MeshVolume(whole), tolerance);
}

TEST(MeshSlicer, TheTestCubeIsClosed) {
    const RuntimeMesh cube = Cube();
    EXPECT_EQ(OpenEdgeCount(cube), 0u);
    EXPECT_NEAR(MeshVolume(cube), 1.0f, 1e-5f);
}

struct PlaneCase {
    const char* label;
    glm::vec3 point, normal;
    float upperVolume;  // negative: no cut is made
};

void PrintTo(const PlaneCase& c, std::ostream* os) {
    *os << c.label << ": through (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ") along (" << c.normal.x
        << ", " << c.normal.y << ", " << c.normal.z << ")";
}

class CubeCut : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(CubeCut, GivesClosedPartsOfTheRightSizeOrNone) {
    const PlaneCase& c = GetParam();
    const RuntimeMesh cube = Cube();
    auto s = SliceMesh(cube, c.point, c.normal, kFlesh);
    if (c.upperVolume < 0.0f) {
        EXPECT_FALSE(s.has_value());
        return;
    }
    ASSERT_TRUE(s.has_value());
    ExpectClosedParts(cube, *s, 1e-4f);
    EXPECT_NEAR(MeshVolume(s->upper), c.upperVolume, 1e-4f);
    // The caps carry the cross-section colour, facing out of each part.
    int capFaces = 0;
    for (std::size_t t = 0; t < s->upper.triangles.size(); t += 3) {
        const std::uint32_t i = s->upper.triangles[t];
        if (s->upper.colors[i] == kFlesh) {
            ++capFaces;
            EXPECT_LT(glm::dot(s->upper.normals[i], c.normal), 0.0f);
        }
    }
    EXPECT_GT(capFaces, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Planes, CubeCut,
    ::testing::Values(PlaneCase{"middle", {0, 0, 0}, {0, 1, 0}, 0.5f},
                      PlaneCase{"off_centre", {0.2f, 0, 0}, {1, 0, 0}, 0.3f},
                      // Tilted about z through the centre: the halves are equal by symmetry.
                      PlaneCase{"oblique", {0, 0, 0}, {0.3f, 1.0f, 0.0f}, 0.5f},
                      // Through four corners: the diagonal halves the cube.
                      PlaneCase{"through_vertices", {0, 0, 0}, {1, -1, 0}, 0.5f},
                      // Through one corner and across the cube.
                      PlaneCase{"through_one_vertex", {0.5f, 0.5f, 0.5f}, {1, 1, 1}, -1.0f},
                      PlaneCase{"along_a_face", {0, 0.5f, 0}, {0, 1, 0}, -1.0f},
                      PlaneCase{"misses", {0, 3, 0}, {0, 1, 0}, -1.0f},
                      PlaneCase{"sliver", {0, 0.49f, 0}, {0, 1, 0}, -1.0f},
                      PlaneCase{"zero_normal", {0, 0, 0}, {0, 0, 0}, -1.0f}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.label); });

TEST(MeshSlicer, ACornerCutKeepsBothPartsClosed) {
    const RuntimeMesh cube = Cube();
    // Through the corner (0.5, 0.5, -0.5) and the two next to it on the top face.
    auto s = SliceMesh(cube, {0.5f, 0.5f, -0.5f}, {0, 1, 0.0f}, kFlesh);
    EXPECT_FALSE(s.has_value());  // lies along the top face
    auto corner = SliceMesh(cube, {0.2f, 0.5f, 0.5f}, glm::normalize(glm::vec3(1, 1, 1)), kFlesh);
    ASSERT_TRUE(corner.has_value());
    ExpectClosedParts(cube, *corner, 1e-4f);
    // The tetrahedron above x+y+z = 1.2 has legs of 0.3: 0.3^3 / 6.
    EXPECT_NEAR(MeshVolume(corner->upper), 0.0045f, 1e-4f);
}

class CropCut : public ::testing::TestWithParam<FieldType> {};

TEST_P(CropCut, WholeProduceIsClosed) {
    const auto mesh = BarProduceMesh(GetParam());
    EXPECT_TRUE(mesh->Valid());
    EXPECT_EQ(OpenEdgeCount(*mesh), 0u);
    EXPECT_GT(MeshVolume(*mesh), 0.0f);
}

// Cuts every piece again and again along a fixed list of planes, as the knife
// does, and checks that the pieces stay closed and keep the whole volume.
std::vector<RuntimeMesh> CutRepeatedly(const RuntimeMesh& whole, int rounds) {
    std::vector<RuntimeMesh> pieces{whole};
    for (int round = 0; round < rounds; ++round) {
        const float a = 0.7f * static_cast<float>(round) + 0.3f;
        const glm::vec3 normal(std::cos(a), 0.35f * std::sin(a * 1.7f), std::sin(a));
        std::vector<RuntimeMesh> next;
        for (const RuntimeMesh& p : pieces) {
            const glm::vec3 centre = MeshCentre(p) + glm::vec3(0.01f * static_cast<float>(round), 0.0f, 0.0f);
            auto s = SliceMesh(p, centre, normal, kFlesh);
            if (!s) {
                next.push_back(p);
                continue;
            }
            next.push_back(std::move(s->upper));
            next.push_back(std::move(s->lower));
        }
        pieces = std::move(next);
    }
    return pieces;
}

TEST_P(CropCut, RepeatedCutsKeepEveryPieceClosedAndTheVolume) {
    const auto whole = BarProduceMesh(GetParam());
    const auto pieces = CutRepeatedly(*whole, 4);
    EXPECT_GT(pieces.size(), 4u);
    float volume = 0.0f;
    for (const RuntimeMesh& p : pieces) {
        EXPECT_EQ(OpenEdgeCount(p), 0u);
        EXPECT_GT(MeshVolume(p), 0.0f);
        volume += MeshVolume(p);
    }
    EXPECT_NEAR(volume, MeshVolume(*whole), MeshVolume(*whole) * 1e-3f);
}

TEST_P(CropCut, TheSameCutsGiveTheSamePieces) {
    const auto whole = BarProduceMesh(GetParam());
    const auto first = CutRepeatedly(*whole, 3);
    const auto second = CutRepeatedly(*whole, 3);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].positions, second[i].positions);
        EXPECT_EQ(first[i].triangles, second[i].triangles);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCrop, CropCut, ::testing::ValuesIn(kAllFieldTypes), testing::PrintedParamName());

}  // namespace
}  // namespace vt
