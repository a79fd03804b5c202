#pragma once
// Playing the store events through the line protocol: a save past the
// tutorials, the store entered by its button, the store player walked by touch
// drags under the follow camera, the clock pinned and moved by the driver.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "../scenario/store_scenario.h"
#include "core/settings_store_utility.h"
#include "core/user_data.h"
#include "platform/settings_store.h"

namespace vt::testing {

class EventsScenario : public StoreScenario {
protected:
    // A returning player: the tutorials are done, produce in the store,
    // `stalls` stalls bought, the first with `coinGet` coins lying on `coinCount` coin objects.
    void Returning(int level, int stalls, int coinGet = 0, int coinCount = 0,
                   std::initializer_list<std::pair<const char*, int>> more = {}) {
        for (auto [key, value] : {std::pair{"KEY_TutorialIndex", 13}, std::pair{"KEY_IsBarTutorial", 0},
                                  std::pair{"KEY_GameLevel", level}, std::pair{"KEY_StoreUnlockedId", stalls},
                                  std::pair{"KEY_SaladCuaHang", 300}, std::pair{"KEY_TomatoCuaHang", 300}})
            Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
        for (auto [key, value] : more) Ask({{"op", "store_set"}, {"key", key}, {"int", value}});
        for (int i = 0; i < stalls; ++i) {
            StoreData d;
            d.storeStatus = 1;
            if (i == 0 || pileOnEveryStall) {
                d.coinGet = coinGet;
                d.coinCount = coinCount;
            }
            SettingsStoreUtility::SaveRecord("KEY_OF_STORE_" + std::to_string(i), d);
        }
        Ask({{"op", "reload"}});
        Step(2);
        if (Visible("TitleButtonPlay.OnClick")) Ask({{"op", "click"}, {"name", "TitleButtonPlay.OnClick"}});
        Step(2);
    }
    // Piles of the returning player on every bought stall, not only the first.
    bool pileOnEveryStall = false;

    void EnterStore() {
        Ask({{"op", "click"}, {"name", "GameManager.OnButtonStoreClick"}});
        if (Ask({{"op", "services"}})["ad"]["showing"] != "none") Ask({{"op", "ad"}, {"action", "close"}});
        Step(2);
        ASSERT_EQ(State()["scene"], "Store");
    }
    json Component(const std::string& object, const char* type) {
        return Ask({{"op", "find"}, {"name", object}})["objects"][0]["components"][type];
    }
    json Thief() { return Component("TheThief", "TheThief"); }
    bool ThiefOut() { return Ask({{"op", "find"}, {"name", "TheThief"}})["objects"][0]["active"].get<bool>(); }
    glm::vec3 PositionOf(const std::string& name) {
        const json p = Ask({{"op", "find"}, {"name", name}})["objects"][0]["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    json Gifts() { return Component("GiftBoxManager", "GiftBoxManager"); }
    void LeaveStore() {
        Ask({{"op", "click"}, {"name", "GameManager.OnButtonFarmClick"}});
        if (Ask({{"op", "services"}})["ad"]["showing"] != "none") Ask({{"op", "ad"}, {"action", "close"}});
        Step(2);
    }
    // Walks into the gift box along the aisles and waits for its pop-up.
    bool OpenGiftBox() {
        if (!Gifts()["boxShown"].get<bool>()) return false;
        const glm::vec3 box = PositionOf("GiftBox");
        WalkTo({box.x, 0.0f, StorePlayer().z});
        WalkTo({box.x, 0.0f, box.z});
        return StepUntil([&] { return PopupOpen("GiftBoxManager.giftPopupUI"); }, 60);
    }
    // Opens gift boxes until one offers the guard (`guard`) or the speed-up,
    // declining the others and coming back for the next box; true when the
    // pop-up with the wanted offer is open.
    bool GiftOffering(bool guard) {
        for (int box = 0; box < 12; ++box) {
            if (!OpenGiftBox()) return false;
            if (Gifts()["isCallSecurity"].get<bool>() == guard) return true;
            Ask({{"op", "click"}, {"name", "GiftBoxManager.OnClosePopupClicked"}});
            LeaveStore();
            Step(31 * 60);
            EnterStore();
        }
        return false;
    }
    // Watches the rewarded ad to its reward and closes it.
    void WatchTheAd() {
        Ask({{"op", "click"}, {"name", "GiftBoxManager.OnButtonOKClicked"}});
        Ask({{"op", "ad"}, {"action", "reward"}});
        Ask({{"op", "ad"}, {"action", "close"}});
        Step(2);
    }
    json Drops() { return Ask({{"op", "find"}, {"tag", "DropGem"}})["objects"]; }
};

}  // namespace vt::testing
