// Every widget a player sees stays on the screen, on the phones and tablets
// players have, in the states they reach: the title, the farm after Play, and
// each pop-up open. The head-up display and the pop-ups also keep clear of the
// notch and the home indicator. The check reads only the `ui` op's list, so a
// tool outside the process can run the same one.
//
// Reached the player's way: the title, Play, the settings gear, the barn
// panel and the produce buyer (walking onto their spots), the bar and its
// quit confirmation, and the early-entry offer of the bar button, from saves
// prepared through store_set. The stall
// information, level-up and out-of-vegetables pop-ups need a bought stall
// and an emptied store stock; the save is prepared through store_set and the
// pop-up is then opened by the game's own call for it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "core/game_manager.h"
#include "events/gift_box_manager.h"
#include "farm_scenario.h"
#include "headless/headless_driver.h"
#include "presentation/edge_marker.h"
#include "presentation/screen_fit.h"
#include "store/store_manager.h"

namespace vt {
namespace {
using nlohmann::json;

struct ScreenSize {
    int width;
    int height;
    const char* deviceModel;
    const char* language = "zh";
};

// Japanese and English texts run to other lengths than the Chinese ones.
const ScreenSize kScreens[] = {
    {540, 960, "Desktop"},         {640, 960, "Desktop"},   {1080, 1920, "Desktop"},
    {1080, 2340, "Desktop"},       {1125, 2436, "Desktop"}, {1536, 2048, "iPad8,1"},
    {1080, 2340, "Desktop", "ja"}, {540, 960, "Desktop", "en"},
};

using Player = testing::FarmPlayer;

void Preset(Player& p, std::initializer_list<std::pair<const char*, int>> values) {
    for (const auto& [key, value] : values) p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
    p.Ask({{"op", "reload"}});
}


// The pop-up is open and has finished appearing; the last frames let tweens end.
void WaitForPopup(Player& p, const std::string& name, int frames = 150) {
    ASSERT_TRUE(p.StepUntil([&] { return p.PopupOpen(name); }, frames)) << name;
    p.Step(30);
}

// Walks onto a spot and waits there for its pop-up; the pop-up may open, and
// freeze the farmer, on the way in.
void WalkOnto(Player& p, const std::string& spot, double tolerance, const std::string& popup) {
    const json at = p.PositionOf(spot);
    p.WalkTo(at[0].get<double>(), at[2].get<double>(), tolerance, 100, [&] { return p.PopupOpen(popup); });
}

// In the store with the first stall bought and stock on the store-stock
// board; the tutorial is over.
void IntoTheStore(Player& p) {
    Preset(p, {{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 2}, {"KEY_StoreUnlockedId", 1},
               {"KEY_SaladCuaHang", 40}, {"KEY_TomatoCuaHang", 40}});
    p.PressPlay();
    ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
    p.Step(10);
    ASSERT_EQ(p.State()["scene"], "Store");
}

// The first bar visit of the tutorial, from the store.
void IntoTheBar(Player& p) {
    Preset(p, {{"KEY_TutorialIndex", 12}, {"KEY_IsBarTutorial", 1}, {"KEY_GameLevel", 3},
               {"KEY_Fruit_1_Unlocked", 1}, {"KEY_Fruit_2_Unlocked", 1}});
    p.PressPlay();
    ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
    p.Step(30);
    ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
    p.Step(30);
    ASSERT_EQ(p.State()["scene"], "Bar");
}

struct PlayerState {
    const char* name;
    // The pop-up that must be open, or empty.
    const char* popup;
    std::function<void(Player&)> reach;
};

const PlayerState kStates[] = {
    {"Title", "", [](Player& p) { p.Step(30); }},
    {"FarmAfterPlay", "", [](Player& p) { p.PressPlay(); }},
    {"Settings", "TitleManager.settingPanel",
     [](Player& p) {
         p.Step(2);
         ASSERT_TRUE(p.Click("TitleButtonSetting.OnClick"));
         WaitForPopup(p, "TitleManager.settingPanel");
     }},
    {"BarnUpgradePanel", "StoreOfFarm.upgradeStoreUI",
     [](Player& p) {
         Preset(p, {{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 2}});
         p.PressPlay();
         WalkOnto(p, "GameManager.barnUpgradeTrigger", 0.5, "StoreOfFarm.upgradeStoreUI");
         WaitForPopup(p, "StoreOfFarm.upgradeStoreUI");
     }},
    {"ProduceBuyer", "VendorManager.popupUI",
     [](Player& p) {
         // A barn of level 9 holds the 500 that make the buyer come.
         Preset(p, {{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 3},
                    {"KEY_StoreOfFarmLevel", 9}, {"KEY_SaladKho", 500}, {"KEY_TomatoKho", 400}});
         p.PressPlay();
         WalkOnto(p, "VendorManager.vendorPoint", 0.8, "VendorManager.popupUI");
         WaitForPopup(p, "VendorManager.popupUI");
     }},
    {"EarlyBarEntry", "PopupViewAds",
     [](Player& p) {
         // The bar opens with two crops; before its wait is over the button offers an ad.
         Preset(p, {{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 3},
                    {"KEY_Fruit_1_Unlocked", 1}, {"KEY_Fruit_2_Unlocked", 1}});
         p.PressPlay();
         ASSERT_TRUE(p.Click("ButtonGoToBar.OnClick"));
         WaitForPopup(p, "PopupViewAds");
     }},
    {"Bar", "", [](Player& p) { IntoTheBar(p); }},
    {"BarQuitConfirmation", "BarManager.quitBarPopup",
     [](Player& p) {
         IntoTheBar(p);
         ASSERT_TRUE(p.Click("GameManager.OnButtonQuitBarClick"));
         WaitForPopup(p, "BarManager.quitBarPopup");
     }},
    {"LevelUp", "LevelUpManager",
     [](Player& p) {
         IntoTheStore(p);
         GameManager::Instance()->ShowLevelUpPopUp();
         WaitForPopup(p, "LevelUpManager", 150);
         p.Step(120);  // the collect button comes after 2 s
     }},
    {"LevelUpAtTheLastLevel", "LevelUpManager",
     [](Player& p) {
         IntoTheStore(p);
         p.Ask({{"op", "store_set"}, {"key", "KEY_GameLevel"}, {"int", 13}});
         GameManager::Instance()->ShowLevelUpPopUp();
         WaitForPopup(p, "LevelUpManager");
     }},
    {"StallInformation", "StoreManager.upgradePopup",
     [](Player& p) {
         IntoTheStore(p);
         CurrentScene().FindObjectOfType<StoreManager>()->ShowStoreInfo(1, 1, 1);
         WaitForPopup(p, "StoreManager.upgradePopup");
     }},
    {"OutOfVegetables", "StoreManager.popupOutOfVegetable",
     [](Player& p) {
         IntoTheStore(p);
         CurrentScene().FindObjectOfType<StoreManager>()->ShowPopupOutOfVegetable();
         WaitForPopup(p, "StoreManager.popupOutOfVegetable");
     }},
    {"GiftOffer", "GiftBoxManager.giftPopupUI",
     [](Player& p) {
         IntoTheStore(p);
         CurrentScene().FindObjectOfType<GiftBoxManager>()->OpenPopup();
         WaitForPopup(p, "GiftBoxManager.giftPopupUI");
     }},
    {"OfferCountdown", "",
     [](Player& p) {
         IntoTheStore(p);
         p.Step(90);  // the rewarded ad has loaded
         CurrentScene().FindObjectOfType<GiftBoxManager>()->OpenPopup();
         WaitForPopup(p, "GiftBoxManager.giftPopupUI");
         ASSERT_TRUE(p.Click("GiftBoxManager.OnButtonOKClicked"));
         p.Ask({{"op", "ad"}, {"action", "reward"}});
         p.Ask({{"op", "ad"}, {"action", "close"}});
         p.Step(60);
         ASSERT_EQ(p.Ui("GiftBoxManager.timeText")["visible"], true);
     }},
    {"OfflineReward", "OfflineRewardManager.content",
     [](Player& p) {
         Preset(p, {{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 5}});
         p.PressPlay();
         p.Step(120);
         p.Ask({{"op", "app"}, {"event", "pause"}});
         p.Ask({{"op", "clock"}, {"advance", 600}});
         p.Ask({{"op", "app"}, {"event", "resume"}});
         WaitForPopup(p, "OfflineRewardManager.content");
     }},
};

struct PixelRect {
    double left, bottom, right, top;
    static PixelRect Of(const json& r) {
        const double x = r["x"].get<double>(), y = r["y"].get<double>();
        return {x, y, x + r["width"].get<double>(), y + r["height"].get<double>()};
    }
    bool Inside(const PixelRect& o, double slack = 0.5) const {
        return left >= o.left - slack && bottom >= o.bottom - slack && right <= o.right + slack && top <= o.top + slack;
    }
    bool Covers(const PixelRect& o) const { return o.Inside(*this); }
};

std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << "[" << r.left << ", " << r.bottom << " .. " << r.right << ", " << r.top << "]";
}

// Widgets that stick out of the safe area, from a `ui` answer without a name.
// Panels and grids only group widgets and draw nothing; a backdrop that covers
// the whole screen (a pop-up's veil) may fill it, notch and all.
std::vector<std::string> OutOfSafeArea(const json& ui) {
    const PixelRect screen = PixelRect::Of(ui["screen"]);
    const PixelRect safe = PixelRect::Of(ui["safeArea"]);
    std::vector<std::string> out;
    for (const json& w : ui["widgets"]) {
        if (w["kind"] == "panel" || w["kind"] == "grid") continue;
        const PixelRect r = PixelRect::Of(w["rect"]);
        if (r.Covers(screen)) continue;
        if (!r.Inside(safe)) {
            std::ostringstream s;
            s << w["name"].get<std::string>() << " " << r << (r.Inside(screen) ? " (under the notch or indicator)" : "");
            out.push_back(s.str());
        }
    }
    return out;
}

bool Overlap(const PixelRect& a, const PixelRect& b, double slack = 0.5) {
    return a.left < b.right - slack && b.left < a.right - slack && a.bottom < b.top - slack && b.bottom < a.top - slack;
}

// The drawn widgets outside every pop-up that lie under `name`'s rectangle,
// from a `ui` answer without a name.
std::vector<std::string> CoveredBy(const json& ui, const std::string& name) {
    const PixelRect screen = PixelRect::Of(ui["screen"]);
    const json* cover = nullptr;
    for (const json& w : ui["widgets"])
        if (w["name"] == name) cover = &w;
    if (cover == nullptr) return {};
    const PixelRect c = PixelRect::Of((*cover)["rect"]);
    std::vector<std::string> out;
    for (const json& w : ui["widgets"]) {
        if (&w == cover || w["kind"] == "panel" || w["kind"] == "grid" || !w["popup"].is_null()) continue;
        const std::string n = w["name"].get<std::string>();
        if (n.starts_with(name + ".")) continue;  // its own parts
        if (name == "BotBanner.bar" && n.starts_with("AdOverlay.banner")) continue;  // the banner in its place
        const PixelRect r = PixelRect::Of(w["rect"]);
        if (r.Covers(screen)) continue;
        if (Overlap(r, c)) {
            std::ostringstream s;
            s << n << " " << r << " under " << name << " " << c;
            out.push_back(s.str());
        }
    }
    return out;
}

// How many settings gears are drawn.
int Gears(const json& ui) {
    int n = 0;
    for (const json& w : ui["widgets"])
        if (w["kind"] == "button" && (w["name"] == "TitleButtonSetting.OnClick" || w["name"] == "GameManager.SettingButton"))
            ++n;
    return n;
}

void PrintTo(const ScreenSize& s, std::ostream* os) {
    *os << s.width << "x" << s.height << " " << s.deviceModel << " " << s.language;
}
void PrintTo(const PlayerState& s, std::ostream* os) { *os << s.name; }

GameOptions OptionsFor(const ScreenSize& screen) {
    GameOptions options;
    options.screenWidth = screen.width;
    options.screenHeight = screen.height;
    options.deviceModel = screen.deviceModel;
    options.language = screen.language;
    return options;
}

std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ScreenFitScenario : public ::testing::TestWithParam<std::tuple<ScreenSize, PlayerState>> {};

TEST_P(ScreenFitScenario, EveryVisibleWidgetStaysInsideTheSafeArea) {
    const auto& [screen, state] = GetParam();
    headless::HeadlessDriver driver(OptionsFor(screen));
    Player p(driver);
    state.reach(p);
    if (HasFatalFailure()) return;
    if (*state.popup != '\0') ASSERT_TRUE(p.PopupOpen(state.popup));
    const json ui = p.Ask({{"op", "ui"}});
    ASSERT_TRUE(ui["ok"].get<bool>());
    ASSERT_FALSE(ui["widgets"].empty());
    const PixelRect shown = PixelRect::Of(ui["screen"]);
    EXPECT_NEAR(shown.right - shown.left, screen.width, 0.5);
    EXPECT_NEAR(shown.top - shown.bottom, screen.height, 0.5);
    for (const std::string& w : OutOfSafeArea(ui)) ADD_FAILURE() << w;
    // The banner's place and the edge marker cover nothing; one gear at most.
    for (const std::string& w : CoveredBy(ui, "BotBanner.bar")) ADD_FAILURE() << w;
    for (const char* marker : {"EdgeMarker.marker#farm", "EdgeMarker.marker#store"})
        for (const std::string& w : CoveredBy(ui, marker)) ADD_FAILURE() << w;
    EXPECT_LE(Gears(ui), 1);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<ScreenSize, PlayerState>>& info) {
    const auto& [screen, state] = info.param;
    std::string model = screen.deviceModel;
    std::erase_if(model, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return std::to_string(screen.width) + "x" + std::to_string(screen.height) + "_" + model + "_" + screen.language + "_" +
           state.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitScenario,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kStates)), CaseName);

