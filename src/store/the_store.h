#pragma once
// One market stall: bought coin by coin (or by a rewarded ad), upgraded in two
// tracks, and once bought it serves its queue of four customers forever,
// consuming store stock and piling the customers' coins on the counter until
// the store player collects them. Its logic runs in every scene; only its
// visuals live in the Store group.
#include <array>
#include <vector>

#include "core/game_manager.h"
#include "core/user_data.h"
#include "platform/autosave.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "store/store_rules.h"

namespace vt {

class TheCustomer;

class TheStore : public Component, public SavesProgress {
public:
    // Layout.
    bool NeedUnlockByAd = false;
    // [0] entry of new customers, [1] head of the queue, [2] eating spot, [3] exit;
    // in the stall's own coordinates.
    std::array<glm::vec3, 4> WayPaths{};
    int MyLevel = 1;
    Ref<SceneObject> lockGroup;
    Ref<TextMesh> priceLabel;
    Ref<MeshRenderer> circleFill;
    Ref<SceneObject> priceGroup;
    Ref<SceneObject> iconCash, iconAds;
    Ref<SceneObject> Group3D;
    Ref<SceneObject> Store3D;
    Ref<SceneObject> bowl3D;
    Ref<TextMesh> storeLevelLabel, speedLevelLabel;
    Ref<MeshRenderer> popUpCircleFill;
    Ref<SceneObject> popUpCircleGroup;
    Ref<SceneObject> infoGroup;
    Ref<SceneObject> speedUpParticle;
    int storeIndex = 0;
    // Where coins are spawned; shares the transform of the stall's parent so
    // pile positions are in the stall parent's local coordinates.
    Ref<SceneObject> coinParent;
    Ref<BoxCollider> storeCollider;
    Ref<SceneObject> coinPile;  // "GEM" trigger over the pile

    // State.
    int unlockPrice = 0;
    StoreData data;
    bool isUnlocked = false;
    bool IsActive = false;
    int priceInit = 0;
    int storeLevel = 1, speedLevel = 1;
    bool wasShowPopup = false;
    int countDownShowPopup = kPopupCountdownFrames;
    bool isUnlockingSE = false;
    std::vector<Ref<TheCustomer>> CustomerList;
    int eatingIndex = 0;
    bool isFirstStart = true;
    std::vector<Ref<SceneObject>> CoinList;      // coins on the pile
    std::vector<Ref<SceneObject>> CoinListPool;  // collected coins, free for reuse
    float coinPosx = 0, coinPosz = 0, coinPosY = 0;
    int countCoin = 0;
    int coinX = 0;
    int limitCoinAmount = kCoinLimit;
    int poolIndex = 0;
    bool _wasStolen = false;
    bool isSpeedUp = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // The stall's record (earnings, coin pile, partly paid price), written
    // whenever progress is saved.
    void SaveProgress() override { Save(); }
    void Inspect(Inspector& out) const override;

    // The store player.
    void SetIsNearlyPlayer(bool isNear, bool isHoldTouch);
    void FarAway();
    void HideCirlceFill();
    void GetCoin(const glm::vec3& playerPos);
    void UpdateStoreLevel();
    void UpdateSpeedLevel();
    // The thief.
    void WasStolen();

    void UpdateGameLevel(int value);
    void SpeedUp(bool value);
    void SwitchScene(GameManager::SceneType type);
    void AdCallbackSuccess(bool isSuccess);

    // Coin objects ever spawned by this stall (at most limitCoinAmount).
    int SpawnedCoins() const { return static_cast<int>(spawned_.size()); }
    // One served customer's bill, applied to store stock and the pile.
    void CheckBill();

private:
    // The rewarded ad of an ad stall, while it is up.
    Connection rewardVideoComplete_;
    void ApplyVisibility(bool switchColliderOn);
    void LoadStall();
    void ShowLevels();
    void SetStallModel(int level);
    void RedrawPrice();
    void UnlockStore();
    void FinishPurchase();
    void OpenSale();
    Sequence SaleCycle();
    void StartCycle();
    void ResetCoinLayout();
    void PlaceCoin();
    void Save();
    void StopUnlockingSE();
    void SetColliderSize(float size);
    glm::vec3 LocalPos() const;
    static bool Fast(const TheStore& s);

    std::vector<Ref<SceneObject>> spawned_;
    bool saleOpen_ = false;
};

}  // namespace vt
