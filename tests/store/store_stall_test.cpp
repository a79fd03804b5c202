// Stalls in the real scene: which exist, paying and buying, ad stalls, the
// sale cycle in every scene, the coin pile and its pool, collection and theft.
#include <gtest/gtest.h>

#include "core/level_up_manager.h"
#include "platform/tween.h"
#include "services/ads_manager.h"
#include "store/the_customer.h"
#include "store_fixture.h"

namespace vt {
namespace {

// Runs stalls in the loaded game scene, with saved data, customers and coins working together. A
// test usually seeds the saved data inside Prepare, then drives the stall by direct calls or by
// letting frames and seconds pass, and reads the result from both the stall and UserData. Coins,
// crop stock and unlock progress live in UserData, so what one stall does shows up in the others
// and outlasts a scene load. The last test does without a stall and checks a customer by itself.
class StoreStall : public ::testing::Test, public testing::StoreScene {};

// Counts the coins that are showing, skipping empty slots. SpawnedCoins can be higher, since a
// hidden coin object still exists.
int ActiveCoins(const TheStore& stall) {
    int n = 0;
    for (const auto& c : stall.CoinList)
        if (c && c->ActiveSelf()) ++n;
    return n;
}

// Makes the payment calls back to back with no frame between them, so the count is the exact
// number of steps and does not depend on the frame rate.
void Pay(TheStore& stall, int frames) {
    for (int i = 0; i < frames; ++i) stall.SetIsNearlyPlayer(true, true);
}

TEST_F(StoreStall, ANewGameShowsTheFirstStallBuyableAndTheSecondPadlocked) {
    Frames(1);
    // Asking for inactive objects too finds the stalls that are not open yet. The assert stops the
    // test here if the twelve are not there, as the lines below look them up by level.
    ASSERT_EQ(CurrentScene().FindObjectsOfType<TheStore>(true).size(), 12u);
    TheStore& first = Stall(1);
    EXPECT_TRUE(first.IsActive);
    EXPECT_FALSE(first.isUnlocked);
    EXPECT_EQ(first.unlockPrice, 100);
    EXPECT_TRUE(first.storeCollider->Enabled());
    EXPECT_EQ(first.priceLabel->text, "100");
    EXPECT_FALSE(Stall(2).IsActive);
    // A padlocked stall shows its lock but keeps its collider off; stalls from level 3 on do not
    // even show the lock.
    EXPECT_TRUE(Stall(2).lockGroup->ActiveSelf());
    EXPECT_FALSE(Stall(2).storeCollider->Enabled());
    for (int level = 3; level <= 12; ++level) {
        EXPECT_FALSE(Stall(level).IsActive) << level;
        EXPECT_FALSE(Stall(level).lockGroup->ActiveSelf()) << level;
    }
    EXPECT_TRUE(Stall(3).NeedUnlockByAd);
    EXPECT_TRUE(Stall(8).NeedUnlockByAd);
}

TEST_F(StoreStall, PaymentStopsWhenCoinsRunOutAndResumesAfterARestart) {
    Frames(1);
    UserData::SetCoins(50);
    TheStore& first = Stall(1);
    // At a price of 100 the step is one coin, so 50 of the 70 calls pay and the other 20 must
    // change nothing.
    Pay(first, 70);
    EXPECT_EQ(first.unlockPrice, 50);
    EXPECT_EQ(UserData::Coins(), 0);
    EXPECT_FALSE(first.isUnlocked);
    EXPECT_NEAR(first.circleFill->GetFloat("_Arc2"), 180.0f, 1e-3);
    first.FarAway();
    Game().App().LoadSceneNow("Game");  // the stall saves as it goes away
    Frames(1);
    // The scene load replaced the stall that first refers to, so it is looked up again instead of
    // reusing the old reference.
    EXPECT_EQ(Stall(1).unlockPrice, 50);
    EXPECT_EQ(Stall(1).priceLabel->text, "50");
}

TEST_F(StoreStall, BuyingRaisesTheLevelOpensThePopupAndTheNextStalls) {
    Frames(1);
    UserData::SetCoins(5000);
    // A price of 100 takes a hundred steps of 1; the second stall's 1000 takes a hundred steps of
    // 10. The same number of calls therefore buys either one.
    Pay(Stall(1), 100);
    EXPECT_TRUE(Stall(1).isUnlocked);
    EXPECT_EQ(UserData::GameLevel(), 2);
    EXPECT_EQ(UserData::StoreUnlockedId(), 1);
    EXPECT_TRUE(Gm().isShowingLevelUpPopUp);
    EXPECT_TRUE(Find("LevelUpManager")->ActiveSelf());
    EXPECT_EQ(Manager().isShowingUIStatus, StoreManager::kJustClosed);
    // Stores are saved by an index from zero, so stall 1 is record 0.
    EXPECT_EQ(UserData::LoadStore(0).storeStatus, 1);
    EXPECT_TRUE(Stall(2).IsActive);
    EXPECT_TRUE(Stall(2).storeCollider->Enabled());
    EXPECT_EQ(Stall(2).unlockPrice, 1000);

    Pay(Stall(2), 100);
    EXPECT_TRUE(Stall(2).isUnlocked);
    // Progress goes from 1 to 3, not 2, which activates the ad stall and its coin twin together
    // and puts the padlock on stall 5.
    EXPECT_EQ(UserData::StoreUnlockedId(), 3);
    EXPECT_TRUE(Stall(3).IsActive);
    EXPECT_TRUE(Stall(4).IsActive);
    EXPECT_TRUE(Stall(5).lockGroup->ActiveSelf());
    EXPECT_EQ(UserData::Coins(), 5000 - 100 - 1000);
    // Bought stalls show the model of their level and keep their 5 x 5 trigger.
    Frames(1);
    ASSERT_FALSE(Stall(2).Store3D->Children().empty());
    EXPECT_EQ(Stall(2).Store3D->Children()[0]->Name(), "stall_1");
    EXPECT_EQ(Stall(2).storeCollider->Size(), glm::vec3(5, 1, 5));
}

TEST_F(StoreStall, AnAdStallStaysLockedWhileAdsAnswerNotReady) {
    Prepare([] {
        UserData::SetStoreUnlockedId(3);
        UserData::SetGameLevel(3);
    });
    TheStore& ad = Stall(3);
    ASSERT_TRUE(ad.IsActive);
    EXPECT_EQ(ad.unlockPrice, 100);
    EXPECT_FALSE(ad.iconCash->ActiveSelf());
    EXPECT_TRUE(ad.iconAds->ActiveSelf());
    const int coins = UserData::Coins();
    // The first hundred calls bring the price to zero and ask for the ad. The fifty after that
    // must leave the price at zero.
    Pay(ad, 150);
    EXPECT_FALSE(ad.isUnlocked);
    EXPECT_EQ(ad.unlockPrice, 0);
    EXPECT_EQ(UserData::Coins(), coins);  // ads cost no coins
    EXPECT_EQ(Manager().isShowingUIStatus, StoreManager::kNoPopup);
    EXPECT_EQ(AdsManager::RewardVideoComplete.Count(), 0u);
    ad.FarAway();
    // Progress towards an ad is not kept: walking away puts the full price back, unlike the
    // half-paid coin stall above.
    EXPECT_EQ(ad.unlockPrice, 100);
    // The coin twin moves progress on without the ad.
    UserData::SetCoins(100000);
    Pay(Stall(4), 100);
    EXPECT_TRUE(Stall(4).isUnlocked);
    EXPECT_TRUE(Stall(5).IsActive);
}

TEST_F(StoreStall, ARewardedAdBuysTheAdStall) {
    Prepare([] {
        UserData::SetStoreUnlockedId(3);
        UserData::SetGameLevel(3);
    });
    TheStore& ad = Stall(3);
    // Stops one step short, so that the next call is the one that reaches zero and makes the
    // request.
    Pay(ad, 99);
    ad.SetIsNearlyPlayer(true, false);  // reaches zero and asks, then "not ready" comes back
    EXPECT_FALSE(ad.isUnlocked);
    EXPECT_EQ(AdsManager::RewardVideoComplete.Count(), 0u);  // that answer ended the request
    // An ad network that rewards answers the stall's request with success.
    ad.AdCallbackSuccess(true);
    EXPECT_TRUE(ad.isUnlocked);
    EXPECT_EQ(UserData::GameLevel(), 4);
    // The reward must leave no listener behind, or a later ad could answer this stall again.
    EXPECT_EQ(AdsManager::RewardVideoComplete.Count(), 0u);
}

TEST_F(StoreStall, SalesGoOnWhileTheFarmIsShown) {
    Prepare([] { BoughtFirstStall(3, 5, 5); });
    ASSERT_EQ(Gm().sceneType, GameManager::SceneType::Farm);
    ASSERT_FALSE(Find("Store")->ActiveSelf());
    TheStore& stall = Stall(1);
    // Sales at speed 1 are 3.85 s apart, so the first and fifth lie 15.4 s apart and 25 s leaves
    // room for all five.
    Seconds(25.0f);
    // g = 3, s = 1, only Salad and Tomato: 27 coins a customer, five customers.
    EXPECT_EQ(stall.data.coinGet, 5 * 27);
    // One coin object stands for one customer, whatever that customer paid.
    EXPECT_EQ(stall.data.coinCount, 5);
    EXPECT_EQ(UserData::SaladCuaHang(), 0);
    EXPECT_EQ(UserData::TomatoCuaHang(), 0);
    EXPECT_EQ(stall.SpawnedCoins(), 5);
    // Out of stock: nobody is served, the pile stays.
    Seconds(10.0f);
    EXPECT_EQ(stall.data.coinGet, 5 * 27);
    EXPECT_FALSE(Manager().popupOutOfVegetable->ActiveSelf());  // tutorial not done yet
    // Customers hide their looks outside the store but keep queueing.
    auto* customer = stall.CustomerList[0].Get();
    ASSERT_NE(customer, nullptr);
    ASSERT_FALSE(customer->Object().Children().empty());
    EXPECT_FALSE(customer->Object().Children()[0]->ActiveSelf());
}

// Checks the waits of the rule table on the running game. The speed level has to be in the saved
// store before the scene loads, so it is written inside Prepare, and a stock of 1000 keeps a
// shortage from stretching an interval.
TEST_F(StoreStall, ServedCustomersComeAtTheCycleOfTheSpeedLevel) {
    struct Case {
        int speedLevel;
        bool speedUp;
        float cycle;
    };
    const Case cases[] = {{1, false, 3.85f}, {10, false, 2.5f}, {10, true, 1.3f}, {1, true, 2.65f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speedLevel << " fast " << c.speedUp);
        Prepare([&] {
            BoughtFirstStall(3, 1000, 1000);
            StoreData d = UserData::LoadStore(0);
            d.speedLevel = c.speedLevel;
            UserData::SaveStore(0, d);
        });
        Gm().SetSpeedUp(c.speedUp);
        std::vector<double> served;
        // A sale lowers the salad stock, so the change event serves as its time stamp.
        const int key = UserData::OnUpdateSaladCuaHang.AddFunction([&](int) { served.push_back(Time::GameTime()); });
        Seconds(20.0f);
        // The listener holds a reference to served, which dies at the end of this pass, so it has
        // to be removed first.
        UserData::OnUpdateSaladCuaHang.RemoveFunction(key);
        ASSERT_GE(served.size(), 4u);
        // Sales can only happen on a frame, so an interval may be off by a frame or so; the
        // tolerance is one and a half frames at 60 per second, 0.025 s.
        for (std::size_t i = 1; i < served.size(); ++i) EXPECT_NEAR(served[i] - served[i - 1], c.cycle, 1.5 / 60.0);
        Gm().SetSpeedUp(false);
    }
}

// The stall loads with no stock, so nothing sells before the loop, and the bills are then made by
// hand. The 61st still adds its 27 coins of pay but no coin object: 61 × 27 = 1647 coins in a pile
// of sixty.
TEST_F(StoreStall, ThePileStopsAtSixtyCoinsAndThePoolIsReused) {
    Prepare([] { BoughtFirstStall(3, 0, 0); });
    TheStore& stall = Stall(1);
    UserData::SetSaladCuaHang(1000);
    UserData::SetTomatoCuaHang(1000);
    for (int i = 0; i < 61; ++i) stall.CheckBill();
    EXPECT_EQ(stall.data.coinCount, 60);
    EXPECT_EQ(stall.data.coinGet, 61 * 27);
    EXPECT_EQ(stall.SpawnedCoins(), 60);
    EXPECT_EQ(stall.countCoin, 60);
    Frames(30);
    // The last coin of the fourth layer lands at row 3, column 5.
    const glm::vec3 last = stall.CoinList.back()->LocalPosition();
    const glm::vec3 base = stall.Object().LocalPosition();
    EXPECT_NEAR(last.x - base.x, 4.1f, 1e-3);
    EXPECT_NEAR(last.y, 0.9f, 1e-3);
    EXPECT_NEAR(last.z - base.z, 2.0f, 1e-3);

    const int coins = UserData::Coins();
    stall.GetCoin(glm::vec3(-57, 1, -65));
    // The pay arrives at once and in full, including the customer who got no coin object; the
    // coins themselves need the following two seconds to disappear.
    EXPECT_EQ(UserData::Coins(), coins + 61 * 27);
    EXPECT_EQ(stall.data.coinGet, 0);
    EXPECT_EQ(stall.data.coinCount, 0);
    EXPECT_EQ(stall.countCoin, 0);
    Seconds(2.0f);
    EXPECT_EQ(ActiveCoins(stall), 0);
    for (const auto& c : stall.CoinListPool) EXPECT_FALSE(c->ActiveSelf());
    EXPECT_EQ(stall.CoinListPool.size(), 60u);

    for (int i = 0; i < 60; ++i) stall.CheckBill();
    EXPECT_EQ(stall.SpawnedCoins(), 60);  // no new objects: the pool serves
    EXPECT_EQ(ActiveCoins(stall), 60);
    EXPECT_TRUE(stall.CoinListPool.empty());
    // Collecting nothing does nothing.
    stall.GetCoin(glm::vec3(0));
    // The call before this one collects the rebuilt pile, so only this second one meets an empty
    // stall.
    stall.GetCoin(glm::vec3(0));
    EXPECT_EQ(stall.data.coinGet, 0);
}

// WasStolen hides the pile and marks the stall; the next GetCoin then clears the amounts and the
// mark without paying. The tutorial index starts at 11 so that this same call can be seen moving
// it to 12.
TEST_F(StoreStall, AStolenPileIsClearedWithoutPay) {
    Prepare([] {
        BoughtFirstStall(3, 10, 10);
        UserData::SetTutorialIndex(11);
    });
    TheStore& stall = Stall(1);
    for (int i = 0; i < 4; ++i) stall.CheckBill();
    stall.WasStolen();
    EXPECT_EQ(ActiveCoins(stall), 0);
    const int coins = UserData::Coins();
    stall.GetCoin(glm::vec3(-35, 1, -58));
    EXPECT_EQ(UserData::Coins(), coins);
    EXPECT_EQ(stall.data.coinGet, 0);
    EXPECT_EQ(stall.data.coinCount, 0);
    EXPECT_FALSE(stall._wasStolen);
    EXPECT_EQ(UserData::TutorialIndex(), 12);
    // The pile builds again from the start; new objects are made until there are sixty.
    stall.CheckBill();
    EXPECT_EQ(stall.countCoin, 1);
    EXPECT_EQ(ActiveCoins(stall), 1);
    // The four stolen coins are not reused here, so the new bill makes a fifth object.
    EXPECT_EQ(stall.SpawnedCoins(), 5);
}

// The pile follows the saved coin count, not the money: 17 customers at 27 would have paid 459,
// while the record says 400, and both numbers must come back as stored.
TEST_F(StoreStall, AStoredPileIsRebuiltOnLoad) {
    Prepare([] {
        BoughtFirstStall(3, 0, 0);
        StoreData d = UserData::LoadStore(0);
        d.coinCount = 17;
        d.coinGet = 400;
        UserData::SaveStore(0, d);
    });
    EXPECT_EQ(Stall(1).countCoin, 17);
    EXPECT_EQ(ActiveCoins(Stall(1)), 17);
    EXPECT_EQ(Stall(1).data.coinGet, 400);
}

// The customer is placed under an empty object, so no stall gives it orders and the calls here
// alone decide what it does.
TEST(StoreCustomer, LeavingCancelsAPendingMealAndLooksChange) {
    testing::StoreScene scene;
    SceneObject* o = Instantiate("Prefabs/STORE/Customer", CurrentScene().CreateObject("queue"));
    scene.Frames(1);
    auto* customer = o->GetComponent<TheCustomer>();
    ASSERT_NE(customer->bowl.Get(), nullptr);
    EXPECT_GE(customer->myModelIndex, 2);
    EXPECT_LE(customer->myModelIndex, 10);
    customer->WalkAndEat(1.0f, 0.0f);
    scene.Seconds(0.5f);
    EXPECT_EQ(customer->lastAnim, "walk");
    customer->GoOutAndHide(0.5f);
    // By now 1.5 s have passed since WalkAndEat was told to walk for one second, so a meal left
    // pending would already have shown.
    scene.Seconds(1.0f);
    EXPECT_NE(customer->lastAnim, "eating");
    EXPECT_FALSE(customer->bowl->Object().ActiveSelf());
    EXPECT_FALSE(o->ActiveSelf());

    o->SetActive(true);
    // A single change could differ by luck, so twenty in a row are checked against the look just
    // before.
    for (int i = 0; i < 20; ++i) {
        const int before = customer->myModelIndex;
        customer->BarChangeModel(-1);
        EXPECT_NE(customer->myModelIndex, before);
    }
    customer->BarChangeModel(5);
    customer->BarChangeModel(5);
    EXPECT_EQ(customer->myModelIndex, 5);
    scene.Frames(1);
    // After all those changes one child may remain, so a new look has to remove the previous one;
    // the count is taken after a frame has passed.
    EXPECT_EQ(o->Children().size(), 1u);
}

}  // namespace
}  // namespace vt
