/*
 * Runs a stall from locked to bought and then through an endless chain of sale cycles. Visibility
 * decides whether the saved record is loaded; a loaded stall either takes payment while the player
 * stands near or, once bought, opens its sale. Each cycle feeds one customer, turns store stock
 * into earnings through CheckBill and drops a coin on the pile, and GetCoin later pays the
 * earnings out. The record in data is shared by all these steps and written by Save. Earnings and
 * pile are counted apart, so the number of visible coins says nothing about their worth.
 */
#include "store/the_store.h"

#include <algorithm>

#include "core/custom_vibration.h"
#include "core/define.h"
#include "core/se_manager.h"
#include "platform/tween.h"
#include "services/ads_manager.h"
#include "store/store_manager.h"
#include "store/the_customer.h"

namespace vt {
namespace {

constexpr const char* kUnlockingSE = "SE_unlocking";

void PlaySE(const char* name) {
    if (auto* se = SEManager::InstanceIfAny()) se->PlaySE(name);
}

void SetActive(const Ref<SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

StoreManager* Manager() { return StoreManager::InstanceIfAny(); }

void SetStatus(int status) {
    if (auto* m = Manager()) m->isShowingUIStatus = status;
}

CropAmounts StoreStock() {
    CropAmounts stock{};
    for (FieldType crop : kAllFieldTypes) stock[static_cast<int>(crop)] = UserData::CuaHang(crop);
    return stock;
}

}  // namespace

bool TheStore::Fast(const TheStore& s) { return s.isSpeedUp; }

glm::vec3 TheStore::LocalPos() const { return Object().LocalPosition(); }

void TheStore::OnEnable() { ListenWhileEnabled(UserData::OnUpdateGameLevel, &TheStore::UpdateGameLevel); }

void TheStore::OnDisable() {
    Save();
}

void TheStore::Start() {
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSpeedUp, &TheStore::SpeedUp);
        Listen(gm->OnSwitchScene, &TheStore::SwitchScene);
    }
    SetActive(speedUpParticle, false);
    ApplyVisibility(false);
    // This must follow ApplyVisibility, which loads the record: isUnlocked and IsActive are still
    // false before it, so neither the speed-up nor the scene's visibility would be applied to a
    // bought stall.
    if (auto* gm = GameManager::InstanceIfAny()) {
        if (isUnlocked && gm->IsSpeedUp) SpeedUp(true);
        SwitchScene(gm->sceneType);
    }
}

// Hidden and Padlocked leave IsActive false, so UpdateGameLevel tries again at the next level
// change. That later call passes true because the earlier pass switched the collider off; Start
// passes false and leaves an active stall's collider as the layout set it.
void TheStore::ApplyVisibility(bool switchColliderOn) {
    switch (VisibilityFor(UserData::StoreUnlockedId(), MyLevel)) {
        case StallVisibility::Hidden:
            SetActive(lockGroup, false);
            if (storeCollider) storeCollider->SetEnabled(false);
            break;
        case StallVisibility::Active:
            SetActive(lockGroup, false);
            IsActive = true;
            LoadStall();
            if (switchColliderOn && storeCollider) storeCollider->SetEnabled(true);
            break;
        case StallVisibility::Padlocked:
            SetActive(lockGroup, true);
            if (storeCollider) storeCollider->SetEnabled(false);
            break;
    }
}

void TheStore::LoadStall() {
    // PlaceCoin below stacks from countCoin and coinPosY, so the layout has to be zeroed before
    // the saved pile is rebuilt.
    ResetCoinLayout();
    data = UserData::LoadStore(storeIndex);
    isUnlocked = data.storeStatus == 1;
    storeLevel = ClampLevel(data.storeLevel);
    speedLevel = ClampLevel(data.speedLevel);
    ShowLevels();
    if (isUnlocked) {
        SetActive(priceGroup, false);
        SetActive(Group3D, true);
        SetColliderSize(5.0f);
        SetStallModel(storeLevel);
        OpenSale();
        // Rebuilds only the look of the pile. The coins' worth is already in data.coinGet, and
        // coinCount is not raised here, so loading does not earn anything twice.
        const int coins = std::clamp(data.coinCount, 0, limitCoinAmount);
        for (int i = 0; i < coins; ++i) PlaceCoin();
        return;
    }
    SetColliderSize(1.0f);
    priceInit = StallUnlockPrice(MyLevel);
    // A partly paid stall resumes where it was left; a damaged record cannot
    // raise the price above the full one.
    if (data.currentPrice < 0) data.currentPrice = priceInit;
    unlockPrice = std::min(data.currentPrice, priceInit);
    // An ad stall ignores the recorded price and starts from the full number of steps after each
    // load.
    if (NeedUnlockByAd) {
        unlockPrice = priceInit = kAdUnlockSteps;
        SetActive(iconCash, false);
        if (priceLabel) priceLabel->Object().SetActive(false);
        SetActive(iconAds, true);
    } else {
        SetActive(iconCash, true);
        SetActive(iconAds, false);
    }
    RedrawPrice();
    SetActive(priceGroup, true);
}

