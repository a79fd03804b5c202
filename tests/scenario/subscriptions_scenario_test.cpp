// The game's events over a session of scene switches and scene reloads: every
// component's subscriptions go with it, so the game state's events keep the
// handlers of the live scene only, and the live scene's labels still follow.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "core/define.h"
#include "core/user_data.h"
#include "presentation/localization.h"
#include "scenario/farm_scenario.h"
#include "services/ads_manager.h"

namespace vt::testing {
namespace {

std::vector<std::size_t> HandlerCounts() {
    return {UserData::OnUpdateCoin.Count(),          UserData::OnUpdateGameLevel.Count(),
            UserData::OnUpdatePlayerSpeedLv.Count(), UserData::OnUpdateStoreOfFarmLevel.Count(),
            UserData::OnUpdateTomatoCuaHang.Count(), Localization::OnLanguageChanged().Count(),
            AdsManager::RewardVideoComplete.Count(), AdsManager::InterAdClose.Count()};
}

TEST(Subscriptions, ReloadedScenesLeaveOnlyTheLiveScenesHandlers) {
    headless::HeadlessDriver driver(GameOptions{});
    FarmPlayer p(driver);
    // Past the tutorials, so that both scene buttons show.
    for (const auto& [key, value] : {std::pair{"KEY_TutorialIndex", 13}, {"KEY_IsBarTutorial", 0}, {"KEY_GameLevel", 2},
                                     {"KEY_StoreUnlockedId", 1}})
        p.Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
    p.Ask({{"op", "reload"}});
    p.PressPlay();
    // The store player starts listening on its first showing, for good.
    const auto visitTheStore = [&p] {
        ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonStoreClick"));
        p.Step(30);
        ASSERT_EQ(p.State()["scene"], "Store");
        ASSERT_TRUE(p.ClickThroughAd("GameManager.OnButtonFarmClick"));
        p.Step(30);
        ASSERT_EQ(p.State()["scene"], "Farm");
    };
    const std::vector<std::size_t> fresh = HandlerCounts();
    visitTheStore();
    const std::vector<std::size_t> visited = HandlerCounts();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(p.Ask({{"op", "reload"}})["ok"]);
        p.PressPlay();
        EXPECT_EQ(HandlerCounts(), fresh);
        visitTheStore();
        EXPECT_EQ(HandlerCounts(), visited);
    }
    // The coins event reaches the live coin label, and nothing of the old scenes.
    UserData::SetCoins(UserData::Coins() + 1000);
    p.Step(1);
    EXPECT_EQ(p.Ui("CoinManager.CoinText")["text"], Define::ConvertCoinView(UserData::Coins(), 2));
}

}  // namespace
}  // namespace vt::testing
