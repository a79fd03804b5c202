#include <gtest/gtest.h>

#include "bar/bar_manager.h"
#include "bar/bar_rules.h"
#include "bar/player_bar.h"

#include "param_name.h"
#include "scenario/bar_player.h"

namespace vt::testing {
namespace {

using json = nlohmann::json;

const char* const kCrops[] = {"Potato", "Tomato", "Salad", "Carrot", "Avocado", "PurpleOnion", "Burdock", "LotusRoot",
                              "Pumpkin", "Mushroom"};

// A save past the farm tutorial with `crops` unlocked; the bar's own tutorial
// is still to come when `barTutorial`.
void PastTheTutorial(BarPlayer& p, std::initializer_list<int> crops, bool barTutorial) {
    auto set = [&](const std::string& key, int v) { p.Ask({{"op", "store_set"}, {"key", key}, {"int", v}}); };
    set("KEY_TutorialIndex", 13);
    set("KEY_GameLevel", 5);
    set("KEY_IsTutorialBar", barTutorial ? 1 : 3);
    for (int crop : crops) set("KEY_Fruit_" + std::to_string(crop) + "_Unlocked", 1);
    p.Ask({{"op", "reload"}});
    p.PressPlay();
}

void EnterBar(BarPlayer& p) {
    ASSERT_TRUE(p.Ui("ButtonGoToBar.OnClick")["visible"].get<bool>());
    ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
    p.Step(2);
    ASSERT_EQ(p.Scene(), "Bar");
}

// Taps the row's ordered crop, then the other `crops` in the case, up to `most` items.
void PickThree(BarPlayer& p, std::initializer_list<int> crops, int most = 3) {
    const json bar = p.Bar();
    const int wanted = bar["SelectList"][bar["CookingIndex"].get<int>()].get<int>();
    ASSERT_TRUE(p.TapProduce(kCrops[wanted]));
    p.Step(10);
    int picked = 1;
    for (int crop : crops) {
        if (crop == wanted || picked >= most) continue;
        ASSERT_TRUE(p.TapProduce(kCrops[crop]));
        p.Step(10);
        ++picked;
    }
}

void CutUntilDone(BarPlayer& p) {
    for (int round = 0; round < 40 && p.View() == "cameraCuting"; ++round) p.DragOnBoard(60);
}

std::string CookerOf(int cookType) {
    return cookType == 1 ? "BoilManager" : cookType == 2 ? "PanManager" : "SteamManager";
}

json Cooker(BarPlayer& p, const std::string& name) { return p.Component(name, name); }

// Waits for the board to tip the pieces in and the cooker to switch on.
bool WaitForCooker(BarPlayer& p, const std::string& name) {
    for (int i = 0; i < 400; ++i) {
        if (Cooker(p, name)["active"].get<bool>()) return true;
        p.Step(5);
    }
    return false;
}

// Holds in bursts so the cursor stays in the hot zone until the dish is done;
// returns the shown cursor position the end was scored from.
double HoldToSuccess(BarPlayer& p, const std::string& name) {
    double shown = -192.0;
    bool held = false;
    for (int frame = 0; frame < 2000; ++frame) {
        const json c = Cooker(p, name);
        if (!c["active"].get<bool>()) return shown;
        shown = c["cursorXUpdate"].get<double>();
        const bool hold = c["cursorX"].get<double>() < 60.0;
        if (hold != held) p.Ask({{"op", "touch"}, {"phase", hold ? "down" : "up"}, {"x", 540}, {"y", 900}});
        held = hold;
        p.Step(1);
    }
    return shown;
}

int GaugePoints(double x) { return x > 170 ? 0 : x > 78 ? 3 : x > 25 ? 2 : 1; }

TEST(BarScenario, ThreeCropsPickCutAndCookARow) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    EnterBar(p);
    const json bar = p.Bar();
    ASSERT_EQ(bar["SelectList"].size(), 3u);
    EXPECT_TRUE(bar["NeedCheckFullScore"].get<bool>());
    EXPECT_EQ(p.View(), "cameraBasic");

    // The first tap offers the select-done button; the ordered crop scores.
    const int wanted = bar["SelectList"][0].get<int>();
    ASSERT_TRUE(p.TapProduce(kCrops[wanted]));
    p.Step(10);
    EXPECT_EQ(p.Scores()["countFruit"], 1);
    EXPECT_TRUE(p.Ui("BarManager.OnSelectDoneClicked")["visible"].get<bool>());
    // A tap on the item already on the board does nothing.
    p.Tap(p.BarObject(kCrops[wanted])["position"]);
    EXPECT_EQ(p.Scores()["countFruit"], 1);
    for (int crop = 0; crop < 3; ++crop)
        if (crop != wanted) {
            ASSERT_TRUE(p.TapProduce(kCrops[crop]));
            p.Step(10);
        }
    EXPECT_EQ(p.Scores()["SelectScore"], 1);
    p.Step(70);
    EXPECT_EQ(p.View(), "cameraCuting");
    EXPECT_EQ(p.Knife()["TargetCutting"], 380.0);