void TheStore::ShowLevels() {
    if (storeLevelLabel) storeLevelLabel->text = std::to_string(storeLevel);
    if (speedLevelLabel) speedLevelLabel->text = std::to_string(speedLevel);
}

void TheStore::SetStallModel(int level) {
    if (!Store3D) return;
    for (SceneObject* child : Store3D->Children()) Destroy(child);
    SceneObject* model = Instantiate("Prefabs/STORE/stall_" + std::to_string(ClampLevel(level)), Store3D.Get());
    if (model != nullptr) model->SetLocalPosition(glm::vec3(0.0f));
}

void TheStore::RedrawPrice() {
    if (circleFill) circleFill->SetFloat("_Arc2", RingAngle(unlockPrice, priceInit));
    if (priceLabel) priceLabel->text = Define::ConvertCoinView(unlockPrice, 1);
}

void TheStore::SetColliderSize(float size) {
    if (storeCollider) storeCollider->SetSize({size, 1.0f, size});
}

void TheStore::StopUnlockingSE() {
    if (!isUnlockingSE) return;
    isUnlockingSE = false;
    if (auto* se = SEManager::InstanceIfAny()) se->StopSE(kUnlockingSE);
}

// Each call while the player is near counts as one step. On a bought stall it runs down the popup
// countdown, which a held touch pauses without resetting; on an unbought one it pays one
// instalment of the price. FarAway ends the visit and resets the countdown.
void TheStore::SetIsNearlyPlayer(bool isNear, bool isHoldTouch) {
    if (!IsActive || !isNear) return;
    if (isUnlocked) {
        if (wasShowPopup || isHoldTouch) return;
        --countDownShowPopup;
        if (countDownShowPopup >= 0) {
            SetActive(popUpCircleGroup, true);
            if (popUpCircleFill)
                popUpCircleFill->SetFloat("_Arc2", RingAngle(countDownShowPopup, kPopupCountdownFrames));
            SetActive(infoGroup, false);
        } else {
            SetStatus(StoreManager::kNoPopup);
        }
        return;
    }

    auto startSE = [this] {
        // Payment repeats on every call, so the flag lets the sound start once and keep running
        // until StopUnlockingSE clears it.
        if (isUnlockingSE) return;
        isUnlockingSE = true;
        PlaySE(kUnlockingSE);
    };
    if (NeedUnlockByAd) {
        if (unlockPrice > 0) {
            --unlockPrice;
            startSE();
        }
    } else {
        const int step = PaymentStep(priceInit, unlockPrice, UserData::Coins());
        if (step > 0) {
            unlockPrice -= step;
            UserData::SetCoins(UserData::Coins() - step);
            startSE();
        } else {
            isUnlockingSE = true;  // so the stop below always reaches the sound
            StopUnlockingSE();
        }
    }
    if (UserData::TutorialIndex() == 10) UserData::SetTutorialIndex(11);

    if (unlockPrice <= 0) {
        if (NeedUnlockByAd) {
            if (auto* m = Manager()) m->ShowAd(true);
            // Connected before the ad is requested, because the branch without an ads manager
            // answers through this same signal straight away.
            rewardVideoComplete_ = AdsManager::RewardVideoComplete.Connect(this, &TheStore::AdCallbackSuccess);
            if (auto* ads = AdsManager::Instance()) {
                ads->ShowRewardVideo();
            } else {
                AdsManager::RewardVideoComplete.Invoke(false);  // no ad network: not earned
            }
        } else {
            FinishPurchase();
        }
    }
    // Keeps the partial payment in the record, so any Save from here on stores it. After a
    // purchase FinishPurchase has already set the recorded price to 0.
    if (!isUnlocked) data.currentPrice = unlockPrice;
    RedrawPrice();
}

