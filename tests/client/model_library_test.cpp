// The procedural models every scene part asks for by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "scene/models/model_library.h"

namespace vt::models {
namespace {

// Builds models by name and checks the geometry that comes back: valid indices, unit normals,
// winding, size and place. RequiredNames feeds the broad check over the listed models, while later
// tests look closer at crops, field beds, grounds, stalls and figures. Palette turns a mesh into a
// bag of rounded vertex colours, so that two models can be compared by look. Shapes made directly
// with MeshBuilder cover winding and the removal of undersides, where the expected faces can be
// counted by hand.
std::vector<std::string> RequiredNames() {
    std::vector<std::string> names = {"farmer", "store_player", "staff", "vendor", "cart", "cart_full", "field_soil",
                                      "field_water", "land_tile", "barn", "barn_board_top", "barn_board_mid", "barn_board_bottom", "stock_bar", "stock_bar_cover", "truck", "truck_box", "coin",
                                      "coin_pile", "arrow", "hand", "sign", "lock", "price_ring", "ground_farm",
                                      "ground_store", "road", "fence", "tree", "watering_can", "sickle", "seed_bag"};
    // Customers are numbered from 2; customer_1 is expected to have no model, as the test of
    // unknown names checks.
    for (int i = 2; i <= 10; ++i) names.push_back("customer_" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) names.push_back("stall_" + std::to_string(i));
    for (const auto& crop : CropNames()) {
        names.push_back("produce_" + crop);
        for (const char* stage : {"seed", "young", "ripe"}) names.push_back("plant_" + crop + "_" + stage);
    }
    return names;
}

// Colours weighted by area, rounded, as a fingerprint of how a model looks.
std::multiset<std::uint32_t> Palette(const Mesh& m) {
    // A multiset keeps how often a colour occurs, so two models with the same colours in different
    // amounts still differ. The order of the vertices does not matter.
    std::multiset<std::uint32_t> out;
    for (const auto& v : m.vertices) {
        // Four bits per channel: (1.0, 0.5, 0.0) becomes 15, 7, 0 and packs to 0xF70. Channels
        // must lie in 0..1, or they would spill into their neighbour's bits.
        out.insert((static_cast<std::uint32_t>(v.color.r * 15) << 8) | (static_cast<std::uint32_t>(v.color.g * 15) << 4) |
                   static_cast<std::uint32_t>(v.color.b * 15));
    }
    return out;
}

TEST(ModelLibrary, EveryNameBuildsASoundMesh) {
    for (const auto& name : RequiredNames()) {
        const auto mesh = BuildModel(name);
        // These two stop the test at once, because the checks below dereference the mesh and read
        // its bounds.
        ASSERT_TRUE(mesh.has_value()) << name;
        ASSERT_FALSE(mesh->Empty()) << name;
        EXPECT_EQ(mesh->indices.size() % 3, 0u) << name;
        for (auto i : mesh->indices) ASSERT_LT(i, mesh->vertices.size()) << name;
        for (const auto& v : mesh->vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << name;
            ASSERT_TRUE(v.color.a > 0.0f) << name;
        }
        // Standing on the ground, roughly centred, of a plausible size.
        if (name.rfind("ground_", 0) == 0) {
            EXPECT_NEAR(mesh->Max().y, 0.5f, 0.01f) << name;
            continue;
        }
        // The board's pieces are stretched about their middle.
        if (name.rfind("barn_board_", 0) == 0) {
            // Min plus max is twice the height of the middle, so the middle may sit up to 0.125
            // from zero.
            EXPECT_NEAR(mesh->Min().y + mesh->Max().y, 0.0f, 0.25f) << name;
            continue;
        }
        EXPECT_GT(mesh->Min().y, -0.2f) << name;
        // The sums are twice the offset of the centre, so a limit of 2.5 lets the centre lie up to
        // 1.25 units from the origin.
        EXPECT_LT(glm::length(glm::vec2(mesh->Min().x + mesh->Max().x, mesh->Min().z + mesh->Max().z)), 2.5f) << name;
        EXPECT_LT(mesh->Max().y, 6.0f) << name;
    }
}

TEST(ModelLibrary, NormalsFaceOutOfClosedShapes) {
    // A box's faces all point away from its centre.
    MeshBuilder b;
    b.Box({0, 1, 0}, {2, 2, 2});
    const Mesh box = b.Take();
    // Six faces of two triangles with three corners each make 36.
    ASSERT_EQ(box.indices.size(), 36u);
    for (std::size_t t = 0; t < box.indices.size(); t += 3) {
        const auto& a = box.vertices[box.indices[t]];
        const auto& c1 = box.vertices[box.indices[t + 1]];
        const auto& c2 = box.vertices[box.indices[t + 2]];
        const glm::vec3 centroid = (a.position + c1.position + c2.position) / 3.0f;
        // The box's centre is (0, 1, 0). A triangle on the top face has its centroid at y 2, one
        // unit above the centre, and its normal (0, 1, 0) gives a product of 1.
        EXPECT_GT(glm::dot(a.normal, centroid - glm::vec3(0, 1, 0)), 0.0f);
        // Winding agrees with the normal, so back faces can be culled.
        EXPECT_GT(glm::dot(glm::cross(c1.position - a.position, c2.position - a.position), a.normal), 0.0f);
    }
}

TEST(ModelLibrary, CropsAndLooksAreDistinct) {
    // Looks are compared within a group, never across groups: a ripe plant may share its colours
    // with its own produce.
    std::vector<std::string> groups[4];
    for (const auto& crop : CropNames()) {
        groups[0].push_back("plant_" + crop + "_ripe");
        groups[1].push_back("produce_" + crop);
        groups[2].push_back("plant_" + crop + "_young");
    }
    for (int i = 2; i <= 10; ++i) groups[3].push_back("customer_" + std::to_string(i));
    for (const auto& group : groups) {
        // Starting j after i takes each pair once and never a model against itself; the nine
        // customers make 36 pairs.
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j)
                EXPECT_NE(Palette(*BuildModel(group[i])), Palette(*BuildModel(group[j]))) << group[i] << " vs " << group[j];
    }
    // A crop's stages differ from each other too.
    for (const auto& crop : CropNames()) {
        const auto seed = BuildModel("plant_" + crop + "_seed"), young = BuildModel("plant_" + crop + "_young"),
                   ripe = BuildModel("plant_" + crop + "_ripe");
        // Height is compared between seed and ripe alone; the young stage has to differ in colours
        // but may have any height.
        EXPECT_LT(seed->Max().y, ripe->Max().y) << crop;
        EXPECT_NE(Palette(*seed), Palette(*young)) << crop;
        EXPECT_NE(Palette(*young), Palette(*ripe)) << crop;
    }
}

// Ninety fields of nine tiles are 810 plants, so the limit of 100 triangles keeps all crops
// together within 81,000.
TEST(ModelLibrary, PlantsGrowOnTheirTileAndStayLight) {
    const float tileTop = BuildModel("land_tile")->Max().y;
    for (const auto& crop : CropNames())
        for (const char* stage : {"seed", "young", "ripe"}) {
            const std::string name = "plant_" + crop + "_" + stage;
            const Mesh m = *BuildModel(name);
            // Anything lower would be hidden inside the tile.
            EXPECT_GE(m.Min().y, tileTop - 0.005f) << name;
            // The minima are negated so that the largest of the four numbers is the farthest reach
            // from the origin to any side. Half a unit keeps a plant on its own tile, as tiles lie
            // one unit apart.
            EXPECT_LE(std::max({-m.Min().x, m.Max().x, -m.Min().z, m.Max().z}), 0.5f) << name;
            // Ninety fields of nine tiles: every crop triangle counts many times over.
            EXPECT_LE(m.indices.size() / 3, 100u) << name;
        }
}

TEST(ModelLibrary, FieldBedsScaledToTheirTilesLeaveTheNeighboursAlone) {
    // A field scales its bed by three, over tiles one unit apart, fields 3.8 apart.
    constexpr float kFieldScale = 3.0f, kTilesHalf = 1.5f, kFieldSpacing = 3.8f;
    for (const char* name : {"field_soil", "field_water"}) {
        const Mesh m = *BuildModel(name);
        // Scaled by three, the bed's half width must lie from 1.5 up to but not including 1.9,
        // which means 0.5 to about 0.633 in the model itself. Less would leave the outer tiles
        // overhanging, and more would run into the next field's bed.
        const float half = std::max(m.Max().x, m.Max().z) * kFieldScale;
        EXPECT_GE(half, kTilesHalf) << name;
        EXPECT_LT(half, kFieldSpacing / 2) << name;
        // The bed stays below the tops of the tiles, so it cannot cover them.
        EXPECT_LT(m.Max().y, BuildModel("land_tile")->Max().y) << name;
    }
}

TEST(ModelLibrary, DroppingUndersidesKeepsEveryFaceThatCanBeSeen) {
    MeshBuilder b;
    b.Box({0, 1, 0}, {2, 2, 2});
    b.Dome({3, 0, 0}, glm::vec3(1.0f), 3, 8);
    b.Disc({-3, 0, 0}, 1.0f, 6);
    Mesh m = b.Take();
    // Counted beforehand, because DropUndersides changes the mesh in place.
    const std::size_t before = m.indices.size() / 3;
    DropUndersides(m);
    EXPECT_EQ(m.indices.size() / 3, before - 2);  // only the box's bottom
    for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
    // A face looking straight down has a normal y of -1, so nothing near that may remain.
    for (const auto& v : m.vertices) EXPECT_GT(v.normal.y, -0.85f);
    // Vertices no face uses are gone.
    std::set<std::uint32_t> used(m.indices.begin(), m.indices.end());
    // The indices were just found to be in range, so equal counts mean that no vertex is left
    // without a face.
    EXPECT_EQ(used.size(), m.vertices.size());
    // Domes and discs face up and out, wound for culling.
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& c1 = m.vertices[m.indices[t + 1]];
        const auto& c2 = m.vertices[m.indices[t + 2]];
        EXPECT_GT(glm::dot(glm::cross(c1.position - a.position, c2.position - a.position), a.normal), 0.0f);
        // The box's sides have a normal y of zero; the small allowance is for rounding.
        EXPECT_GE(a.normal.y, -1e-4f);
    }
}

