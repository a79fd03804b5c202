// Ads through the game's own doors: widget clicks, the clock and the simulated
// ad network's answers (`ad close`, `ad reward`, `ad fail`), headless.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "headless/headless_driver.h"

namespace vt {
namespace {
using nlohmann::json;

GameOptions Pinned(ServiceFlags services = {}) {
    GameOptions o;
    o.now = Clock::ParseIsoUtc("2026-12-24T09:00:00Z");
    o.services = std::move(services);
    return o;
}

class AdsScenario : public ::testing::Test {
protected:
    explicit AdsScenario(GameOptions options = Pinned()) : driver(options) {}

    json Ask(const json& request) { return json::parse(driver.Handle(request.dump())); }
    json Must(const json& request) {
        json answer = Ask(request);
        EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void Step(int frames) { Must({{"op", "step"}, {"frames", frames}}); }
    void Advance(double seconds) { Must({{"op", "clock"}, {"advance", seconds}}); }
    void Click(const char* name) { Must({{"op", "click"}, {"name", name}}); }
    void Answer(const char* action) { Must({{"op", "ad"}, {"action", action}}); }
    json State() { return Must({{"op", "state"}}); }
    std::string Scene() { return State()["scene"]; }
    double TimeScale() { return State()["timeScale"]; }
    std::string Showing() { return Must({{"op", "services"}})["ad"]["showing"]; }
    json Component(const char* object, const char* type) {
        return Must({{"op", "find"}, {"name", object}})["objects"][0]["components"][type];
    }
    bool ShowingAds() { return Component("MainManager", "MainManager")["IsShowingAds"]; }
    int Pacing() { return Component("AnalyticController", "AdsManager")["TimeNeedToShowAds"]; }

    // From a save past the tutorial and the first bar visit, where the store,
    // farm and bar buttons show; the ads have loaded (1 s).
    void PastFarmTutorial() {
        Must({{"op", "store_set"}, {"key", "KEY_TutorialIndex"}, {"int", 13}});
        Must({{"op", "store_set"}, {"key", "KEY_IsBarTutorial"}, {"int", 0}});
        // Two open crops, as the bar button needs.
        Must({{"op", "store_set"}, {"key", "KEY_Fruit_1_Unlocked"}, {"int", 1}});
        Must({{"op", "store_set"}, {"key", "KEY_Fruit_2_Unlocked"}, {"int", 1}});
        Must({{"op", "reload"}});
        Step(90);
    }

    headless::HeadlessDriver driver;
};

TEST_F(AdsScenario, InterstitialsBetweenFarmAndStoreArePaced) {
    PastFarmTutorial();
    // Right after the start: no ad, the switch happens at once.
    Click("GameManager.OnButtonStoreClick");
    EXPECT_EQ(Scene(), "Store");
    EXPECT_EQ(Showing(), "none");

    // After the interval an interstitial shows; the game stands still and stays
    // in the store until the ad is closed.
    Advance(31);
    Click("GameManager.OnButtonFarmClick");
    EXPECT_EQ(Showing(), "interstitial");
    EXPECT_EQ(TimeScale(), 0.0);
    EXPECT_TRUE(ShowingAds());
    const double gameTime = Must({{"op", "step"}, {"frames", 60}})["time"];
    EXPECT_EQ(Must({{"op", "step"}, {"frames", 60}})["time"], gameTime);
    EXPECT_EQ(Scene(), "Store");
    Answer("close");
    Step(1);
    EXPECT_EQ(Scene(), "Farm");
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_TRUE(ShowingAds());  // for a second after the ad closed
    Step(61);
    EXPECT_FALSE(ShowingAds());

    // The next switch soon after shows none.
    Advance(20);
    Click("GameManager.OnButtonStoreClick");
    EXPECT_EQ(Scene(), "Store");
    EXPECT_EQ(Showing(), "none");
}

TEST_F(AdsScenario, TheShownAdCoversTheScreenUntilItsCloseButton) {
    PastFarmTutorial();
    Advance(31);
    Click("GameManager.OnButtonStoreClick");
    ASSERT_EQ(Showing(), "interstitial");
    EXPECT_TRUE(Must({{"op", "ui"}, {"name", "AdOverlay.adGroup"}})["visible"].get<bool>());
    // The buttons below the ad do not take the press (the bar button would open
    // its early-entry pop-up while it counts down).
    Click("ButtonGoToBar.OnClick");
    EXPECT_TRUE(State()["popups"].empty());
    EXPECT_EQ(Scene(), "Farm");
    EXPECT_EQ(Showing(), "interstitial");
    Click("AdOverlay.OnButtonCloseClicked");
    Step(1);
    EXPECT_EQ(Scene(), "Store");
    EXPECT_EQ(Showing(), "none");
    EXPECT_FALSE(Must({{"op", "ui"}, {"name", "AdOverlay.adGroup"}})["visible"].get<bool>());
    Click("ButtonGoToBar.OnClick");  // with the ad gone, the press lands
    EXPECT_EQ(State()["popups"], json::array({"PopupViewAds"}));
}

TEST_F(AdsScenario, AFailedInterstitialStillSwitchesAndFreesTheGame) {
    PastFarmTutorial();
    Advance(31);
    Click("GameManager.OnButtonStoreClick");
    ASSERT_EQ(Showing(), "interstitial");
    Answer("fail");
    Step(1);
    EXPECT_EQ(Scene(), "Store");
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_FALSE(ShowingAds());
    // No ad was seen, so the next switch may show the reloaded one.
    Step(90);
    Click("GameManager.OnButtonFarmClick");
    EXPECT_EQ(Showing(), "interstitial");
    Answer("close");
    Step(1);
    EXPECT_EQ(Scene(), "Farm");
}

TEST_F(AdsScenario, TheAdOpRefusesWhatIsNotOnScreen) {
    PastFarmTutorial();
    for (const char* action : {"close", "reward", "fail"}) {
        const json answer = Ask({{"op", "ad"}, {"action", action}});
        EXPECT_FALSE(answer["ok"]) << action;
        EXPECT_EQ(answer["error"], "no ad is showing");
    }
    Advance(31);
    Click("GameManager.OnButtonStoreClick");
    EXPECT_FALSE(Ask({{"op", "ad"}, {"action", "reward"}})["ok"]);  // interstitials earn nothing
    EXPECT_FALSE(Ask({{"op", "ad"}, {"action", "skip"}})["ok"]);
    EXPECT_EQ(Showing(), "interstitial");
}

// Settings that make every show fail, or every load come back empty.
struct Network {
    const char* name;
    ServiceFlags flags;
};

void PrintTo(const Network& n, std::ostream* os) { *os << n.name; }

class AdsOnABadNetwork : public AdsScenario, public ::testing::WithParamInterface<Network> {
protected:
    AdsOnABadNetwork() : AdsScenario(Pinned(GetParam().flags)) {}
};

TEST_P(AdsOnABadNetwork, SwitchesStillHappenAndTimeRuns) {
    PastFarmTutorial();
    Advance(31);
    Click("GameManager.OnButtonStoreClick");
    Step(1);
    EXPECT_EQ(Scene(), "Store");
    EXPECT_EQ(TimeScale(), 1.0);
    EXPECT_FALSE(ShowingAds());
    EXPECT_EQ(Showing(), "none");
    Click("GameManager.OnButtonFarmClick");
    Step(1);
    EXPECT_EQ(Scene(), "Farm");
}

INSTANTIATE_TEST_SUITE_P(Networks, AdsOnABadNetwork,
                         ::testing::Values(Network{"DisplayFails", {.adDisplayFailRate = 1.0}},
                                           Network{"NoFill", {.adFillRate = 0.0}}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdsWithoutFill : public AdsScenario {
protected:
    AdsWithoutFill() : AdsScenario(Pinned({.adFillRate = 0.0})) {}
};

TEST_F(AdsWithoutFill, FailedLoadsRetryWithGrowingWaits) {
    // The wrapper counts the failures and retries after 2, 4, 8 ... s.
    Step(70);  // first load failed after 1 s
    EXPECT_EQ(Component("AnalyticController", "AdsManager")["interCount"], 1);
    Step(3 * 60);  // retry after 2 s, failed 1 s later
    EXPECT_EQ(Component("AnalyticController", "AdsManager")["interCount"], 2);
    Step(4 * 60);  // the next wait is 4 s: not yet answered
    EXPECT_EQ(Component("AnalyticController", "AdsManager")["interCount"], 2);
    Step(60 + 5);
    EXPECT_EQ(Component("AnalyticController", "AdsManager")["interCount"], 3);
}

}  // namespace
}  // namespace vt