// The farmer walks around the first field of the tutorial, so its guide
// arrow's target lies off every edge in turn: the edge marker stays inside the
// safe area and covers none of the HUD's widgets.
class EdgeMarkerClearOfTheHud : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(EdgeMarkerClearOfTheHud, AroundTheFirstField) {
    const ScreenSize screen = GetParam();
    headless::HeadlessDriver driver(OptionsFor(screen));
    Player p(driver);
    p.PressPlay();
    const json salad = p.PositionOf("Salad_0");
    const double sx = salad[0].get<double>(), sz = salad[2].get<double>();
    int shown = 0;
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4.0;
        p.WalkTo(sx + 26.0 * std::cos(a), sz + 26.0 * std::sin(a), 1.0, 60);
        const json ui = p.Ask({{"op", "ui"}});
        if (!p.Ui("EdgeMarker.marker#farm")["visible"].get<bool>()) continue;
        ++shown;
        for (const std::string& w : CoveredBy(ui, "EdgeMarker.marker#farm")) ADD_FAILURE() << "direction " << i << ": " << w;
        for (const std::string& w : OutOfSafeArea(ui)) ADD_FAILURE() << "direction " << i << ": " << w;
    }
    EXPECT_GE(shown, 4) << "the marker should show from most directions";

    // The field's shape bounds the walk: the marker is also sent round every
    // direction, near the screen and far off it, in the frame's place.
    EdgeMarker* edge = nullptr;
    for (EdgeMarker* m : CurrentScene().FindObjectsOfType<EdgeMarker>())
        if (m->Object().Name() == "EdgeMarker#farm") edge = m;
    ASSERT_NE(edge, nullptr);
    const glm::vec2 half = Canvas::UnitsSize() * 0.5f;
    for (int deg = 0; deg < 360; deg += 5)
        for (const float far : {1.05f, 3.0f}) {
            const float a = glm::radians(static_cast<float>(deg));
            const glm::vec2 dir{std::cos(a), std::sin(a)};
            // Scaled to meet the screen's edge, then beyond it.
            const float toEdge = std::min(std::abs(half.x / (dir.x == 0 ? 1e-6f : dir.x)),
                                          std::abs(half.y / (dir.y == 0 ? 1e-6f : dir.y)));
            edge->PointAt(dir * toEdge * far);
            const json ui = p.Ask({{"op", "ui"}});
            ASSERT_TRUE(p.Ui("EdgeMarker.marker#farm")["visible"].get<bool>()) << deg;
            for (const std::string& w : CoveredBy(ui, "EdgeMarker.marker#farm")) ADD_FAILURE() << deg << " degrees: " << w;
            for (const std::string& w : OutOfSafeArea(ui)) ADD_FAILURE() << deg << " degrees: " << w;
        }
}