void TheStore::AdCallbackSuccess(bool isSuccess) {
    // The signal is shared by the whole game, so the stall lets go of it after one answer; the
    // result of an ad shown elsewhere must not buy this stall.
    rewardVideoComplete_.Disconnect();
    if (auto* m = Manager()) m->ShowAd(false);
    if (isSuccess && !isUnlocked) FinishPurchase();
}

// The unlocked state goes into both the fields and the record before UnlockStore runs, since that
// call saves the record and opens the sale.
void TheStore::FinishPurchase() {
    StopUnlockingSE();
    PlaySE("powerupdrink_popup");
    unlockPrice = 0;
    isUnlocked = true;
    SetStatus(StoreManager::kJustClosed);
    data.currentPrice = 0;
    data.storeStatus = 1;
    UnlockStore();
    if (UserData::TutorialIndex() == 8) {
        UserData::SetTutorialIndex(9);
    } else {
        // The buyer is still standing at the stall, so this holds back the popup countdown until
        // FarAway clears the flag.
        wasShowPopup = true;
    }
}

void TheStore::UnlockStore() {
    // Written before the game level goes up: stalls listening for the level read this id in
    // ApplyVisibility to decide whether they appear.
    UserData::SetStoreUnlockedId(UnlockedIdAfterBuying(UserData::StoreUnlockedId(), MyLevel));
    auto* gm = GameManager::InstanceIfAny();
    if (gm != nullptr && gm->IsSpeedUp) SpeedUp(true);
    UserData::SetGameLevel(UserData::GameLevel() + 1);
    if (UserData::GameLevel() <= 13 && gm != nullptr) gm->ShowLevelUpPopUp();
    SetActive(priceGroup, false);
    // A purchase can complete outside the Store scene, so the visuals follow the current scene
    // here just as SwitchScene would set them.
    SetActive(Group3D, gm == nullptr || gm->sceneType == GameManager::SceneType::Store);
    SetColliderSize(5.0f);
    SetStallModel(1);
    Save();
    OpenSale();
}

void TheStore::FarAway() {
    StopUnlockingSE();
    wasShowPopup = false;
    HideCirlceFill();
    // Progress towards an ad is lost on walking away, whereas a stall bought with coins keeps what
    // was paid.
    if (NeedUnlockByAd && !isUnlocked && IsActive) {
        unlockPrice = kAdUnlockSteps;
        RedrawPrice();
    }
}

void TheStore::HideCirlceFill() {
    countDownShowPopup = kPopupCountdownFrames;
    if (popUpCircleFill) popUpCircleFill->SetFloat("_Arc2", 360.0f);
    SetActive(popUpCircleGroup, false);
    SetActive(infoGroup, true);
}

void TheStore::UpdateGameLevel(int) {
    // Loading happens once. Running it again on an active stall would replace live progress with
    // the stored record and stack the saved coins a second time.
    if (!IsActive && !isUnlocked) ApplyVisibility(true);
}

void TheStore::SpeedUp(bool value) {
    isSpeedUp = value;
    SetActive(speedUpParticle, value);
}

void TheStore::SwitchScene(GameManager::SceneType type) {
    if (IsActive && isUnlocked) SetActive(Group3D, type == GameManager::SceneType::Store);
}

void TheStore::UpdateStoreLevel() {
    // The new level counts from the next bill, as CheckBill reads storeLevel each time; at the top
    // level the clamp leaves it unchanged.
    storeLevel = ClampLevel(storeLevel + 1);
    Save();
    ShowLevels();
    SetStallModel(storeLevel);
}

void TheStore::UpdateSpeedLevel() {
    // A running cycle keeps the speed level it started with, so the upgrade shows from the next
    // cycle.
    speedLevel = ClampLevel(speedLevel + 1);
    Save();
    ShowLevels();
}

