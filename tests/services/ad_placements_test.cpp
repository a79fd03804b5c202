// The rewarded placements played through the protocol: the ad stalls of the
// store (bought only with the reward) and the bar's early-entry pop-up.
#include <gtest/gtest.h>

#include "scenario/store_scenario.h"

namespace vt {
namespace {
using nlohmann::json;

struct Outcome {
    const char* name;
    std::vector<const char*> answers;  // what the player does with the shown ad
    bool granted;
    bool seen;  // the ad reached the screen, so the next interstitial waits
};

void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

const std::vector<Outcome> kOutcomes = {
    {"Watched", {"reward", "close"}, true, true},
    {"ClosedEarly", {"close"}, false, true},
    {"FailedToDisplay", {"fail"}, false, false},
};

class RewardedPlacement : public testing::StoreScenario, public ::testing::WithParamInterface<Outcome> {
protected:
    std::string Showing() { return Ask({{"op", "services"}})["ad"]["showing"]; }
    bool ShowingAds() {
        return Ask({{"op", "find"}, {"name", "MainManager"}})["objects"][0]["components"]["MainManager"]["IsShowingAds"];
    }
    void AnswerTheAd() {
        for (const char* a : GetParam().answers) Ask({{"op", "ad"}, {"action", a}});
        Step(2);
    }
    // A save past the tutorials with the two crops open that a bar order needs;
    // the bar button counts down its first wait, and the ads have loaded.
    void PastTheBarTutorial() {
        for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 13}, std::pair{"KEY_IsBarTutorial", 0},
                                  std::pair{"KEY_Fruit_1_Unlocked", 1}, std::pair{"KEY_Fruit_2_Unlocked", 1}})
            Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
        Ask({{"op", "reload"}});
        Step(90);
    }
    // A save with two stalls bought, so the first ad stall (the third) is open
    // to buy, the bar tutorial done and produce in the store; the ads have loaded.
    void AtTheFirstAdStall() {
        for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 13}, std::pair{"KEY_StoreUnlockedId", 2},
                                  std::pair{"KEY_GameLevel", 3}, std::pair{"KEY_SaladCuaHang", 200},
                                  std::pair{"KEY_TomatoCuaHang", 200}, std::pair{"KEY_IsBarTutorial", 0}})
            Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
        Ask({{"op", "reload"}});
        Step(90);
        if (Visible("TitleButtonPlay.OnClick")) Ask({{"op", "click"}, {"name", "TitleButtonPlay.OnClick"}});
        Ask({{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}});
        AimCamera();
        Step(1);
        const json at = Ask({{"op", "find"}, {"name", "Store_2"}})["objects"][0]["position"];
        // Round the stall to its front.
        const float frontZ = at[2].get<float>() + 1.2f;
        EXPECT_LT(WalkTo({StorePlayer().x, 0.0f, frontZ}), 0.6f);
        EXPECT_LT(WalkTo({at[0].get<float>(), 0.0f, frontZ}), 0.6f);
    }
};

TEST_P(RewardedPlacement, AnAdStallIsBoughtOnlyWithTheReward) {
    AtTheFirstAdStall();
    ASSERT_FALSE(Stall(2)["isUnlocked"].get<bool>());
    ASSERT_TRUE(StepUntil([&] { return Showing() == "rewarded"; }, 200));  // after the stall's countdown
    EXPECT_TRUE(ShowingAds());
    EXPECT_EQ(State()["timeScale"], 1.0);  // a rewarded ad does not stop the game
    AnswerTheAd();
    EXPECT_EQ(Stall(2)["isUnlocked"].get<bool>(), GetParam().granted);
    EXPECT_EQ(Value("KEY_GameLevel"), GetParam().granted ? 4 : 3);
    if (GetParam().granted) {
        ASSERT_TRUE(StepUntil([&] { return Visible("LevelUpManager.OnButtonCloseClicked"); }, 200));
        Ask({{"op", "click"}, {"name", "LevelUpManager.OnButtonCloseClicked"}});
    }
    // The player walks on either way (a stall left without the reward asks
    // again a second later, once the next ad has loaded, if the player stays).
    const glm::vec3 before = StorePlayer();
    EXPECT_LT(WalkTo(before + glm::vec3(4.0f, 0.0f, 0.0f)), 0.6f);
    Step(70);
    EXPECT_FALSE(ShowingAds());
    EXPECT_EQ(Showing(), "none");
    EXPECT_EQ(Stall(2)["isUnlocked"].get<bool>(), GetParam().granted);
}

TEST_P(RewardedPlacement, TheEarlyBarEntryNeedsTheReward) {
    PastTheBarTutorial();
    Ask({{"op", "clock"}, {"advance", 31}});  // an interstitial would be due
    // The bar button opens the pop-up while its countdown runs.
    Ask({{"op", "click"}, {"name", "ButtonGoToBar.OnClick"}});
    EXPECT_TRUE(PopupOpen("PopupViewAds"));
    Ask({{"op", "click"}, {"name", "PopupViewAds.OnButtonViewAds"}});
    EXPECT_EQ(Showing(), "rewarded");
    AnswerTheAd();
    EXPECT_EQ(State()["scene"], GetParam().granted ? "Bar" : "Farm");
    EXPECT_FALSE(PopupOpen("PopupViewAds"));
    // Nothing stays frozen: the pop-up released both characters.
    for (const char* who : {"Player", "PlayerStore"}) {
        const json c = Ask({{"op", "find"}, {"name", who}})["objects"][0]["components"][who];
        EXPECT_FALSE(c["IsOtherPopUp"].get<bool>()) << who;
    }
    // A rewarded ad that was on screen, even briefly, restarts the interval.
    if (!GetParam().granted) {
        Ask({{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}});
        EXPECT_EQ(Showing(), GetParam().seen ? "none" : "interstitial");
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedPlacement, ::testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

class EarlyEntryPopup : public RewardedPlacement {};

TEST_F(EarlyEntryPopup, FreezesThePlayersUntilClosed) {
    PastTheBarTutorial();
    Ask({{"op", "click"}, {"name", "ButtonGoToBar.OnClick"}});
    const auto frozen = [&](const char* who) {
        return Ask({{"op", "find"}, {"name", who}})["objects"][0]["components"][who]["IsOtherPopUp"].get<bool>();
    };
    EXPECT_TRUE(frozen("Player"));
    EXPECT_TRUE(frozen("PlayerStore"));
    Ask({{"op", "click"}, {"name", "PopupViewAds.OnButtonClosePopupClick"}});
    EXPECT_FALSE(PopupOpen("PopupViewAds"));
    EXPECT_FALSE(frozen("Player"));
    EXPECT_FALSE(frozen("PlayerStore"));
    EXPECT_EQ(Ask({{"op", "services"}})["ad"]["showing"], "none");
}

}  // namespace
}  // namespace vt