INSTANTIATE_TEST_SUITE_P(Screens, EdgeMarkerClearOfTheHud, ::testing::ValuesIn(kScreens, kScreens + 6), SizeName);

// One gear is drawn before and after Play, in the store, back from the bar
// and after a restart, on every screen.
class OneGear : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(OneGear, BeforeAndAfterPlayAndARestart) {
    const ScreenSize screen = GetParam();
    headless::HeadlessDriver driver(OptionsFor(screen));
    Player p(driver);
    auto gears = [&] { return Gears(p.Ask({{"op", "ui"}})); };
    Preset(p, {{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 3},
               {"KEY_Fruit_1_Unlocked", 1}, {"KEY_Fruit_2_Unlocked", 1}});
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            p.Step(1);
            EXPECT_EQ(gears(), 1) << "title, frame " << i << ", round " << round;
        }
        p.PressPlay();
        EXPECT_EQ(gears(), 1) << "after Play, round " << round;
        ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
        p.Step(10);
        EXPECT_EQ(gears(), 1) << "in the store, round " << round;
        p.Ask({{"op", "reload"}});  // a restart
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, OneGear, ::testing::ValuesIn(kScreens, kScreens + 6), SizeName);

// In the bar the quit button shares the top-left corner with the recipe rows:
// nothing is drawn over it, on every screen.
class BarQuitButton : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(BarQuitButton, IsClearOfTheRecipe) {
    headless::HeadlessDriver driver(OptionsFor(GetParam()));
    Player p(driver);
    IntoTheBar(p);
    const std::vector<std::string> covered = CoveredBy(p.Ask({{"op", "ui"}}), "GameManager.OnButtonQuitBarClick");
    EXPECT_TRUE(covered.empty()) << covered.front();
}

