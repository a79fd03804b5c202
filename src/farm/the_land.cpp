/*
 * Holds one tile's stage and carries each change to the saved record and to the plant standing on
 * it. ShowLand has to run first, because it sets the key, crop and position that the other steps
 * use. Seeding, watering and harvesting then set the status before telling the plant, and SaveLand
 * writes the record only when it is called.
 */
#include "farm/the_land.h"

#include "core/game_manager.h"
#include "farm/farm_rules.h"
#include "farm/farm_sound.h"
#include "farm/the_seed.h"

namespace vt {

void TheLand::ShowLand(const std::string& fieldKey, int idx, FieldType type) {
    landIndex = idx;
    seedType = type;
    landKey = UserData::LandKey(fieldKey, idx);
    landData = UserData::LoadLand(landKey, idx, type);
    // The tile is the one it was built as, whatever a damaged record says.
    landData.seedType = type;
    landData.landId = idx;
    landStatus = landData.landStatus;
    worldPosition_ = Object().Position();
}

TheSeed* TheLand::SpawnSeed() {
    // A plant is made once and reused through later crops. Null comes back without a game manager
    // or when the crop has no entry in SeedList; callers then skip the visuals while the status
    // stands.
    if (seed) return seed.Get();
    auto* gm = GameManager::InstanceIfAny();
    const auto idx = static_cast<std::size_t>(seedType);
    if (gm == nullptr || idx >= gm->SeedList.size()) return nullptr;
    SceneObject* o = Instantiate(gm->SeedList[idx], &Object());
    if (o == nullptr) return nullptr;
    o->SetLocalPosition(glm::vec3(0.0f));
    o->SetActive(true);
    seed = o->GetComponent<TheSeed>();
    return seed.Get();
}

void TheLand::NoAnim() {
    TheSeed* s = SpawnSeed();
    if (s == nullptr) return;
    if (landStatus == LandStatus::GrowUp) s->ForceGrowUp();
    if (landStatus == LandStatus::HaveSeed) s->ForceShowLitteTree();
}

void TheLand::SetStatus(LandStatus status) {
    landStatus = status;
    landData.landStatus = status;
}

void TheLand::Seeding(bool isStaff) {
    if (landStatus == LandStatus::HaveSeed) return;
    // Set before the plant is told, since a plant that has to catch up reads its stage back from
    // this tile.
    SetStatus(LandStatus::HaveSeed);
    if (!isStaff) farm::Vibrate(EVibrationType::VibrateSuperLight_Peek);
    if (TheSeed* s = SpawnSeed()) s->Seeding();
}

void TheLand::ReceiveWater(bool isStaff) {
    if (landStatus == LandStatus::GrowUp) return;
    SetStatus(LandStatus::GrowUp);
    if (!isStaff) farm::Vibrate(EVibrationType::VibrateSuperLight_Peek);
    // Watering never creates a plant; without one, only the status and the record move on.
    if (seed) seed->GrowingUp();
}

bool TheLand::Clearing(bool isStaff) {
    if (landStatus == LandStatus::Clear) return false;
    SetStatus(LandStatus::Clear);
    // Without a plant the tile is still cleared, but no yield is counted, hence false.
    if (!seed) return false;
    seed->Clearing(seedType, isStaff);
    return true;
}

void TheLand::SaveLand() {
    if (!landKey.empty()) UserData::SaveLand(landKey, landData);
}

void TheLand::Inspect(Inspector& out) const {
    out.Field("landStatus", static_cast<int>(landStatus));
    out.Field("landIndex", landIndex);
    out.Field("seedType", static_cast<int>(seedType));
    out.Field("landKey", landKey);
}

}  // namespace vt
