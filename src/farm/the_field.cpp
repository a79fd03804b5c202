/*
 * Runs one field from locked, through being paid off, to unlocked with tiles. ApplyLevel compares
 * the game level with MyLevel and, once the field is open, LoadInit restores its saved state.
 * SetIsNearlyPlayer then takes coins step by step until the price is gone, and UnlockField lays
 * the tiles. Progress lives in data, which is written on unlocking and when the field is disabled.
 * The group is told to forget its reach whenever this field's box is placed or resized.
 */
#include "farm/the_field.h"

#include <algorithm>

#include "core/define.h"
#include "core/game_manager.h"
#include "farm/farm_query.h"
#include "farm/farm_rules.h"
#include "farm/farm_sound.h"
#include "farm/the_field_group_status.h"
#include "farm/the_land.h"
#include "platform/settings_store.h"
#include "platform/tween.h"

namespace vt {
namespace {
void Show(const Ref<SceneObject>& o, bool v) {
    if (o) o->SetActive(v);
}

}  // namespace

void TheField::OnEnable() {
    // Subscribed while enabled: the farm is hidden while the store is shown, and
    // the level rises there.
    ListenWhileEnabled(UserData::OnUpdateGameLevel, &TheField::UpdateGameLevel);
    // Catches up on a level gained while the field was disabled. Before Start has run, Start does
    // this itself.
    if (started_) UpdateGameLevel(UserData::GameLevel());
}

void TheField::Start() {
    started_ = true;
    // Taken once, so the reach tests assume that the field does not move afterwards.
    worldCentre_ = Object().Position();
    if (theFieldGroupStatus) theFieldGroupStatus->ForgetReach();
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSpeedUp, &TheField::SpeedUp);
        isSpeedUp = gm->IsSpeedUp;
    }
    // With false, an open field's collider is left as the scene has it. Only a later level rise
    // has to switch back on what the locked state switched off.
    ApplyLevel(UserData::GameLevel(), false);
}

void TheField::OnDisable() {
    // data and dataKey are filled by LoadInit, which runs only for active fields; a locked field
    // has nothing to save.
    if (IsActive) SaveAll();
    // The sound's own timer is cancelled with this component's sequences.
    isUnlockingSE = false;
}

void TheField::SaveAll() {
    if (dataKey.empty()) return;
    UserData::SaveField(dataKey, data);
    for (const auto& land : landList_)
        if (land) land->SaveLand();
}

void TheField::ApplyLevel(int level, bool enableCollider) {
    // At game level 3, fields with MyLevel up to 3 open, the one with 4 shows its lock as the next
    // goal, and those from 5 on show neither lock nor info.
    if (MyLevel <= level) {
        Show(lockGroup, false);
        IsActive = true;
        if (enableCollider && fieldCollider) fieldCollider->SetEnabled(true);
        LoadInit();
    } else if (MyLevel == level + 1) {
        Show(lockGroup, true);
        if (theFieldGroupStatus) theFieldGroupStatus->ShowFieldInfo(true);
        if (fieldCollider) fieldCollider->SetEnabled(false);
    } else {
        Show(lockGroup, false);
        if (theFieldGroupStatus) theFieldGroupStatus->ShowFieldInfo(false);
        if (fieldCollider) fieldCollider->SetEnabled(false);
    }
}

void TheField::UpdateGameLevel(int value) {
    // An open field ignores further levels, since loading again would replace the payment made so
    // far with the last saved one.
    if (IsActive || isUnlocked) return;
    ApplyLevel(value, true);
}

void TheField::SpeedUp(bool value) {
    isSpeedUp = value;
    if (isUnlocked) Show(speedUpEffect, value);
}

