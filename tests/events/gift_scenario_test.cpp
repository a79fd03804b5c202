// Gift boxes through the player's doors: walking into the box, the offer
// pop-up's buttons, the simulated network's rewarded ad, the pinned clock.
#include <gtest/gtest.h>

#include <chrono>

#include "events_scenario.h"
#include "platform/clock.h"

namespace vt {
namespace {
using nlohmann::json;
using testing::EventsScenario;

using GiftScenario = EventsScenario;

TEST_F(GiftScenario, NoGiftBoxAtLevelOne) {
    Returning(1, 0);
    Step(90);
    EnterStore();
    EXPECT_FALSE(Gifts()["boxShown"].get<bool>());
    LeaveStore();
    Step(31 * 60);
    EnterStore();
    EXPECT_FALSE(Gifts()["boxShown"].get<bool>());
}

TEST_F(GiftScenario, ABoxLeftBehindComesBackOnlyAfterThirtySeconds) {
    Returning(2, 1);
    Step(90);
    EnterStore();
    ASSERT_TRUE(Gifts()["boxShown"].get<bool>());
    // One of the nine spots.
    const glm::vec3 box = PositionOf("GiftBox");
    EXPECT_TRUE(box.x == -57.5f || box.x == -48.5f || box.x == -39.5f) << box.x;
    EXPECT_TRUE(box.z == -66.0f || box.z == -57.0f || box.z == -48.0f) << box.z;
    LeaveStore();
    EnterStore();
    EXPECT_FALSE(Gifts()["boxShown"].get<bool>());
    LeaveStore();
    Step(31 * 60);
    EnterStore();
    EXPECT_TRUE(Gifts()["boxShown"].get<bool>());
}

TEST_F(GiftScenario, AGuardHiredThroughAGiftBoxCatchesAThiefOnHisOwn) {
    pileOnEveryStall = true;
    Returning(5, 4, 900, 35);
    Step(90);
    EnterStore();
    ASSERT_TRUE(GiftOffering(true));
    EXPECT_TRUE(Visible("GiftBoxManager.policeIcon"));
    EXPECT_FALSE(Visible("GiftBoxManager.speedUpIcon"));
    WatchTheAd();
    EXPECT_FALSE(PopupOpen("GiftBoxManager.giftPopupUI"));
    ASSERT_TRUE(Ask({{"op", "find"}, {"name", "TheSecurity"}})["objects"][0]["active"].get<bool>());
    EXPECT_TRUE(Visible("GiftBoxManager.timeText"));
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.offerIcon"}})["sprite"], "pop_icon_security");
    // The player stands still; the guard does the catching.
    ASSERT_TRUE(StepUntil([&] { return Component("TheSecurity", "TheSecurity")["catches"].get<int>() > 0; }, 60 * 90));
    EXPECT_TRUE(Thief()["hitPlayerOne"].get<bool>());
    // Three minutes on, the guard leaves.
    Ask({{"op", "clock"}, {"advance", 180}});
    Step(2);
    EXPECT_FALSE(Ask({{"op", "find"}, {"name", "TheSecurity"}})["objects"][0]["active"].get<bool>());
    EXPECT_FALSE(Gifts()["isStartOffer"].get<bool>());
}

TEST_F(GiftScenario, ASpeedUpOfferDoublesTheRatesForThreeMinutes) {
    Returning(3, 2);
    Step(90);
    EnterStore();
    ASSERT_TRUE(GiftOffering(false));
    WatchTheAd();
    EXPECT_TRUE(Gifts()["isStartOffer"].get<bool>());
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.timeText"}})["text"], "03:00");
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.offerIcon"}})["sprite"], "pop_icon_xspeed");
    EXPECT_TRUE(Stall(0)["isSpeedUp"].get<bool>());
    EXPECT_TRUE(Stall(1)["isSpeedUp"].get<bool>());
    EXPECT_TRUE(Component("CarManager", "CarManager")["isSpeedUp"].get<bool>());
    Step(61);
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.timeText"}})["text"], "02:59");
    // The device clock set back an hour: the countdown neither jumps past
    // 03:00 nor stands still for the hour; it carries on from where it was.
    Clock::Advance(-std::chrono::hours(1));
    Step(1);
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.timeText"}})["text"], "02:59");
    Step(60);
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.timeText"}})["text"], "02:58");
    // Paused for a while: the time away counts against the offer.
    Ask({{"op", "clock"}, {"advance", 170}});
    Step(1);
    EXPECT_EQ(Ask({{"op", "ui"}, {"name", "GiftBoxManager.timeText"}})["text"], "00:08");
    EXPECT_TRUE(Stall(0)["isSpeedUp"].get<bool>());
    ASSERT_TRUE(StepUntil([&] { return !Gifts()["isStartOffer"].get<bool>(); }, 60 * 10));
    EXPECT_GE(Gifts()["remaining"], 0);
    EXPECT_FALSE(Stall(0)["isSpeedUp"].get<bool>());
    EXPECT_FALSE(Component("CarManager", "CarManager")["isSpeedUp"].get<bool>());
    Step(60);
    EXPECT_FALSE(Visible("GiftBoxManager.timeText"));
}

TEST_F(GiftScenario, ADeclinedOrFailedAdGivesNoOffer) {
    Returning(2, 1);
    Step(90);
    EnterStore();
    ASSERT_TRUE(OpenGiftBox());
    Ask({{"op", "click"}, {"name", "GiftBoxManager.OnButtonOKClicked"}});
    Ask({{"op", "ad"}, {"action", "close"}});  // closed before the reward
    Step(2);
    EXPECT_FALSE(PopupOpen("GiftBoxManager.giftPopupUI"));
    EXPECT_FALSE(Gifts()["isStartOffer"].get<bool>());
    EXPECT_FALSE(Component("PlayerStore", "PlayerStore")["IsOtherPopUp"].get<bool>());
    EXPECT_FALSE(Gifts()["needShowGift"].get<bool>());
    Step(31 * 60);
    EXPECT_TRUE(Gifts()["needShowGift"].get<bool>());
}

}  // namespace
}  // namespace vt