    // Dragging on the board cuts the produce into more and more pieces until
    // the bar fills and the step ends by itself with the full cutting points.
    p.DragOnBoard(120);
    const int early = p.Component("CuttingBoard", "CuttingBoard")["pieces"].get<int>();
    EXPECT_GT(early, 3);
    EXPECT_GT(p.Knife()["cuttingCount"].get<int>(), 0);
    CutUntilDone(p);
    EXPECT_NE(p.View(), "cameraCuting");
    EXPECT_EQ(p.Scores()["CuttingScore"], 3);

    // The board carries the pieces to the row's cooker, which switches on.
    const std::string cooker = CookerOf(bar["CookTypeList"][0].get<int>());
    ASSERT_TRUE(WaitForCooker(p, cooker));
    EXPECT_GT(Cooker(p, cooker)["pieces"].get<int>(), 3);
    EXPECT_TRUE(p.Ui(cooker + ".fillGroup")["visible"].get<bool>());

    // Bursts of holding keep the cursor in the hot zone: a success, scored by
    // the cursor's shown place.
    const double shown = HoldToSuccess(p, cooker);
    const json scores = p.Scores();
    const char* field = cooker == "BoilManager" ? "BoilScore" : cooker == "PanManager" ? "FryScore" : "SteamScore";
    EXPECT_EQ(scores[field].get<int>(), GaugePoints(shown));
    EXPECT_GT(scores[field].get<int>(), 0);

    // The pour fills the bowl and the next row's selection begins.
    for (int i = 0; i < 60 && p.Bar()["CookingIndex"].get<int>() == 0; ++i) p.Step(10);
    EXPECT_EQ(p.Bar()["CookingIndex"], 1);
    EXPECT_GT(p.Component("BowlManager", "BowlManager")["pieces"].get<int>(), 0);
    EXPECT_EQ(p.View(), "cameraBasic");
    EXPECT_FALSE(p.Scores()["isCutting"].get<bool>());
}

TEST(BarScenario, HoldingWithoutLettingGoBurnsTheDish) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1}, false);
    EnterBar(p);
    ASSERT_EQ(p.Bar()["SelectList"].size(), 2u);
    EXPECT_FALSE(p.Bar()["NeedCheckFullScore"].get<bool>());
    PickThree(p, {0, 1});
    // Two picked: the select-done button ends the selection early.
    ASSERT_TRUE(p.Click("BarManager.OnSelectDoneClicked"));
    p.Step(70);
    EXPECT_EQ(p.Knife()["TargetCutting"], 330.0);
    // A short cut, then the cut-done button once it shows: fewer points.
    p.DragOnBoard(2000, [&] { return p.Ui("BarManager.OnCuttingDoneClicked")["visible"].get<bool>(); });
    ASSERT_TRUE(p.Click("BarManager.OnCuttingDoneClicked"));
    const json bar = p.Bar();
    const std::string cooker = CookerOf(bar["CookTypeList"][0].get<int>());
    ASSERT_TRUE(WaitForCooker(p, cooker));
    const int cutting = p.Scores()["CuttingScore"].get<int>();
    EXPECT_GE(cutting, 1);
    EXPECT_LE(cutting, 2);
    // One long hold runs the cursor off the top: a failure, no points.
    p.Ask({{"op", "touch"}, {"phase", "down"}, {"x", 540}, {"y", 900}});
    for (int i = 0; i < 200 && Cooker(p, cooker)["active"].get<bool>(); ++i) p.Step(1);
    p.Ask({{"op", "touch"}, {"phase", "up"}, {"x", 540}, {"y", 900}});
    p.Step(1);
    EXPECT_FALSE(Cooker(p, cooker)["active"].get<bool>());
    const char* field = cooker == "BoilManager" ? "BoilScore" : cooker == "PanManager" ? "FryScore" : "SteamScore";
    EXPECT_EQ(p.Scores()[field], 0);
}

TEST(BarScenario, TheTutorialOrderIsSaladThenTomatoWithTheHandOnTheSalad) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {1, 2, 3}, true);
    EnterBar(p);
    const json bar = p.Bar();
    EXPECT_EQ(bar["SelectList"], json::array({2, 1}));
    EXPECT_FALSE(bar["NeedCheckFullScore"].get<bool>());
    EXPECT_TRUE(p.BarObject("BarManager.handSalad")["active"].get<bool>());
    EXPECT_FALSE(p.BarObject("BarManager.handTomato")["active"].get<bool>());
    // Picking the salad hides the hands.
    ASSERT_TRUE(p.TapProduce("Salad"));
    p.Step(5);
    EXPECT_FALSE(p.BarObject("BarManager.handSalad")["active"].get<bool>());
}