void TheField::LoadInit() {
    dataKey = UserData::FieldKey(fieldType, fieldIndex);
    data = UserData::LoadField(dataKey);
    isUnlocked = data.fieldStatus == 1;
    landAmount = data.landAmount;
    if (isUnlocked) {
        Show(priceGroup, false);
        Show(fieldType == FieldType::LotusRoot ? lakeView : landView, true);
        // Tiles are made only when there are none, so a second load cannot lay them twice.
        if (landList_.empty()) GenerateLand(landAmount, false);
    } else {
        // A field still for sale has a small box, so the farmer must stand close to pay;
        // UnlockField widens it to 2.5.
        if (fieldCollider) fieldCollider->SetSize(glm::vec3(0.75f));
        if (theFieldGroupStatus) theFieldGroupStatus->ForgetReach();
        priceInit = farm::FieldPrice(MyLevel);
        unlockPrice = priceInit;
        // A negative stored price means that nothing is saved yet, so the full price applies.
        // Otherwise payment resumes, capped at the full price: with a price of 500, a stored 300
        // stays 300 and a stored 800 becomes 500.
        if (data.currentPrice < 0) {
            data.currentPrice = unlockPrice;
        } else {
            unlockPrice = std::min(data.currentPrice, priceInit);
        }
        RedrawPrice();
        Show(priceGroup, true);
        Show(landView, false);
        Show(lakeView, false);
    }
    if (theFieldGroupStatus) theFieldGroupStatus->ShowFieldInfo(true);
}

void TheField::RedrawPrice() {
    if (circleFill) circleFill->SetFloat("_Arc2", farm::PriceArc(unlockPrice, priceInit));
    if (priceLabel) priceLabel->text = Define::ConvertCoinView(unlockPrice, 1);
}

void TheField::GenerateLand(int amount, bool showAnimation) {
    // Read once before the loop, because the tiles added below join the group and could change its
    // status.
    const LandStatus groupStatus =
        theFieldGroupStatus ? theFieldGroupStatus->GetLandStatusWithPlayer() : LandStatus::None;
    for (int idx = 0; idx < amount; ++idx) {
        SceneObject* o = Instantiate(kLandTemplate, &Object());
        if (o == nullptr) return;
        const auto offset = farm::TileOffset(idx);
        o->SetLocalPosition({offset[0], 0.0f, offset[1]});
        // The object's name is the tile's save key.
        o->SetName(UserData::LandKey(dataKey, idx));
        auto* land = o->GetComponent<TheLand>();
        if (land == nullptr) continue;
        land->ShowLand(dataKey, idx, fieldType);
        if (showAnimation) {
            // New tiles catch up with the group so that it stays at one stage. Growing needs seed
            // and then water, in that order; a seeded group needs seed only, and in other states
            // the tiles stay bare.
            if (groupStatus == LandStatus::GrowUp) {
                land->Seeding(false);
                land->ReceiveWater(false);
            } else if (groupStatus == LandStatus::HaveSeed) {
                land->Seeding(false);
            }
            if (theFieldGroupStatus) theFieldGroupStatus->AddMoreLand(land);
        } else {
            land->NoAnim();
        }
        landList_.emplace_back(land);
    }
}

// Expects data to be marked unlocked already, because it saves data at the end.
void TheField::UnlockField() {
    Show(priceGroup, false);
    if (isSpeedUp) Show(speedUpEffect, true);
    if (fieldCollider) fieldCollider->SetSize({2.5f, 1.0f, 2.5f});
    if (theFieldGroupStatus) theFieldGroupStatus->ForgetReach();
    const Ref<SceneObject>& view = fieldType == FieldType::LotusRoot ? lakeView : landView;
    if (view) {
        // The ground opens from zero width to its full scale of 3 in half a second; y stays 1, so
        // it does not grow in height.
        view->SetLocalScale({0.0f, 1.0f, 0.0f});
        view->SetActive(true);
        Tweens::Scale(*view, {3.0f, 1.0f, 3.0f}, 0.5f);
    }
    GenerateLand(landAmount, true);
    UserData::SaveField(dataKey, data);
}

void TheField::StopUnlockSound() {
    // Nothing is stopped unless this field started the sound, as other fields use the same one.
    if (!isUnlockingSE) return;
    isUnlockingSE = false;
    farm::StopSE("SE_unlocking");
}

