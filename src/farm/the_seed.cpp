/*
 * Shows the plant on a tile as one of three objects, moves between them with timed sequences, and
 * turns a harvest into counts and sometimes a flying produce. The sequences count themselves in
 * growing_. If the plant is disabled while one runs, or is asked to grow while disabled,
 * interrupted_ is set and the next enable jumps to the stage held by the parent tile. The tile
 * must therefore update its status before calling in here.
 */
#include "farm/the_seed.h"

#include "core/game_manager.h"
#include "core/user_data.h"
#include "farm/farm_rules.h"
#include "farm/farm_sound.h"
#include "farm/fruit.h"
#include "farm/produce_pool.h"
#include "farm/the_land.h"
#include "platform/tween.h"

namespace vt {
namespace {
void Show(const Ref<SceneObject>& o, bool v) {
    if (o) o->SetActive(v);
}
}  // namespace

float TheSeed::S() const { return farm::PlantScale(seedType); }

// Hiding the farm cancels a growth half way; it is finished when the farm shows.
void TheSeed::OnDisable() {
    if (growing_ > 0) interrupted_ = true;
    // A cancelled sequence never reaches its closing decrement, so the count is zeroed here.
    growing_ = 0;
}

void TheSeed::OnEnable() {
    if (!interrupted_) return;
    interrupted_ = false;
    Snap();
}

void TheSeed::Snap() {
    // The tile is found through the parent, which is where TheLand::SpawnSeed puts the plant.
    const TheLand* land = Object().Parent() ? Object().Parent()->GetComponent<TheLand>() : nullptr;
    if (land == nullptr) return;
    switch (land->landStatus) {
        case LandStatus::GrowUp: ForceGrowUp(); break;
        case LandStatus::HaveSeed: ForceShowLitteTree(); break;
        default:
            Show(seed, false);
            Show(littleTree, false);
            Show(growUpTree, false);
            break;
    }
}

// The seed appears at 0.5 s and gives way at 1.25 s to the young plant, whose scaling ends at 2 s.
Sequence TheSeed::SeedingSeq() {
    ++growing_;
    co_await Wait(0.5f);
    Show(seed, true);
    co_await Wait(0.75f);
    Show(seed, false);
    if (littleTree) {
        // Shrunk before it is activated, so the plant doesn't flash up at its former size.
        littleTree->SetLocalScale(glm::vec3(0.0f));
        littleTree->SetActive(true);
        Tweens::Scale(*littleTree, glm::vec3(S()), 0.75f);
    }
    --growing_;
}

Sequence TheSeed::GrowUpSeq() {
    ++growing_;
    if (growUpTree) {
        growUpTree->SetLocalScale(glm::vec3(0.0f));
        growUpTree->SetActive(true);
        Tweens::Scale(*growUpTree, glm::vec3(S()), 0.75f);
    }
    // The young plant swells to 1.25 times its scale while the ripe one grows from nothing, then
    // is hidden. The swollen size doesn't linger, as both ways of showing it again set the scale
    // first.
    if (littleTree) Tweens::Scale(*littleTree, glm::vec3(1.25f * S()), 0.75f);
    co_await Wait(0.75f);
    Show(littleTree, false);
    --growing_;
}

// A tile worked by the staff while the farm is hidden shows its new stage
// when the farm shows again, without the growing animation.
void TheSeed::Seeding() {
    if (IsActiveAndEnabled()) {
        StartSequence(SeedingSeq());
    } else {
        interrupted_ = true;
    }
}
void TheSeed::GrowingUp() {
    if (IsActiveAndEnabled()) {
        StartSequence(GrowUpSeq());
    } else {
        interrupted_ = true;
    }
}

void TheSeed::ForceShowLitteTree() {
    Show(seed, false);
    if (littleTree) {
        littleTree->SetLocalScale(glm::vec3(S()));
        littleTree->SetActive(true);
    }
}

void TheSeed::ForceGrowUp() {
    Show(seed, false);
    Show(littleTree, false);
    if (growUpTree) {
        // The scale is set outright because an interrupted growth can leave it anywhere between
        // zero and full.
        growUpTree->SetLocalScale(glm::vec3(S()));
        growUpTree->SetActive(true);
    }
}

void TheSeed::Clearing(FieldType type, bool isStaff) {
    if (!IsValidFieldType(type)) return;
    if (!isStaff) farm::Vibrate(EVibrationType::VibrateSuperLight_Peek);
    const int yield = farm::HarvestYield(type);
    // The yield is booked before any produce is thrown, so neither the random draw nor a missing
    // prefab below changes the count.
    UserData::NoteHarvested(yield);
    // Staff and player harvests go to separate counts; TheStaff compares the staff one with its
    // carrying capacity.
    if (isStaff) {
        UserData::SetThuHoachStaff(type, UserData::ThuHoachStaff(type) + yield);
    } else {
        UserData::SetThuHoach(type, UserData::ThuHoach(type) + yield);
    }
    // A sequence left running would bring a growth stage back on the emptied tile. Stopped ones
    // don't count themselves down, so growing_ is reset by hand.
    StopAllSequences();
    growing_ = 0;
    auto* gm = GameManager::InstanceIfAny();
    if (gm != nullptr && gm->sceneType == GameManager::SceneType::Farm && Random::Range(0, 100) > 50) {
        const auto idx = static_cast<std::size_t>(type);
        if (idx < gm->FruitList.size()) {
            SceneObject* farmGroup = gm->FarmList.empty() ? nullptr : gm->FarmList[0].Get();
            // Flights come and go several a frame: their objects are used again.
            if (farmGroup != nullptr) {
                if (Fruit* fruit = ProducePool::Of(*farmGroup).Take(type, gm->FruitList[idx]))
                    fruit->ThuHoach(Object().Position(), type, isStaff);
            } else if (SceneObject* o = Instantiate(gm->FruitList[idx], farmGroup)) {
                o->SetActive(true);
                if (auto* fruit = o->GetComponent<Fruit>()) fruit->ThuHoach(Object().Position(), type, isStaff);
            }
        }
    }
    Show(seed, false);
    Show(littleTree, false);
    Show(growUpTree, false);
}

void TheSeed::Inspect(Inspector& out) const {
    out.Field("seedType", static_cast<int>(seedType));
    out.Field("seed", seed && seed->ActiveSelf());
    out.Field("littleTree", littleTree && littleTree->ActiveSelf());
    out.Field("growUpTree", growUpTree && growUpTree->ActiveSelf());
}

}  // namespace vt
