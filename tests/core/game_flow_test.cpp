// The "Game" scene built for real on an in-memory store: scene flow, level
// display, level-up pop-up, coins and the price buttons.
#include <gtest/gtest.h>

#include "core/bgm_manager.h"
#include "core/coin_manager.h"
#include "core/define.h"
#include "core/game_manager.h"
#include "core/level_up_manager.h"
#include "core/se_manager.h"
#include "core/upgrade_button.h"
#include "core/button_assistant.h"
#include "core/user_data.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "scene/game_app.h"
#include "services/ads_manager.h"

namespace vt {
namespace {

// Each test gets its own GameApp, so the scene and its store start afresh. Most tests run one
// frame before they act, which lets components start.
class GameFlow : public ::testing::Test {
protected:
    GameFlow() : game(GameOptions{}) {}
    void Frames(int n) {
        // A frame is a sixtieth of a second, so frame counts below are times: 30 frames are half a
        // second.
        for (int i = 0; i < n; ++i) game.Frame(1.0f / 60.0f);
    }
    GameManager& Gm() { return *GameManager::Instance(); }
    // Several tests read ActiveSelf on hidden objects through this, so the search has to reach
    // inactive ones too; the result is used without a null check.
    SceneObject* Find(const char* name) { return CurrentScene().Find(name, true); }
    // A running total, so tests compare it with a count taken earlier rather than with a fixed
    // number.
    int Clicks() { return game.App().GetSubsystem<AudioSystem>()->PlayCount("Click"); }