// Confirming the quit pop-up from any step leaves the bar clean.
void QuitAndCheck(BarPlayer& p, const std::string& from) {
    ASSERT_TRUE(p.Click("GameManager.OnButtonQuitBarClick"));
    EXPECT_TRUE(p.Bar()["quitPopup"].get<bool>());
    ASSERT_TRUE(p.Click("BarManager.OnButtonQuitBarClick"));
    p.Step(3);
    EXPECT_EQ(p.Scene(), from);
    const json s = p.Scores();
    for (const char* f : {"SelectScore", "CuttingScore", "FryScore", "BoilScore", "SteamScore"}) EXPECT_EQ(s[f], 0) << f;
    for (const char* part : {"BoilManager", "PanManager", "SteamManager"}) {
        EXPECT_EQ(Cooker(p, part)["pieces"], 0) << part;
        EXPECT_FALSE(Cooker(p, part)["active"].get<bool>()) << part;
    }
    EXPECT_EQ(p.Component("BowlManager", "BowlManager")["pieces"], 0);
    EXPECT_EQ(p.Component("CuttingBoard", "CuttingBoard")["pieces"], 0);
    // The button waits again: 29:59 a second after leaving.
    p.Step(60);
    EXPECT_EQ(p.Ui("ButtonGoToBar.timeText")["text"], "29:59");
    // While it waits, the button opens the early-entry pop-up instead.
    ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
    EXPECT_EQ(p.State()["popups"], json::array({"PopupViewAds"}));
    EXPECT_EQ(p.Scene(), from);
    ASSERT_TRUE(p.Click("PopupViewAds.OnButtonClosePopupClick"));
    EXPECT_EQ(p.State()["popups"], json::array());
}

enum class QuitAt { Selecting, Cutting, Cooking, Pouring };
void PrintTo(QuitAt at, std::ostream* os) {
    static const char* const kNames[] = {"Selecting", "Cutting", "Cooking", "Pouring"};
    *os << kNames[static_cast<int>(at)];
}

class BarQuit : public ::testing::TestWithParam<QuitAt> {};

TEST_P(BarQuit, ClearsTheVisitAndReturnsWhereItCameFrom) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    const bool fromStore = GetParam() == QuitAt::Cutting || GetParam() == QuitAt::Pouring;
    if (fromStore) {
        ASSERT_TRUE(p.Click("GameManager.OnButtonStoreClick"));
        p.Step(5);
        ASSERT_EQ(p.Scene(), "Store");
    }
    EnterBar(p);
    PickThree(p, {0, 1, 2}, GetParam() == QuitAt::Selecting ? 1 : 3);
    if (GetParam() != QuitAt::Selecting) {
        p.Step(70);
        p.DragOnBoard(90);
    }
    if (GetParam() == QuitAt::Cooking || GetParam() == QuitAt::Pouring) {
        CutUntilDone(p);
        const std::string cooker = CookerOf(p.Bar()["CookTypeList"][0].get<int>());
        ASSERT_TRUE(WaitForCooker(p, cooker));
        if (GetParam() == QuitAt::Pouring) {
            p.Hold(150);  // burnt: the pour starts
            p.Step(100);
            ASSERT_TRUE(Cooker(p, cooker)["pouring"].get<bool>());
        }
    }
    QuitAndCheck(p, fromStore ? "Store" : "Farm");
    // A pour cut short does not reach into the next visit.
    p.Step(300);
    EXPECT_EQ(p.Scene(), fromStore ? "Store" : "Farm");
    EXPECT_EQ(p.Component("BowlManager", "BowlManager")["pieces"], 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, BarQuit,
                         ::testing::Values(QuitAt::Selecting, QuitAt::Cutting, QuitAt::Cooking, QuitAt::Pouring),
                         PrintedParamName());

TEST(BarScenario, TheQuitPopupCanBeClosedToCookOn) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    EnterBar(p);
    ASSERT_TRUE(p.Click("GameManager.OnButtonQuitBarClick"));
    EXPECT_TRUE(p.Bar()["quitPopup"].get<bool>());
    ASSERT_TRUE(p.Click("BarManager.OnButtonClosePopupClick"));
    EXPECT_FALSE(p.Bar()["quitPopup"].get<bool>());
    EXPECT_EQ(p.Scene(), "Bar");
}

// A whole row played the same way twice, from the same seed, ends the same.
json PlayARow() {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    EnterBar(p);
    PickThree(p, {0, 1, 2});
    p.Step(70);
    CutUntilDone(p);
    const json bar = p.Bar();
    const std::string cooker = CookerOf(bar["CookTypeList"][0].get<int>());
    WaitForCooker(p, cooker);
    HoldToSuccess(p, cooker);
    for (int i = 0; i < 60 && p.Bar()["CookingIndex"].get<int>() == 0; ++i) p.Step(10);
    json pieces = json::array();
    for (const char* crop : {"Potato", "Tomato", "Salad"}) {
        const json found = p.Ask({{"op", "find"}, {"name", crop}});
        for (const json& o : found["objects"])
            if (o["tag"] == "FruitPrepareCut") pieces.push_back(o["position"]);
    }
    return {{"bar", p.Bar()}, {"scores", p.Scores()}, {"pieces", pieces}};
}