void TheStore::Save() {
    // Until the stall is active its record has not been loaded, and saving would overwrite the
    // stored one with default values.
    if (!IsActive) return;
    data.storeLevel = storeLevel;
    data.speedLevel = speedLevel;
    if (isUnlocked) data.storeStatus = 1;
    UserData::SaveStore(storeIndex, data);
}

// ---- Sale ----------------------------------------------------------------------

void TheStore::OpenSale() {
    // Both loading a bought stall and buying one lead here; the guard prevents a second set of
    // customers and a second chain of cycles.
    if (saleOpen_) return;
    saleOpen_ = true;
    const auto* m = Manager();
    const std::string base = m != nullptr ? m->theCustomerBase : std::string("Prefabs/STORE/Customer");
    CustomerList.clear();
    for (int i = 0; i < kCustomersPerStall; ++i) {
        SceneObject* o = Instantiate(base, &Object());
        if (o == nullptr) continue;
        o->SetName(Object().Name() + ".Customer_" + std::to_string(i));
        o->SetLocalPosition(WayPaths[1] + glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
        // The last customer starts hidden. It is the one the first cycle brings in at the entry
        // when the first customer has eaten.
        o->SetActive(i < kCustomersPerStall - 1);
        CustomerList.emplace_back(o->GetComponent<TheCustomer>());
    }
    StartCycle();
}

void TheStore::StartCycle() { StartSequence(SaleCycle()); }

// Serves one customer and then starts its own successor, so exactly one cycle should be running
// per stall. The speed level is read once at the top and holds for the whole cycle.
Sequence TheStore::SaleCycle() {
    const int s = speedLevel;
    if (isFirstStart) {
        isFirstStart = false;
        co_await Wait(FirstCycleWait(Fast(*this), s, Random::Range(1, 4)));
    }
    if (!CanServe(StoreStock())) {
        if (UserData::TutorialIndex() >= 12)
            if (auto* m = Manager()) m->ShowPopupOutOfVegetable();
        // Without stock nobody moves and eatingIndex stays put, so the same customer is served
        // when a later cycle finds enough.
        co_await Wait(OutOfStockWait(Fast(*this), s));
        StartCycle();
        co_return;
    }

    const int served = eatingIndex;
    // The customer served in the previous cycle, who may still be walking out. With four
    // customers, served 0 gives (0 + 3) % 4 = 3, and served 1 gives 0.
    const int leaving = (served + kCustomersPerStall - 1) % kCustomersPerStall;
    auto customer = [this](int i) -> TheCustomer* {
        return i < static_cast<int>(CustomerList.size()) ? CustomerList[static_cast<std::size_t>(i)].Get() : nullptr;
    };

    // Taken once so that the move, the turn and the next two waits agree. Later steps ask again,
    // so a speed-up changed in mid-cycle takes hold from the third wait.
    const bool fast = Fast(*this);
    SetActive(bowl3D, true);
    if (TheCustomer* c = customer(served)) {
        c->WalkAndEat(ServeMoveTime(fast), 0.0f);
        Tweens::LocalMove(c->Object(), WayPaths[2], ServeMoveTime(fast));
        Tweens::LocalRotate(c->Object(), {0.0f, -10.0f, 0.0f}, ServeTurnTime(fast));
    }
    // The rest of the queue steps up; the one who just ate keeps walking out.
    for (int i = 0; i < kCustomersPerStall; ++i) {
        TheCustomer* c = customer(i);
        if (c == nullptr || i == served || i == leaving || !c->Object().ActiveSelf()) continue;
        c->Walk(kQueueStepTime, kQueueStepDelay);
        Tweens::LocalMove(c->Object(), c->Object().LocalPosition() - glm::vec3(kQueueStep, 0, 0), kQueueStepTime)
            .SetDelay(kQueueStepDelay);
    }
    co_await Wait(StepWait(fast, s));

    SetActive(bowl3D, false);
    co_await Wait(StepWait(fast, s));

    for (int i = 0; i < kCustomersPerStall; ++i) {
        TheCustomer* c = customer(i);
        // Only a hidden figure is sent back to the entry. The one leaving since the last cycle
        // must therefore finish its exit within kExitTurnTime plus two step waits; one still
        // visible here is passed over and misses its turn to rejoin.
        if (c == nullptr || c->Object().ActiveSelf()) continue;
        // Placed and turned while still hidden, so it does not appear at the exit for a moment.
        c->Object().SetLocalPosition(WayPaths[0]);
        c->Object().SetLocalEulerAngles(glm::vec3(0.0f));
        c->Object().SetActive(true);
        c->Walk(1.0f, 0.0f);
        Tweens::LocalMove(c->Object(), WayPaths[0] - glm::vec3(kQueueStep, 0, 0), 1.0f);
    }
    co_await Wait(StepWait(Fast(*this), s));

    CheckBill();
    if (TheCustomer* c = customer(served)) {
        const float exit = ExitMoveTime(Fast(*this));
        Tweens::LocalMove(c->Object(), WayPaths[3], exit);
        Tweens::LocalRotate(c->Object(), {0.0f, -90.0f, 0.0f}, kExitTurnTime);
        // Uses the same time as the move, so the figure vanishes on reaching the exit. The cycle
        // itself waits only for the turn.
        c->GoOutAndHide(exit);
    }
    co_await Wait(kExitTurnTime);

    // Advanced before the next cycle starts, because that cycle reads it to pick its customer;
    // after index 3 of four it wraps to 0.
    eatingIndex = (eatingIndex + 1) % kCustomersPerStall;
    StartCycle();
}

void TheStore::CheckBill() {
    const CropAmounts before = StoreStock();
    // The namespace is spelled out because the member function of the same name hides the free
    // one. The bill is worked out on a snapshot, and only crops that changed are written back: 7
    // before and 5 after sets 5 and notes 2 sold.
    const Bill bill = vt::CheckBill(UserData::GameLevel(), storeLevel, before);
    for (FieldType crop : kStoreCropOrder) {
        const int i = static_cast<int>(crop);
        if (bill.stockAfter[i] == before[i]) continue;
        UserData::SetCuaHang(crop, bill.stockAfter[i]);
        UserData::NoteSold(before[i] - bill.stockAfter[i]);
    }
    data.coinGet = SaturatingAdd(data.coinGet, bill.coins);
    // A full pile stops growing, but the line above still adds the bill, so earnings continue
    // without a new coin.
    if (data.coinCount < limitCoinAmount) {
        ++data.coinCount;
        PlaceCoin();
    }
}

// ---- Coin pile -----------------------------------------------------------------

void TheStore::ResetCoinLayout() {
    countCoin = 0;
    coinX = 0;
    coinPosY = 0.0f;
    coinPosx = LocalPos().x + kCoinPileStartX;
    coinPosz = LocalPos().z;
}

// Spawns new coins until the stall has made limitCoinAmount of them and afterwards reuses
// collected ones. The coin jumps from the stall's position to the slot numbered countCoin, and the
// height of the following slot becomes the start height of the next coin.
void TheStore::PlaceCoin() {
    SceneObject* coin = nullptr;
    if (static_cast<int>(spawned_.size()) < limitCoinAmount) {
        auto* gm = GameManager::InstanceIfAny();
        coin = Instantiate(gm != nullptr ? gm->Cash3D : std::string("Prefabs/STORE/Cash3D"),
                           coinParent ? coinParent.Get() : Object().Parent());
        if (coin == nullptr) return;
        coin->SetName(Object().Name() + ".coin");
        spawned_.emplace_back(coin);
    } else {
        // Every coin is either on the pile or free in the pool, so a free one
        // exists while the pile is below the limit.
        while (!CoinListPool.empty() && coin == nullptr) {
            // The pool shrinks as coins leave it, so the index is wrapped to its present size:
            // poolIndex 7 with 5 coins takes slot 2. Entries whose object is gone are dropped and
            // the search goes on.
            const std::size_t at = static_cast<std::size_t>(poolIndex) % CoinListPool.size();
            coin = CoinListPool[at].Get();
            CoinListPool.erase(CoinListPool.begin() + static_cast<std::ptrdiff_t>(at));
        }
        if (coin == nullptr) return;
        poolIndex = (poolIndex + 1) % limitCoinAmount;
    }
    // GetCoin pools coins while they are still flying. A leftover tween would drag the reused coin
    // to the player and hide it, and the shrinking has left its scale below 1.
    Tweens::Kill(*coin);
    coin->SetActive(true);
    coin->SetLocalScale(glm::vec3(1.0f));
    const glm::vec3 base = LocalPos();
    coin->SetLocalPosition(base + glm::vec3(0.0f, coinPosY, 0.0f));
    coin->SetLocalEulerAngles({0.0f, Random::Range(-5.0f, 5.0f), 0.0f});
    const glm::vec3 offset = CoinPileOffset(countCoin);
    Tweens::LocalJump(*coin, {base.x + offset.x, offset.y, base.z + offset.z}, 2.0f, 1, 0.25f);
    CoinList.emplace_back(coin);
    ++countCoin;
    const glm::vec3 next = CoinPileOffset(countCoin);
    coinX = countCoin % 5;
    coinPosx = base.x + kCoinPileStartX;
    coinPosz = base.z + next.z;
    coinPosY = next.y;
}

void TheStore::GetCoin(const glm::vec3& playerPos) {
    if (countCoin <= 0) return;
    if (!_wasStolen) PlaySE("SE_mixkit_1");
    ResetCoinLayout();
    float delay = 0.0f;
    // Runs from the last coin placed to the first. Even indexes fly and odd ones just vanish: of
    // five coins, 4, 2 and 0 leave at 0, 0.015 and 0.03 seconds. After a theft none fly.
    for (int i = static_cast<int>(CoinList.size()) - 1; i >= 0; --i) {
        SceneObject* coin = CoinList[static_cast<std::size_t>(i)].Get();
        if (coin == nullptr) continue;
        const bool flies = !_wasStolen && coin->ActiveSelf() && i % 2 == 0;
        if (flies) {
            Tweens::Kill(*coin);
            Tweens::LocalJump(*coin, playerPos, 2.0f, 1, 0.25f).SetDelay(delay);
            Tweens::Scale(*coin, glm::vec3(0.25f), 0.25f).SetDelay(delay).OnComplete([c = Ref<SceneObject>(coin)] {
                if (c) c->SetActive(false);
            });
            delay += 0.015f;
        } else {
            coin->SetActive(false);
        }
        if (static_cast<int>(CoinListPool.size()) < limitCoinAmount) CoinListPool.emplace_back(coin);
    }
    CoinList.clear();
    if (!_wasStolen) {
        // Pays the whole sum in one go, however many coins were on the pile. After a theft this is
        // skipped, yet the record below is cleared all the same.
        UserData::AddCoins(data.coinGet);
        CustomVibration::Do(EVibrationType::Success);
    }
    data.coinGet = 0;
    data.coinCount = 0;
    if (UserData::TutorialIndex() == 11) UserData::SetTutorialIndex(12);
    _wasStolen = false;
}

void TheStore::WasStolen() {
    // Only marks the theft and hides the coins. Pile and earnings stay on record until the next
    // GetCoin clears them without paying.
    _wasStolen = true;
    for (const auto& coin : CoinList)
        if (coin) coin->SetActive(false);
}

void TheStore::Inspect(Inspector& out) const {
    out.Field("NeedUnlockByAd", NeedUnlockByAd);
    out.Field("MyLevel", MyLevel);
    out.Field("storeIndex", storeIndex);
    out.Field("unlockPrice", unlockPrice);
    out.Field("priceInit", priceInit);
    out.Field("isUnlocked", isUnlocked);
    out.Field("IsActive", IsActive);
    out.Field("storeLevel", storeLevel);
    out.Field("speedLevel", speedLevel);
    out.Field("wasShowPopup", wasShowPopup);
    out.Field("countDownShowPopup", countDownShowPopup);
    out.Field("eatingIndex", eatingIndex);
    out.Field("countCoin", countCoin);
    out.Field("coinGet", data.coinGet);
    out.Field("coinCount", data.coinCount);
    out.Field("currentPrice", data.currentPrice);
    out.Field("_wasStolen", _wasStolen);
    out.Field("isSpeedUp", isSpeedUp);
    out.Field("spawnedCoins", SpawnedCoins());
    for (std::size_t i = 0; i < WayPaths.size(); ++i) out.Field("WayPaths_" + std::to_string(i), WayPaths[i]);
}

}  // namespace vt