TEST(ModelLibrary, GroundTopsCanBePaintedByTheClear) {
    for (const char* name : {"ground_farm", "ground_store"}) {
        const auto top = GroundTopOf(name);
        ASSERT_TRUE(top) << name;
        const Mesh whole = *BuildModel(name);
        const Mesh rest = *BuildGroundWithoutTop(name);
        // Exactly the top's two triangles are missing, and they were the top:
        // the top colour, facing up, at the top's height, as wide as the slab.
        EXPECT_EQ(whole.indices.size() - rest.indices.size(), 6u) << name;
        // Counts vertices that match the top in facing, height, colour and both half widths. The
        // flat patches lie 0.002 higher, well outside the height tolerance of 0.0001, so their
        // corners are not counted.
        int topCorners = 0;
        for (const auto& v : whole.vertices)
            if (v.normal.y > 0.99f && std::abs(v.position.y - top->height) < 1e-4f && v.color == top->color &&
                std::abs(std::abs(v.position.x) - top->half) < 1e-4f && std::abs(std::abs(v.position.z) - top->half) < 1e-4f)
                ++topCorners;
        EXPECT_EQ(topCorners, 4) << name;
        EXPECT_NEAR(whole.Max().y, top->height + 0.002f, 1e-3f) << name;  // only flat patches above it
    }
    // Names that are not grounds give an empty result from both functions.
    EXPECT_FALSE(GroundTopOf("barn"));
    EXPECT_FALSE(BuildGroundWithoutTop("land_tile"));
}