TEST(BarScenario, AReplayedRowEndsInTheSameState) {
    const json first = PlayARow();
    const json second = PlayARow();
    EXPECT_GT(first["pieces"].size(), 3u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace vt::testing

namespace vt::testing {
namespace {

struct ScreenCase {
    int width, height;
};
// The screens players have.
const ScreenCase kScreens[] = {{540, 960}, {1080, 2340}, {1536, 2048}};
GameOptions OnScreen(const ScreenCase& screen) {
    GameOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    return options;
}
void PrintTo(const ScreenCase& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class BarCase : public ::testing::TestWithParam<ScreenCase> {};

// With every crop unlocked the case has three pages; the arrows and a swipe
// page it, and produce on a later page is picked where it is shown.
TEST_P(BarCase, PagesByArrowsAndSwipeAndPicksFromTheShownPage) {
    headless::HeadlessDriver driver(OnScreen(GetParam()));
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false);
    EnterBar(p);
    auto page = [&] { return p.Component("CaseManager", "CaseManager")["caseIndex"].get<int>(); };
    EXPECT_EQ(p.Component("CaseManager", "CaseManager")["totalPage"], 3);
    EXPECT_FALSE(p.Ui("CaseManager.OnLeftArrowClick")["visible"].get<bool>());
    ASSERT_TRUE(p.Click("CaseManager.OnRightArrowClick"));
    p.Step(20);
    EXPECT_EQ(page(), 1);
    EXPECT_TRUE(p.Ui("CaseManager.OnLeftArrowClick")["visible"].get<bool>());
    // Page 1 holds avocado to lotus root: the avocado is tapped where it shows.
    ASSERT_TRUE(p.TapProduce("Avocado"));
    p.Step(10);
    EXPECT_EQ(p.Scores()["countFruit"], 1);

    // A swipe to the left across the case turns to the last page, and its
    // release picks nothing.
    const json caseAt = p.BarObject("CaseManager.dragArea")["position"];
    const json from = p.Screen(json::array({caseAt[0].get<double>() + 1.5, caseAt[1], caseAt[2]}));
    const json to = p.Screen(json::array({caseAt[0].get<double>() - 1.5, caseAt[1], caseAt[2]}));
    p.Ask({{"op", "touch"}, {"phase", "down"}, {"x", from["x"]}, {"y", from["y"]}});
    p.Step(1);
    for (int i = 1; i <= 10; ++i) {
        const double t = i / 10.0;
        p.Ask({{"op", "touch"}, {"phase", "move"}, {"x", from["x"].get<double>() + (to["x"].get<double>() - from["x"].get<double>()) * t},
               {"y", from["y"]}});
        p.Step(1);
    }
    p.Ask({{"op", "touch"}, {"phase", "up"}, {"x", to["x"]}, {"y", to["y"]}});
    p.Step(20);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(p.Scores()["countFruit"], 1);
    EXPECT_FALSE(p.Ui("CaseManager.OnRightArrowClick")["visible"].get<bool>());
    // Half a second after a swipe, taps pick again.
    p.Step(15);
    ASSERT_TRUE(p.TapProduce("Mushroom"));
    p.Step(10);
    EXPECT_EQ(p.Scores()["countFruit"], 2);
}

INSTANTIATE_TEST_SUITE_P(Screens, BarCase,
                         ::testing::ValuesIn(kScreens), PrintedParamName());

}  // namespace
}  // namespace vt::testing

namespace vt::testing {
namespace {

// The row's cut ends once: a second finish in the same frame (the button and
// a full bar together) scores nothing more and starts no second journey.
TEST(BarRowHandOver, ASecondFinishInOneFrameScoresNothing) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    EnterBar(p);
    PickThree(p, {0, 1, 2});
    p.Step(70);
    p.DragOnBoard(2000, [&] { return p.Ui("BarManager.OnCuttingDoneClicked")["visible"].get<bool>(); });
    const float fill = p.Knife()["lastFillAmount"].get<float>();
    BarManager::Instance()->OnCuttingDoneClicked();
    BarManager::Instance()->OnCuttingDoneClicked();
    BarManager::Instance()->StartCookingStep();
    p.Step(2);
    EXPECT_EQ(p.Scores()["CuttingScore"], bar::CuttingPoints(fill));
    EXPECT_EQ(PlayerBar::Instance()->RunningSequenceCount(), 1u);
}

// The old way back to the store loaded a scene that does not exist; it now
// leaves the bar the way every visit ends.
TEST(BarRowHandOver, BackToStoreLeavesTheBarForThePreviousScene) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2}, false);
    EnterBar(p);
    PlayerBar::Instance()->OnButtonBackToStoreClicked();
    p.Step(2);
    EXPECT_EQ(p.Scene(), "Farm");
    EXPECT_EQ(p.Ui("ButtonGoToBar.timeText")["text"], "30:00");
}

}  // namespace
}  // namespace vt::testing