// Takes one payment step per call, so it has to be called repeatedly while the farmer stands here.
// A step of 20 turns a price of 100 and 50 coins into 80 and 30. A step of 0 takes nothing and
// silences the sound.
void TheField::SetIsNearlyPlayer(bool isNear) {
    if (!IsActive || isUnlocked) return;
    const int level = UserData::GameLevel();
    const int coins = UserData::Coins();
    const int pay = farm::PaymentStep(unlockPrice, coins, level);
    if (pay > 0) {
        unlockPrice -= pay;
        UserData::SetCoins(coins - pay);
        // Started on the first paying call only; later steps let it run on.
        if (!isUnlockingSE) farm::PlaySE("SE_unlocking", 0.0f, 1.0f, 1.0f);
        isUnlockingSE = true;
    } else {
        farm::StopSE("SE_unlocking");
        isUnlockingSE = false;
    }
    if (unlockPrice <= 0) {
        unlockPrice = 0;
        isUnlocked = true;
        farm::StopSE("SE_unlocking");
        farm::PlaySE("item_unlock");
        // Set before UnlockField, which writes data to storage.
        data.currentPrice = 0;
        data.fieldStatus = 1;
        UnlockField();
        // The flag has to be stored before the unlock is announced, because the barn recounts its
        // crops from these settings when it hears of it.
        SettingsStore::Current().SetInt(UserData::FruitUnlockedKey(fieldType), 1);
        UserData::UnlockNewField(static_cast<int>(fieldType));
        // Read once, so a single unlock moves the tutorial on by one step at most.
        const int step = UserData::TutorialIndex();
        if (step == 1) UserData::SetTutorialIndex(2);
        if (step == 4) UserData::SetTutorialIndex(5);
    }
    data.currentPrice = unlockPrice;
    RedrawPrice();
    // Each call restarts the quarter second. While calls keep coming the timer does not fire; once
    // the farmer leaves, the sound stops 0.25 seconds after the last call.
    if (soundTimer_ != 0) StopSequence(soundTimer_);
    soundTimer_ = DelayMethod(this, 0.25f, [this] {
        soundTimer_ = 0;
        isUnlockingSE = false;
        farm::StopSE("SE_unlocking");
    });
}

bool TheField::TouchedBy(const glm::vec3& centre, float radius) const {
    const BoxCollider* box = fieldCollider.Get();
    // The cached centre is valid only after Start, so an unstarted field counts as untouched.
    if (box == nullptr || !started_ || !box->Enabled()) return false;
    // The distance first: most fields are out of reach, and it is the cheap test.
    if (!farm::SphereTouchesBox(centre, radius, worldCentre_ + box->Center(), box->Size() * 0.5f)) return false;
    // Staff keep working the farm while another scene is shown.
    const auto* gm = GameManager::InstanceIfAny();
    return gm != nullptr ? gm->ActiveInScene(Object()) : Object().ActiveInHierarchy();
}

// Gives the box's corners even while the collider is disabled, unlike TouchedBy. The absolute
// value keeps lo below hi if a size is negative. On false, lo and hi are untouched.
bool TheField::ReachBox(glm::vec3& lo, glm::vec3& hi) const {
    const BoxCollider* box = fieldCollider.Get();
    if (box == nullptr || !started_) return false;
    const glm::vec3 centre = worldCentre_ + box->Center(), half = glm::abs(box->Size() * 0.5f);
    lo = centre - half;
    hi = centre + half;
    return true;
}

LandStatus TheField::GetLandStatus() const {
    // A field that is locked or still for sale reports None, whatever its group is doing.
    if (!IsActive || !isUnlocked || !theFieldGroupStatus) return LandStatus::None;
    return theFieldGroupStatus->GetLandStatus();
}

void TheField::CheckSeedingALL() {
    if (!IsActive || !isUnlocked || !theFieldGroupStatus) return;
    // The work covers the whole group, not just this field, and starts only if the group says that
    // it is needed.
    if (theFieldGroupStatus->CheckNeedSeedingAllRest()) theFieldGroupStatus->SeedingAllRest();
}

void TheField::CheckGrowUpALL() {
    if (!IsActive || !isUnlocked || !theFieldGroupStatus) return;
    if (theFieldGroupStatus->CheckNeedGrowUpAllReset()) theFieldGroupStatus->GrowUpAllRest();
}

void TheField::Inspect(Inspector& out) const {
    out.Field("fieldType", static_cast<int>(fieldType));
    out.Field("fieldIndex", fieldIndex);
    out.Field("MyLevel", MyLevel);
    out.Field("unlockPrice", unlockPrice);
    out.Field("priceInit", priceInit);
    out.Field("isUnlocked", isUnlocked);
    out.Field("IsActive", IsActive);
    out.Field("landAmount", landAmount);
    out.Field("dataKey", dataKey);
    out.Field("status", static_cast<int>(GetLandStatus()));
}

}  // namespace vt