TEST(ModelLibrary, StallsGrowGranderWithLevel) {
    float lastWidth = 0.0f, lastHeight = 0.0f;
    std::size_t lastDetail = 0;
    for (int lv = 1; lv <= 10; ++lv) {
        const Mesh m = *BuildModel("stall_" + std::to_string(lv));
        const float width = m.Max().x - m.Min().x, height = m.Max().y;
        // Width has to grow at each level, while height and vertex count may stay the same but
        // never shrink. The zero start makes level 1 prove that it has a width at all.
        EXPECT_GT(width, lastWidth) << lv;
        EXPECT_GE(height, lastHeight) << lv;
        EXPECT_GE(m.vertices.size(), lastDetail) << lv;
        lastWidth = width;
        lastHeight = height;
        lastDetail = m.vertices.size();
    }
}

TEST(ModelLibrary, UnknownNamesHaveNoModelButAMarker) {
    // Near misses on purpose: one past the last stall, one before the first customer, and a
    // trailing space. A name has to match exactly.
    for (const char* name : {"", "plant_banana_ripe", "stall_11", "customer_1", "farmer "}) EXPECT_FALSE(BuildModel(name)) << name;
    const Mesh marker = MarkerMesh();
    EXPECT_FALSE(marker.Empty());
    EXPECT_LT(marker.Max().x - marker.Min().x, 0.5f);
    EXPECT_FLOAT_EQ(marker.vertices[0].color.g, 0.0f);  // magenta
}

TEST(ModelLibrary, FiguresCarryTheirLimbs) {
    for (const char* name : {"farmer", "store_player", "staff", "vendor", "customer_7"}) {
        ASSERT_TRUE(IsFigure(name));
        // Parts are small whole numbers stored as floats, which hold them exactly, so looking them
        // up by equality works.
        std::set<float> parts;
        const Mesh mesh = *BuildModel(name);
        for (const auto& v : mesh.vertices) parts.insert(v.part);
        for (Part p : {Part::Body, Part::ArmLeft, Part::ArmRight, Part::LegLeft, Part::LegRight, Part::Head})
            EXPECT_TRUE(parts.count(static_cast<float>(p))) << name << " part " << static_cast<int>(p);
    }
    EXPECT_FALSE(IsFigure("barn"));
}

}  // namespace
}  // namespace vt::models