namespace vt::testing {
namespace {

// The bar tutorial's order played through: salad, then tomato, each picked,
// cut and cooked, until the dressing step takes over.
TEST(BarTutorial, BothRowsCookedLeadToTheDressing) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {1, 2}, true);
    EnterBar(p);
    for (int row = 0; row < 2; ++row) {
        ASSERT_EQ(p.Bar()["CookingIndex"], row);
        EXPECT_EQ(p.View(), "cameraBasic");
        // The arrow of the row being cooked.
        EXPECT_TRUE(p.Ui("BarManager.ArrowIndicator_" + std::to_string(row))["visible"].get<bool>());
        PickThree(p, {1, 2});  // the row's crop and the other one
        if (p.Scores()["countFruit"].get<int>() < 3) ASSERT_TRUE(p.Click("BarManager.OnSelectDoneClicked"));
        p.Step(70);
        CutUntilDone(p);
        const std::string cooker = CookerOf(p.Bar()["CookTypeList"][row].get<int>());
        ASSERT_TRUE(WaitForCooker(p, cooker));
        HoldToSuccess(p, cooker);
        for (int i = 0; i < 80 && p.Bar()["CookingIndex"].get<int>() == row && p.Value("KEY_IsTutorialBar") == 1; ++i)
            p.Step(10);
    }
    // Dressing: the tutorial moves on, the flavour row is the one in progress,
    // and the bowl-done button follows a second later.
    EXPECT_EQ(p.Value("KEY_IsTutorialBar"), 2);
    EXPECT_TRUE(p.Ui("BarManager.ArrowIndicator_3")["visible"].get<bool>());
    EXPECT_EQ(p.Component("RecipeItem_0", "RecipeItem")["state"], "done");
    EXPECT_EQ(p.Component("RecipeItem_1", "RecipeItem")["state"], "done");
    EXPECT_EQ(p.Component("RecipeItem_3", "RecipeItem")["state"], "cooking");
    p.Step(70);
    EXPECT_TRUE(p.Ui("BarManager.OnBowlDoneClicked")["visible"].get<bool>());
    EXPECT_GT(p.Component("BowlManager", "BowlManager")["pieces"].get<int>(), 3);
}

}  // namespace
}  // namespace vt::testing

