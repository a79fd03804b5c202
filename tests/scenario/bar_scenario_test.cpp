#include <gtest/gtest.h>
#include <iostream>

#include "scenario/bar_player.h"

namespace vt::testing {
namespace {

using json = nlohmann::json;

// A save past the farm tutorial with `crops` unlocked, whose bar button is
// ready (its first-time hint still to show).
void PastTheTutorial(BarPlayer& p, std::initializer_list<int> crops, bool barTutorial) {
    auto set = [&](const std::string& key, int v) { p.Ask({{"op", "store_set"}, {"key", key}, {"int", v}}); };
    set("KEY_TutorialIndex", 13);
    set("KEY_GameLevel", 5);
    set("KEY_IsTutorialBar", barTutorial ? 1 : 3);
    for (int crop : crops) set("KEY_Fruit_" + std::to_string(crop) + "_Unlocked", 1);
    p.Ask({{"op", "reload"}});
    p.PressPlay();
}

TEST(BarScenario, ThreeCropsPickCutAndCookARow) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    ASSERT_TRUE(p.Ui("ButtonGoToBar.OnClick")["visible"].get<bool>());
    ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
    p.Step(2);
    EXPECT_EQ(p.Scene(), "Bar");
    const json bar = p.Bar();
    ASSERT_EQ(bar["SelectList"].size(), 3u);
    EXPECT_TRUE(bar["NeedCheckFullScore"].get<bool>());

    // Three taps: the ordered crop of row 0 and two others.
    const int wanted = bar["SelectList"][0].get<int>();
    const char* names[] = {"Potato", "Tomato", "Salad"};
    ASSERT_TRUE(p.TapProduce(names[wanted]));
    p.Step(10);
    EXPECT_EQ(p.Scores()["countFruit"], 1);
    EXPECT_TRUE(p.Ui("BarManager.OnSelectDoneClicked")["visible"].get<bool>());
    for (int crop = 0; crop < 3; ++crop)
        if (crop != wanted) {
            ASSERT_TRUE(p.TapProduce(names[crop]));
            p.Step(10);
        }
    EXPECT_EQ(p.Scores()["SelectScore"], 1);
    p.Step(70);
    EXPECT_EQ(p.View(), "cameraCuting");
    EXPECT_TRUE(p.Scores()["isCutting"].get<bool>());

    // Drag on the board until the cut finishes by itself.
    int before = static_cast<int>(p.Ask({{"op", "find"}, {"name", "Potato"}})["objects"].size());
    for (int round = 0; round < 40 && p.View() == "cameraCuting"; ++round) p.DragOnBoard(60);
    EXPECT_NE(p.View(), "cameraCuting");
    const json scores = p.Scores();
    EXPECT_EQ(scores["CuttingScore"], 3);
    (void)before;
}

}  // namespace
}  // namespace vt::testing
