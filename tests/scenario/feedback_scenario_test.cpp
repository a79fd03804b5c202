// What the player sees of the farm's feedback, played through touches and
// clicks from an empty store: the carried pile grows on the farmer's back and
// goes with the unload, no produce is left lying about, and the guide arrow's
// target gets a marker at the screen's edge once the farmer walks away from it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "farm_scenario.h"

namespace vt {
namespace {

using testing::FarmPlayer;
using nlohmann::json;

struct Produce {
    std::vector<json> pile;    // produce on the farmer's back
    std::vector<json> astray;  // produce anywhere else
};

// The farm's produce among `objects` (shown ones only, or hidden ones too),
// sorted by where it is: the pile stands on the farmer, anything else lies or
// floats elsewhere.
Produce SortProduce(const json& objects, const json& farmer, bool hiddenToo) {
    Produce out;
    for (const json& o : objects) {
        if (o["tag"] != "Fruit" || (!hiddenToo && !o["active"].get<bool>())) continue;
        if (o["components"]["Fruit"]["IsFruitOfBar"].get<bool>()) continue;
        (FarmPlayer::FlatDistance(o["position"], farmer) < 1.0 ? out.pile : out.astray).push_back(o);
    }
    return out;
}

// Every active produce object of the farm.
Produce ProduceAround(FarmPlayer& p) {
    const json found = p.Ask({{"op", "find"}, {"tag", "Fruit"}});
    return SortProduce(found["objects"], p.Position(), false);
}

TEST(FeedbackScenario, ThePileRisesOnTheBackAndNoProduceIsLeftAfterHarvestAndUnload) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    p.PressPlay();
    ASSERT_TRUE(p.StandToBuy("Salad_0"));
    ASSERT_EQ(p.Value("KEY_TutorialIndex"), 2);
    p.GrowAndHarvest("Salad_0");
    ASSERT_EQ(p.Value("KEY_SaladThuHoach"), 27);

    // Two rows of salad, stacked upwards behind the farmer, a produce's height
    // apart rather than hidden inside its body; every flight has ended.
    p.Step(180);
    Produce seen = ProduceAround(p);
    EXPECT_TRUE(seen.astray.empty()) << seen.astray.size() << " produce left outside the pile";
    ASSERT_EQ(seen.pile.size(), 2u);
    const double low = std::min(seen.pile[0]["position"][1].get<double>(), seen.pile[1]["position"][1].get<double>());
    const double high = std::max(seen.pile[0]["position"][1].get<double>(), seen.pile[1]["position"][1].get<double>());
    EXPECT_GT(low, p.Position()[1].get<double>() + 0.5);
    EXPECT_GE(high - low, 0.3);

    // Unloading takes the rows off the back; the pieces fly into the barn.
    const json unload = p.PositionOf("Player.centerOfZoneSendToBarn");
    ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
    p.Step(120);
    ASSERT_EQ(p.Value("KEY_SaladThuHoach"), 0);
    seen = ProduceAround(p);
    EXPECT_TRUE(seen.pile.empty());
    EXPECT_TRUE(seen.astray.empty()) << seen.astray.size() << " produce left after the unload";
}

// What the whole scene shows of produce after the flights: objects tagged as
// produce away from the farmer, shown or hidden, and how many flight objects
// wait in the farm's pool.
struct SceneProduce {
    int astray = 0;
    int parked = -1;
};

SceneProduce ProduceInScene(FarmPlayer& p) {
    const json all = p.Ask({{"op", "find"}, {"all", true}});
    SceneProduce out;
    out.astray = static_cast<int>(SortProduce(all["objects"], p.Position(), true).astray.size());
    for (const json& o : all["objects"])
        if (o["components"].contains("ProducePool")) out.parked = o["components"]["ProducePool"]["parked"].get<int>();
    return out;
}

// Two harvests of a field, with an unload between: the flights of the second
// fly the objects of the first again, and an ended flight is never listed as
// an object of the scene, shown or hidden.
TEST(FeedbackScenario, EndedFlightsAreNoObjectsOfTheSceneHarvestAfterHarvest) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    p.PressPlay();
    ASSERT_TRUE(p.StandToBuy("Salad_0"));
    p.GrowAndHarvest("Salad_0");
    p.Step(180);
    const SceneProduce first = ProduceInScene(p);
    EXPECT_EQ(first.astray, 0);
    EXPECT_GT(first.parked, 0);
    const int objects = p.State()["objects"].get<int>();

    const json unload = p.PositionOf("Player.centerOfZoneSendToBarn");
    ASSERT_TRUE(p.WalkTo(unload[0].get<double>(), unload[2].get<double>(), 1.0));
    p.Step(120);
    ASSERT_EQ(p.Value("KEY_SaladThuHoach"), 0);
    p.GrowAndHarvest("Salad_0");
    EXPECT_EQ(p.Value("KEY_SaladThuHoach"), 27);
    p.Step(180);
    const SceneProduce second = ProduceInScene(p);
    EXPECT_EQ(second.astray, 0);
    EXPECT_GE(second.parked, first.parked);
    // Nothing was left behind by either harvest: the scene holds as many
    // objects as after the first, but for flights beyond the first's number.
    EXPECT_LE(p.State()["objects"].get<int>(), objects + (second.parked - first.parked));
}

struct Screen {
    int width, height;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class EdgeMarkerScenario : public ::testing::TestWithParam<Screen> {};

// With the target off screen the marker shows inside the screen, clear of the
// HUD's bars, on the target's side; back near the target it goes.
TEST_P(EdgeMarkerScenario, AnOffScreenTargetIsMarkedAtTheEdge) {
    const Screen screen = GetParam();
    GameOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    headless::HeadlessDriver driver(options);
    FarmPlayer p(driver);
    p.PressPlay();
    ASSERT_EQ(p.Value("KEY_TutorialIndex"), 1);
    const std::string marker = "EdgeMarker.marker#farm";
    const json salad = p.PositionOf("Salad_0");
    const double sx = salad[0].get<double>(), sz = salad[2].get<double>();
    ASSERT_TRUE(p.WalkTo(sx, sz - 4.0, 0.5));
    EXPECT_FALSE(p.Ui(marker)["visible"].get<bool>()) << "the salad field is on screen";

    // Far to the east of the field: it lies off the left edge.
    ASSERT_TRUE(p.WalkTo(sx + 22.0, sz - 4.0, 0.5));
    const json field = p.Ask({{"op", "project"}, {"x", sx}, {"y", 0.0}, {"z", sz}});
    ASSERT_LT(field["x"].get<double>(), 0.0) << "the field should be off screen";
    const json shown = p.Ui(marker);
    ASSERT_TRUE(shown["visible"].get<bool>());
    const double halfH = 1136.0 / 2.0, halfW = halfH * screen.width / screen.height;
    const double x = shown["position"][0].get<double>(), y = shown["position"][1].get<double>();
    const double r = 50.0 * std::sqrt(2.0) + 6.0;  // half the badge turned any way, and its nudge
    EXPECT_LT(x, 0.0);
    EXPECT_GE(x - r, -halfW);
    EXPECT_LE(x + r, halfW);
    // Below the coins and level at the top, above the buttons at the bottom.
    EXPECT_LE(y + 56.0, halfH - 105.0);
    EXPECT_GE(y - 56.0, -halfH + 205.0);

    ASSERT_TRUE(p.WalkTo(sx, sz - 4.0, 0.5));
    EXPECT_FALSE(p.Ui(marker)["visible"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Screens, EdgeMarkerScenario,
                         ::testing::Values(Screen{540, 960}, Screen{1080, 2340}, Screen{1536, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace vt