namespace vt::testing {
namespace {

// Cooks every row of the order: picks, cuts, and holds each cooker to a
// success, or when `burn` holds on until it fails. Ends at the dressing step.
void CookEveryRow(BarPlayer& p, std::initializer_list<int> crops, bool burn) {
    const int rows = static_cast<int>(p.Bar()["SelectList"].size());
    for (int row = 0; row < rows; ++row) {
        ASSERT_EQ(p.Bar()["CookingIndex"], row);
        PickThree(p, crops);
        if (p.Scores()["countFruit"].get<int>() < 3) ASSERT_TRUE(p.Click("BarManager.OnSelectDoneClicked"));
        p.Step(70);
        CutUntilDone(p);
        const std::string cooker = CookerOf(p.Bar()["CookTypeList"][row].get<int>());
        ASSERT_TRUE(WaitForCooker(p, cooker));
        if (burn) {
            p.Ask({{"op", "touch"}, {"phase", "down"}, {"x", 540}, {"y", 900}});
            for (int i = 0; i < 300 && Cooker(p, cooker)["active"].get<bool>(); ++i) p.Step(1);
            p.Ask({{"op", "touch"}, {"phase", "up"}, {"x", 540}, {"y", 900}});
            p.Step(1);
        } else {
            HoldToSuccess(p, cooker);
        }
        for (int i = 0; i < 80 && p.Bar()["CookingIndex"].get<int>() == row; ++i) p.Step(10);
    }
    for (int i = 0; i < 30 && !p.Ui("BarManager.OnBowlDoneClicked")["visible"].get<bool>(); ++i) p.Step(10);
    ASSERT_TRUE(p.Ui("BarManager.OnBowlDoneClicked")["visible"].get<bool>());
}

json Bottle(BarPlayer& p, int number) { return p.Component("B" + std::to_string(number), "DecoreBottle"); }

// Taps bottle `number` (1 to 6) to take it up, then strokes over the dish;
// `midPour`, if given, gets the bottle as it stands halfway through.
void PourBottle(BarPlayer& p, int number, int frames = 50, json* midPour = nullptr) {
    json at = p.BarObject("B" + std::to_string(number))["position"];
    at[1] = at[1].get<double>() + 0.45;
    p.Tap(at);
    p.Step(30);
    json dish = p.BarObject("BowlManager")["position"];
    dish[1] = 1.2;
    const json c = p.Screen(dish);
    const double cx = c["x"].get<double>(), cy = c["y"].get<double>();
    p.Ask({{"op", "touch"}, {"phase", "down"}, {"x", cx}, {"y", cy}});
    p.Step(1);
    for (int i = 0; i < frames; ++i) {
        const double a = i * 0.2;
        p.Ask({{"op", "touch"}, {"phase", "move"}, {"x", cx + 90.0 * std::cos(a)}, {"y", cy + 60.0 * std::sin(a)}});
        p.Step(1);
        if (midPour != nullptr && i == frames / 2) *midPour = Bottle(p, number);
    }
    p.Ask({{"op", "touch"}, {"phase", "up"}, {"x", cx}, {"y", cy}});
    p.Step(1);
}

struct Paid {
    json scores, review;
    int coinsBefore = 0, coinsAfter = 0;
    std::string sceneAfter;
};

// Serves the dish, waits for the review and its coins, and collects.
Paid ServeAndCollect(BarPlayer& p) {
    Paid paid;
    paid.scores = p.Scores();
    EXPECT_TRUE(p.Click("BarManager.OnBowlDoneClicked"));
    p.Step(2);
    EXPECT_TRUE(p.Scores()["isEndBar"].get<bool>());
    EXPECT_FALSE(p.Ui("BarManager.RecipeGroup")["visible"].get<bool>());
    // Three bites inside the four seconds before the judge speaks.
    p.Step(60 * 4 - 10);
    EXPECT_EQ(p.Component("BowlManager", "BowlManager")["bites"], 3);
    EXPECT_EQ(p.Component("BowlManager", "BowlManager")["pieces"], 0);
    EXPECT_FALSE(p.Ui("FoodReview")["visible"].get<bool>());
    p.Step(20);
    EXPECT_TRUE(p.Ui("FoodReview")["visible"].get<bool>());
    EXPECT_FALSE(p.Ui("FoodReview.coinGroup")["visible"].get<bool>());
    p.Step(100);
    EXPECT_TRUE(p.Ui("FoodReview.coinGroup")["visible"].get<bool>());
    paid.review = p.Component("BarManager", "FoodReview");
    paid.coinsBefore = p.Value("KEY_COIN_AMOUNT");
    EXPECT_TRUE(p.Click("FoodReview.OnButtonGetClicked"));
    p.Step(5);
    paid.coinsAfter = p.Value("KEY_COIN_AMOUNT");
    paid.sceneAfter = p.Scene();
    return paid;
}

int Formula(const json& s, const json& bar, int level) {
    std::vector<int> cook = bar["CookTypeList"].get<std::vector<int>>();
    const bar::Review r = bar::JudgeDish({s["SelectScore"].get<int>(), s["CuttingScore"].get<int>(), s["FryScore"].get<int>(),
                                          s["BoilScore"].get<int>(), s["SteamScore"].get<int>(), s["DecorScore"].get<int>()},
                                         cook, bar["NeedCheckFullScore"].get<bool>());
    return bar::DishCoins(r.total, r.grade, level);
}

// From the bar button to the coins: three rows, the asked-for dressing and a
// wrong one poured, served, eaten, judged and paid, back on the farm.
TEST(BarServing, AWholeDishOfThreeRowsIsPaidByTheFormula) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1, 2, 3}, false);
    const std::string from = p.Scene();
    EnterBar(p);
    ASSERT_EQ(p.Bar()["SelectList"].size(), 3u);
    CookEveryRow(p, {0, 1, 2, 3}, false);
    const json bar = p.Bar();
    const int right = bar["DecorIdx"].get<int>() + 1;
    const int wrong = right == 6 ? 5 : 6;
    json midPour;
    PourBottle(p, wrong, 50, &midPour);
    // The stream runs while the bottle pours and stops with it.
    EXPECT_TRUE(midPour["pouring"].get<bool>());
    EXPECT_GT(midPour["stream"].get<int>(), 0);
    EXPECT_EQ(Bottle(p, wrong)["stream"], 0);
    EXPECT_EQ(p.Scores()["DecorScore"], 1);
    EXPECT_EQ(p.Component("RecipeItem_3", "RecipeItem")["state"], "cooking");
    PourBottle(p, right);
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
    EXPECT_EQ(p.Component("RecipeItem_3", "RecipeItem")["state"], "done");
    // Pouring the same bottle again adds nothing.
    PourBottle(p, wrong, 20);
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
    EXPECT_GT(p.Component("DecorManager", "DecorManager")["drops"].get<int>(), 10);
    EXPECT_FALSE(Bottle(p, wrong)["pouring"].get<bool>());

    const Paid paid = ServeAndCollect(p);
    EXPECT_EQ(paid.review["coinGet"], Formula(paid.scores, bar, 5));
    EXPECT_EQ(paid.coinsAfter - paid.coinsBefore, paid.review["coinGet"].get<int>());
    EXPECT_GT(paid.review["coinGet"].get<int>(), 0);
    EXPECT_EQ(paid.sceneAfter, from);
    // The next visit starts clean: scores cleared, bottles unused.
    const json scores = p.Scores();
    for (const char* f : {"SelectScore", "CuttingScore", "FryScore", "BoilScore", "SteamScore", "DecorScore"}) EXPECT_EQ(scores[f], 0) << f;
    for (int b = 1; b <= 6; ++b) EXPECT_FALSE(Bottle(p, b)["isUsing"].get<bool>()) << b;
}