    GameApp game;
};

// Records, at the moment the switch event is raised, its argument, the manager's own sceneType and
// whether the Store group is active. The test can then check the order of steps inside a switch.
struct SwitchListener : Component {
    std::vector<std::pair<GameManager::SceneType, GameManager::SceneType>> seen;  // event arg, sceneType then
    std::vector<bool> storeGroupActive;
    // Subscribes only when the component starts, so a frame must run before the first switch to be
    // recorded.
    void Start() override { GameManager::Instance()->OnSwitchScene.Add(this, &SwitchListener::On); }
    void On(GameManager::SceneType t) {
        seen.emplace_back(t, GameManager::Instance()->sceneType);
        storeGroupActive.push_back(CurrentScene().Find("Store", true)->ActiveSelf());
    }
};

TEST_F(GameFlow, StartsOnTheFarmWithMusicAndNoBarnUpgrade) {
    Frames(1);
    EXPECT_EQ(Gm().sceneType, GameManager::SceneType::Farm);
    EXPECT_TRUE(BGMManager::Instance()->IsPlaying());
    EXPECT_EQ(BGMManager::Instance()->CurrentTrack(), "BGM_Forest_Light_Wind");
    EXPECT_FALSE(Find("GameManager.barnUpgradeTrigger")->ActiveSelf());
    EXPECT_EQ(Find("GameManager.gameLevelText")->GetComponent<UILabel>()->Text(), "游戏等级.1");
    EXPECT_FALSE(Find("ButtonGoToBar.OnClick")->ActiveSelf());
}

TEST_F(GameFlow, SwitchesSetTheTypeBeforeTheEventAndTheGroupsAfter) {
    // Created before the first frame so that it is subscribed by the time the Store button is
    // pressed.
    auto* listener = CurrentScene().CreateObject("listener")->AddComponent<SwitchListener>();
    Frames(1);
    Gm().OnButtonStoreClick();
    Gm().OnButtonStoreClick();  // already there: nothing, no sound
    Frames(1);
    Gm().OnButtonFarmClick();
    ASSERT_EQ(listener->seen.size(), 2u);
    EXPECT_EQ(listener->seen[0].first, GameManager::SceneType::Store);
    // The field already holds the new scene inside the event, so a listener may read either it or
    // the argument.
    EXPECT_EQ(listener->seen[0].second, GameManager::SceneType::Store);
    EXPECT_FALSE(listener->storeGroupActive[0]);  // listeners see the old groups
    EXPECT_EQ(listener->seen[1].first, GameManager::SceneType::Farm);
    EXPECT_FALSE(Find("Store")->ActiveSelf());
    EXPECT_TRUE(Find("Farm")->ActiveSelf());
    EXPECT_EQ(AdsManager::InterAdClose.Count(), 0u);  // continuations removed themselves
}

TEST_F(GameFlow, PressingStoreInTheStorePlaysNothing) {
    Frames(1);
    Gm().OnButtonStoreClick();
    // Taken after the real switch, so a sound played by that first press doesn't count.
    const int clicks = Clicks();
    Gm().OnButtonStoreClick();
    EXPECT_EQ(Clicks(), clicks);
}

TEST_F(GameFlow, FarmMusicStopsInTheStoreAndComesBack) {
    Frames(1);
    Gm().OnButtonStoreClick();
    EXPECT_FALSE(BGMManager::Instance()->IsPlaying());
    Gm().OnButtonFarmClick();
    EXPECT_TRUE(BGMManager::Instance()->IsPlaying());
}

TEST_F(GameFlow, TutorialStepSevenMovesOnInTheStoreAndShowsTheDragHint) {
    // Set before the first frame, so the scene starts at step 7, the step that entering the store
    // moves on.
    UserData::SetTutorialIndex(7);
    Frames(1);
    Gm().OnButtonStoreClick();
    EXPECT_EQ(UserData::TutorialIndex(), 8);
    SceneObject* drag = Find("GameManager.dragTUT");
    EXPECT_TRUE(drag->ActiveSelf());
    // Twenty frames, a third of a second, are enough for the fade to finish; the alpha is compared
    // with a tolerance.
    Frames(20);
    EXPECT_NEAR(drag->GetComponent<Widget>()->Alpha(), 1.0f, 1e-4f);
    Gm().OnButtonFarmClick();
    // The step is now 8, so this entry takes the other branch: the step stays as it is and the
    // hint is hidden once its fade has ended.
    Gm().OnButtonStoreClick();  // any other step: the hint fades out, then hides
    EXPECT_EQ(UserData::TutorialIndex(), 8);
    Frames(20);
    EXPECT_FALSE(drag->ActiveSelf());
}

TEST_F(GameFlow, TheBarRemembersWhereItWasEnteredFrom) {
    // The bar cooks with two crops at least; with fewer it is left at once.
    for (int crop : {1, 2}) game.Store().SetInt(UserData::FruitUnlockedKey(static_cast<FieldType>(crop)), 1);
    Frames(1);
    // The order matters: the first round ends back in the store, so the Farm press in the second
    // round is a real switch.
    for (auto from : {GameManager::SceneType::Store, GameManager::SceneType::Farm}) {
        if (from == GameManager::SceneType::Store) Gm().OnButtonStoreClick();
        if (from == GameManager::SceneType::Farm) Gm().OnButtonFarmClick();
        // Starts from 5 so that the 1800 read below can only come from entering the bar.
        UserData::SetWaitingTimeOfButtonBar(5);
        Gm().OnButtonBarClick();
        EXPECT_EQ(Gm().sceneType, GameManager::SceneType::Bar);
        EXPECT_FALSE(AdsManager::Instance()->BannerShown());
        EXPECT_EQ(game.Store().GetInt("KEY_WaitingTimeOfButtonBar"), 1800);
        EXPECT_TRUE(Find("GameManager.OnButtonQuitBarClick")->ActiveSelf());
        EXPECT_FALSE(BGMManager::Instance()->IsPlaying());
        Gm().QuitBarNow();
        EXPECT_EQ(Gm().sceneType, from);
        EXPECT_TRUE(AdsManager::Instance()->BannerShown());
        EXPECT_FALSE(Find("GameManager.OnButtonQuitBarClick")->ActiveSelf());
        // Only a return to the farm brings the music back; leaving the bar for the store stays
        // silent.
        EXPECT_EQ(BGMManager::Instance()->IsPlaying(), from == GameManager::SceneType::Farm);
    }
}

TEST_F(GameFlow, ABarEntryWithoutTwoCropsLeavesAtOnce) {
    Frames(1);
    // One crop is below the minimum of two, so after a frame the game is back on the farm with the
    // quit button hidden.
    game.Store().SetInt(UserData::FruitUnlockedKey(FieldType::Tomato), 1);
    Gm().OnButtonBarClick();
    Frames(1);
    EXPECT_EQ(Gm().sceneType, GameManager::SceneType::Farm);
    EXPECT_FALSE(Find("GameManager.OnButtonQuitBarClick")->ActiveSelf());
    // Nor is the button offered.
    UserData::SetTutorialIndex(13);
    // The next test gets this button at tutorial step 12 with two crops; here the step is 13 with
    // one crop, and it stays hidden.
    Gm().CallCookingButton();
    EXPECT_FALSE(Find("ButtonGoToBar.OnClick")->ActiveSelf());
}

TEST_F(GameFlow, LevelLabelBarnUpgradeAndCookingButtonFollowTheLevel) {
    Frames(1);
    for (int crop : {1, 2}) game.Store().SetInt(UserData::FruitUnlockedKey(static_cast<FieldType>(crop)), 1);
    // No frame runs between setting the level and the checks, so the label and the upgrade trigger
    // must change within the call.
    UserData::SetGameLevel(5);
    EXPECT_EQ(Find("GameManager.gameLevelText")->GetComponent<UILabel>()->Text(), "游戏等级.5");
    EXPECT_TRUE(Find("GameManager.barnUpgradeTrigger")->ActiveSelf());
    EXPECT_FALSE(Find("ButtonGoToBar.OnClick")->ActiveSelf());
    UserData::SetTutorialIndex(12);
    UserData::SetGameLevel(13);
    // At level 13, the last one, the label shows a word in place of the number.
    EXPECT_EQ(Find("GameManager.gameLevelText")->GetComponent<UILabel>()->Text(), "游戏等级.最大");
    EXPECT_TRUE(Find("ButtonGoToBar.OnClick")->ActiveSelf());
}

TEST_F(GameFlow, SpeedUpIsSetBeforeItsEventIsRaised) {
    Frames(1);
    bool seenInside = false;
    // Turns true only if both the argument and the IsSpeedUp field are already true while the
    // listener runs.
    Gm().OnSpeedUp.AddFunction([&](bool v) { seenInside = v && GameManager::Instance()->IsSpeedUp; });
    Gm().SetSpeedUp(true);
    EXPECT_TRUE(seenInside);
}

// One expected pop-up. The bonus uses the short coin format, so 1000 coins read +1k, and the label
// sits at -85 without icons and at -115 with at least one.
struct LevelCase {
    int level;
    const char* label;
    const char* icon1;  // null: hidden
    const char* icon2;
    float labelY;
};

TEST_F(GameFlow, LevelUpPopupShowsEachLevelsBonusAndIcons) {
    const LevelCase cases[] = {
        {2, "+100", nullptr, nullptr, -85},    {4, "+500", "icon_4", "icon_1", -115},
        {5, "+1k", "icon_5", nullptr, -115},   {7, "+3k", "icon_7", "icon_8", -115},
        {9, "+10k", "icon_10", nullptr, -115}, {12, "+100k", nullptr, nullptr, -85},
        {13, "+200k", nullptr, nullptr, -85},
    };
    Frames(1);
    auto* popup = Find("LevelUpManager")->GetComponent<LevelUpManager>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        UserData::SetGameLevel(c.level);
        Gm().ShowLevelUpPopUp();
        EXPECT_TRUE(Gm().isShowingLevelUpPopUp);
        EXPECT_EQ(popup->bonusCoinLabel->Text(), c.label);
        EXPECT_FLOAT_EQ(popup->bonusCoinLabel->Object().LocalPosition().y, c.labelY);
        EXPECT_EQ(popup->newVegetableIcon->Object().ActiveSelf(), c.icon1 != nullptr);
        if (c.icon1) EXPECT_EQ(popup->newVegetableIcon->SpriteName(), c.icon1);
        EXPECT_EQ(popup->newVegetableIcon2->Object().ActiveSelf(), c.icon2 != nullptr);
        if (c.icon2) {
            EXPECT_EQ(popup->newVegetableIcon2->SpriteName(), c.icon2);
            // A second icon moves the first to x = -50; the position isn't checked for levels with
            // a single icon.
            EXPECT_FLOAT_EQ(popup->newVegetableIcon->Object().LocalPosition().x, -50.0f);
        }
        // Hides the pop-up by hand, without the close handler, so the next level shows it from a
        // hidden state and no bonus is collected here.
        popup->Object().SetActive(false);
    }
    // These checks read what the last case left in the pop-up, so level 13 has to stay at the end
    // of the table.
    EXPECT_EQ(popup->textLevelUp->Text(), "YOU HAVE UNLOCKED MAX LEVEL");
    EXPECT_EQ(popup->textLevelUp->GetColor(), Define::HexToColor("FF8C00"));
}

TEST_F(GameFlow, FirstLevelUpOffersCollectAfterTwoSecondsAndPaysOnce) {
    Frames(1);
    UserData::SetGameLevel(2);
    Gm().ShowLevelUpPopUp();
    SceneObject* get = Find("LevelUpManager.OnButtonCloseClicked");
    // 100 frames are about 1.67 s, still short of two seconds; the 25 that follow bring it to
    // about 2.08 s, when the button must be there.
    Frames(100);
    EXPECT_FALSE(get->ActiveSelf());
    Frames(25);
    EXPECT_TRUE(get->ActiveSelf());
    // Read just before closing, so the difference is exactly the level 2 bonus of 100.
    const int coins = UserData::Coins();
    Find("LevelUpManager")->GetComponent<LevelUpManager>()->OnButtonCloseClicked();
    EXPECT_EQ(UserData::Coins(), coins + 100);
    EXPECT_FALSE(Gm().isShowingLevelUpPopUp);
    EXPECT_FALSE(Find("LevelUpManager")->ActiveSelf());
}

TEST_F(GameFlow, BonusLabelIsCentredByItsLength) {
    Frames(1);
    auto* popup = Find("LevelUpManager")->GetComponent<LevelUpManager>();
    // The shift depends on the number of characters: three give 0, each further one up to seven
    // moves the label 10 to the left, and the eighth moves it 15, from -40 to -55.
    const std::pair<const char*, float> cases[] = {{"+1k", 0}, {"+10k", -10}, {"+100k", -20}, {"+1.50m", -30},
                                                   {"+12.50m", -40}, {"+123.45m", -55}};
    for (const auto& [text, x] : cases) {
        popup->bonusCoinLabel->SetText(text);
        popup->CenterCoinLabel();
        EXPECT_FLOAT_EQ(popup->bonusCoinLabel->Object().LocalPosition().x, x) << text;
    }
}

TEST_F(GameFlow, CoinLabelFollowsCoinsAndCountsUpRewards) {
    Frames(1);
    auto* label = Find("CoinManager.CoinText")->GetComponent<UILabel>();
    // A plain set shows at once, without a frame; only the reward paid through UpdateCoin is
    // counted up.
    UserData::SetCoins(1000);
    EXPECT_EQ(label->Text(), "1k");
    Find("CoinManager")->GetComponent<CoinManager>()->UpdateCoin(250);
    // The stored amount is complete at once and only the label lags behind: it is still moving
    // after 30 frames, half a second, and has arrived after 65, just over one second.
    EXPECT_EQ(UserData::Coins(), 1250);
    Frames(30);
    EXPECT_NE(label->Text(), "1.25k");  // still counting
    Frames(35);
    EXPECT_EQ(label->Text(), "1.25k");
}

TEST_F(GameFlow, UpgradeButtonShowsPriceOrMax) {
    Frames(1);
    Scene& scene = CurrentScene();
    SceneObject* root = scene.CreateObject("UpgradeButton.test", Find("UI Root"));
    auto* sprite = root->AddComponent<UISprite>();
    auto* button = root->AddComponent<UIButton>();
    SceneObject* price = scene.CreateObject("UpgradeButton.test.price", root);
    auto* priceLabel = price->AddComponent<UILabel>();
    SceneObject* icon = scene.CreateObject("UpgradeButton.test.icon", root);
    // The button is put together by hand here, so each field SetButtonEnable works on must be
    // assigned before the first call. The UIButton also serves as the collider.
    auto* upgrade = root->AddComponent<UpgradeButton>();
    upgrade->mysprite = sprite;
    upgrade->mybutton = button;
    upgrade->mycollider = button;
    upgrade->coinNeedText = priceLabel;
    upgrade->coinIcon = icon;
    upgrade->SetPriceText("1.50k");
    // The first argument says whether the upgrade can be bought, the second whether it is at its
    // maximum. Here the price stands at x = 25, with its icon shown.
    upgrade->SetButtonEnable(true, false);
    EXPECT_EQ(sprite->SpriteName(), "btn_upgrade");
    EXPECT_TRUE(button->ColliderEnabled());
    EXPECT_FLOAT_EQ(price->LocalPosition().x, 25.0f);
    // Not buyable but not at the maximum: the sprite changes and clicks are blocked, while price
    // and icon stay.
    upgrade->SetButtonEnable(false, false);
    EXPECT_EQ(sprite->SpriteName(), "btn_max");
    EXPECT_FALSE(button->ColliderEnabled());
    EXPECT_EQ(priceLabel->Text(), "1.50k");
    EXPECT_TRUE(icon->ActiveSelf());
    // At the maximum the text replaces the price and the icon goes, so the label moves to the
    // centre at x = 0.
    upgrade->SetButtonEnable(false, true);
    EXPECT_EQ(priceLabel->Text(), "MAX");
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_FLOAT_EQ(price->LocalPosition().x, 0.0f);
}

TEST_F(GameFlow, ButtonAssistantClicksEvenWhenMuted) {
    Frames(1);
    SceneObject* o = CurrentScene().CreateObject("ButtonAssistant.test", Find("UI Root"));
    o->AddComponent<UISprite>();
    auto* button = o->AddComponent<UIButton>();
    auto* assistant = o->AddComponent<ButtonAssistant>();
    int raised = 0;
    assistant->onClick.AddFunction([&] { ++raised; });
    const int clicks = Clicks();
    // No frame has run since the assistant was added, so it must already be attached to the
    // button's own event by now.
    button->onClick.Invoke();
    EXPECT_EQ(Clicks(), clicks + 1);
    UserData::SetIsMute(true);
    button->onClick.Invoke();
    // Muting holds back only the sound: the count stays where the first click left it, while the
    // assistant's event is raised a second time.
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_EQ(raised, 2);
}

}  // namespace
}  // namespace vt