INSTANTIATE_TEST_SUITE_P(Screens, BarQuitButton, ::testing::ValuesIn(kScreens, kScreens + 6), SizeName);

// The `ui` op answers in pixels from the bottom left, for one widget by name
// and for every visible one without.
TEST(UiOp, AnswersScreenRectanglesInPixels) {
    headless::HeadlessDriver driver(GameOptions{});  // 1080 x 1920: 1136 units high
    Player p(driver);
    p.Step(2);
    const double k = 1920.0 / 1136.0;
    const json play = p.Ui("TitleButtonPlay.OnClick");  // 340 x 130 at (0, -260) from the centre
    ASSERT_TRUE(play["ok"].get<bool>());
    EXPECT_EQ(play["sprite"], "btn_play");  // the earlier fields stay
    EXPECT_EQ(play["kind"], "button");
    const PixelRect r = PixelRect::Of(play["rect"]);
    EXPECT_NEAR(r.left, 540 - 170 * k, 0.01);
    EXPECT_NEAR(r.right, 540 + 170 * k, 0.01);
    EXPECT_NEAR(r.bottom, 960 - 325 * k, 0.01);
    EXPECT_NEAR(r.top, 960 - 195 * k, 0.01);

    const json all = p.Ask({{"op", "ui"}});
    const PixelRect screen = PixelRect::Of(all["screen"]);
    EXPECT_NEAR(screen.right, 1080, 0.01);
    EXPECT_NEAR(screen.top, 1920, 0.01);
    auto listed = [&](const std::string& name) -> json {
        for (const json& w : all["widgets"])
            if (w["name"] == name) return w;
        return nullptr;
    };
    const json listedPlay = listed("TitleButtonPlay.OnClick");
    ASSERT_TRUE(listedPlay.is_object());
    EXPECT_EQ(listedPlay["kind"], "button");
    EXPECT_EQ(listedPlay["rect"], play["rect"]);
    EXPECT_TRUE(listedPlay["popup"].is_null());
    // Hidden widgets are left out of the list, but answer by name.
    EXPECT_TRUE(listed("TitleManager.settingPanel").is_null());
    EXPECT_EQ(p.Ui("TitleManager.settingPanel")["visible"], false);
    EXPECT_FALSE(p.Ui("No.such.widget")["ok"].get<bool>());
}

// The safe area's bands: tall phones lose the notch at the top and the home
// indicator at the bottom; 16:9 phones and tablets keep the whole screen.
TEST(SafeArea, OnlyTallPhonesLoseBands) {
    struct Case {
        int width, height;
        float top, bottom;
    };
    for (const Case c : {Case{1080, 2340, 70, 50}, Case{1125, 2436, 70, 50}, Case{1080, 2160, 0, 0},
                         Case{1080, 1920, 0, 0}, Case{1536, 2048, 0, 0}, Case{640, 960, 0, 0}, Case{0, 0, 0, 0}}) {
        const SafeAreaInsets in = SafeAreaInsetsFor(c.width, c.height);
        EXPECT_EQ(in.top, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(in.bottom, c.bottom) << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace vt