// The bar tutorial's two-row dish, with the hand over the asked-for bottle;
// taking it up ends the bar tutorial.
TEST(BarServing, TheTutorialDishEndsTheBarTutorialAndPays) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {1, 2}, true);
    EnterBar(p);
    CookEveryRow(p, {1, 2}, false);
    const json bar = p.Bar();
    const int right = bar["DecorIdx"].get<int>() + 1;
    EXPECT_TRUE(p.BarObject("B" + std::to_string(right) + ".handTut")["active"].get<bool>());
    PourBottle(p, right);
    EXPECT_EQ(p.Value("KEY_IsTutorialBar"), 3);
    EXPECT_FALSE(p.BarObject("B" + std::to_string(right) + ".handTut")["active"].get<bool>());
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
    const Paid paid = ServeAndCollect(p);
    EXPECT_EQ(paid.review["coinGet"], Formula(paid.scores, bar, 5));
    EXPECT_EQ(paid.coinsAfter - paid.coinsBefore, paid.review["coinGet"].get<int>());
}

// The bar tutorial's dressing: the asked-for bottle's body glows while the
// hand points at it, no other bottle does, and taking it up ends the
// tutorial and fades the glow out to nothing.
TEST(BarTutorial, TheAskedForBottleGlowsWhileAskedAndStopsOnceTaken) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {1, 2}, true);
    EnterBar(p);
    auto glow = [&](int bottle) {
        const json model = p.BarObject("B" + std::to_string(bottle) + ".model");
        return model["components"].contains("GlowObject") ? model["components"]["GlowObject"] : json();
    };
    for (int b = 1; b <= 6; ++b) EXPECT_TRUE(glow(b).is_null()) << "nothing glows before the dressing: " << b;
    CookEveryRow(p, {1, 2}, false);
    const int right = p.Bar()["DecorIdx"].get<int>() + 1;
    p.Step(30);
    ASSERT_EQ(p.Value("KEY_IsTutorialBar"), 2);
    ASSERT_FALSE(glow(right).is_null());
    EXPECT_TRUE(glow(right)["glowing"].get<bool>());
    EXPECT_GT(glow(right)["currentColor"][0].get<double>(), 0.9);
    for (int b = 1; b <= 6; ++b)
        if (b != right) EXPECT_TRUE(glow(b).is_null()) << b;

    PourBottle(p, right);
    EXPECT_EQ(p.Value("KEY_IsTutorialBar"), 3);
    EXPECT_FALSE(glow(right)["glowing"].get<bool>());
    EXPECT_EQ(glow(right)["currentColor"], json::array({0.0, 0.0, 0.0}));
    EXPECT_EQ(glow(right)["currentAlpha"], 1.0);
}

// Both cookers burnt: each failure costs five points, the judge frowns at
// both, and the dish still pays.
TEST(BarServing, ADishWithBothCookersFailedIsPaidLess) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1}, false);
    EnterBar(p);
    ASSERT_EQ(p.Bar()["SelectList"].size(), 2u);
    CookEveryRow(p, {0, 1}, true);
    EXPECT_TRUE(p.BarObject("BowlManager.failedEffect")["active"].get<bool>());
    const json bar = p.Bar();
    const Paid paid = ServeAndCollect(p);
    for (int type : bar["CookTypeList"].get<std::vector<int>>()) {
        const char* field = type == 1 ? "BoilScore" : type == 2 ? "FryScore" : "SteamScore";
        EXPECT_EQ(paid.scores[field], 0) << field;
    }
    EXPECT_EQ(paid.review["coinGet"], Formula(paid.scores, bar, 5));
    EXPECT_LE(paid.review["result"].get<int>(), 1);
    EXPECT_EQ(paid.coinsAfter - paid.coinsBefore, paid.review["coinGet"].get<int>());
}

// A whole two-row dish played the same way twice, from the same seed, ends
// the same: the drops on the dish, the review, the coins and the scene.
json PlayADish() {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1}, false);
    EnterBar(p);
    CookEveryRow(p, {0, 1}, false);
    PourBottle(p, 4);
    PourBottle(p, p.Bar()["DecorIdx"].get<int>() + 1);
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
    json drops = json::array();
    for (int b = 0; b < 6; ++b) {
        const json found = p.Ask({{"op", "find"}, {"name", "DecorDrop_" + std::to_string(b)}});
        for (const json& o : found["objects"]) drops.push_back(o["position"]);
    }
    const Paid paid = ServeAndCollect(p);
    return {{"drops", drops}, {"review", paid.review}, {"coins", paid.coinsAfter}, {"scene", paid.sceneAfter}};
}

TEST(BarServing, AReplayedDishEndsInTheSameState) {
    const json first = PlayADish();
    const json second = PlayADish();
    EXPECT_GT(first["drops"].size(), 10u);
    EXPECT_EQ(first, second);
}

// Quitting after pouring leaves no bottle marked used: on the next visit the
// asked-for dressing scores in full again.
TEST(BarServing, AQuitAfterPouringLeavesAFreshSetForTheNextVisit) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1}, false);
    EnterBar(p);
    CookEveryRow(p, {0, 1}, false);
    for (int b = 1; b <= 3; ++b) PourBottle(p, b, 20);
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
    ASSERT_TRUE(p.Click("GameManager.OnButtonQuitBarClick"));
    p.Step(2);
    ASSERT_TRUE(p.Click("BarManager.OnButtonQuitBarClick"));
    p.Step(5);
    ASSERT_NE(p.Scene(), "Bar");
    EXPECT_EQ(p.Component("DecorManager", "DecorManager")["drops"], 0);
    // Straight back in through the early-entry ad.
    p.Step(60);
    ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
    ASSERT_TRUE(p.Click("PopupViewAds.OnButtonViewAds"));
    for (const char* a : {"reward", "close"}) p.Ask({{"op", "ad"}, {"action", a}});
    p.Step(2);
    ASSERT_EQ(p.Scene(), "Bar");
    CookEveryRow(p, {0, 1}, false);
    const int right = p.Bar()["DecorIdx"].get<int>() + 1;
    for (int b = 1; b <= 6; ++b) EXPECT_FALSE(Bottle(p, b)["isUsing"].get<bool>()) << b;
    PourBottle(p, right);
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
}

}  // namespace
}  // namespace vt::testing

namespace vt::testing {
namespace {

class BarServingScreen : public ::testing::TestWithParam<ScreenCase> {};

// On every screen each bottle can be taken up where it is shown (taking the
// next sends the last one back), the right one pours in full, and the review
// pays out through its button.
TEST_P(BarServingScreen, EveryBottleIsInReachAndTheDishPays) {
    headless::HeadlessDriver driver(OnScreen(GetParam()));
    BarPlayer p(driver);
    PastTheTutorial(p, {0, 1}, false);
    EnterBar(p);
    CookEveryRow(p, {0, 1}, false);
    for (int b = 1; b <= 6; ++b) {
        json at = p.BarObject("B" + std::to_string(b))["position"];
        at[1] = at[1].get<double>() + 0.45;
        p.Tap(at);
        p.Step(30);
        EXPECT_EQ(p.Component("DecorManager", "DecorManager")["selected"], "B" + std::to_string(b));
        if (b > 1) {
            // The one put back is home again.
            const json back = p.BarObject("B" + std::to_string(b - 1))["position"];
            EXPECT_GT(back[2].get<double>(), p.BarObject("BowlManager")["position"][2].get<double>() + 1.0) << b - 1;
        }
    }
    EXPECT_EQ(p.Scores()["DecorScore"], 0);  // taking up is not pouring
    PourBottle(p, p.Bar()["DecorIdx"].get<int>() + 1);
    EXPECT_EQ(p.Scores()["DecorScore"], 6);
    const json bar = p.Bar();
    const Paid paid = ServeAndCollect(p);
    EXPECT_EQ(paid.coinsAfter - paid.coinsBefore, Formula(paid.scores, bar, 5));
    EXPECT_NE(paid.sceneAfter, "Bar");
}

INSTANTIATE_TEST_SUITE_P(Screens, BarServingScreen,
                         ::testing::ValuesIn(kScreens), PrintedParamName());

// A new game has never waited at the bar: the wait counts from the earliest
// instant, which once overflowed the clock's ticks when the button was read.
TEST(BarButtonWait, ANewGameHasNoWaitLeft) {
    headless::HeadlessDriver driver(GameOptions{});
    BarPlayer p(driver);
    p.PressPlay();
    const json button = p.Ask({{"op", "find"}, {"name", "ButtonGoToBar.OnClick"}})["objects"][0];
    EXPECT_LE(button["components"]["ButtonGoToBar"]["remaining"].get<std::int64_t>(), 0);
}

}  // namespace
}  // namespace vt::testing
