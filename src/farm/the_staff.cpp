/*
 * Runs a farm worker who walks a path of fields of one crop, picks a job from the status of the
 * field underfoot and applies it to the tiles in front. Nothing moves until DoingTask has handed
 * over a crop and a path. Each frame Update steers and walks, DetectField keeps the focused field
 * and now and then has CheckLandStatus choose the job, and Work acts once relaxTime has run out. A
 * full load sends the worker to the store, where UnloadTick takes the pile down item by item, or
 * leaves it waiting while the barn has no room.
 */
#include "farm/the_staff.h"

#include <algorithm>

#include "core/define.h"
#include "core/game_manager.h"
#include "core/user_data.h"
#include "farm/farm_query.h"
#include "farm/farm_rules.h"
#include "farm/fruit.h"
#include "farm/staff_manager.h"
#include "farm/the_field.h"
#include "farm/the_field_group_status.h"
#include "farm/the_land.h"
#include "platform/camera.h"

namespace vt {
namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void TheStaff::Start() {
    myState = PlayerState::Normal;
    SetAnim("idle");
    Listen(UserData::OnUpdateStaffSpeedLv, &TheStaff::UpdateStaffSpeedLevel);
    // Applied directly so that the speed is right before any level event arrives.
    UpdateStaffSpeedLevel(UserData::StaffSpeedLv());
    const bool jp = Define::IsJapanese();
    if (barnFullTextJP) barnFullTextJP->SetActive(jp);
    if (barnFullTextEN) barnFullTextEN->SetActive(!jp);
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSpeedUp, &TheStaff::SpeedUp);
        if (gm->IsSpeedUp) SpeedUp(true);
    }
    stack.UpdateStack(fieldType, false);
    // Update measures the way to its target from lastPosition before refreshing it, so it needs a
    // true value for the first frame.
    lastPosition = Object().Position();
    inReach_.reserve(96);
}

void TheStaff::UpdateStaffSpeedLevel(int value) {
    // Levels outside 1 to 11 are pulled in: 0 acts as 1 and 15 as 11.
    speedLevel = std::clamp(value, 1, 11);
    SPEED_PER_LEVEL = farm::StaffSpeedForLevel(speedLevel);
    playerSpeed = farm::StaffWalkSpeed(speedLevel, isSpeedUp);
}

void TheStaff::SpeedUp(bool value) {
    isSpeedUp = value;
    if (speedUpEffect) speedUpEffect->SetActive(value);
    playerSpeed = farm::StaffWalkSpeed(speedLevel, isSpeedUp);
}

void TheStaff::SetAnim(const std::string& anim) {
    // Walk and Work ask for their animation frame after frame; remembering the last name makes the
    // trigger fire only on a change.
    if (anim == lastAnim) return;
    lastAnim = anim;
    if (animator) animator->SetTrigger(anim);
}

// Both ends of the range are included and a negative first hides everything: 0 to 2 shows the
// first three tools, 4 to 4 only the fifth.
void TheStaff::ShowTools(int first, int last) {
    for (int i = 0; i < static_cast<int>(ToolList.size()); ++i) {
        const auto& tool = ToolList[static_cast<std::size_t>(i)];
        if (!tool) continue;
        const bool on = first >= 0 && i >= first && i <= last;
        if (tool->ActiveSelf() != on) tool->SetActive(on);
    }
}

void TheStaff::FaceCamera(SceneObject& sign) const {
    if (myCamera) {
        sign.SetRotation(myCamera->Rotation());
    } else if (Camera* cam = Camera::Main()) {
        sign.SetRotation(cam->Object().Rotation());
    }
}

void TheStaff::DoingTask(FieldType seedType, const std::vector<Ref<TheField>>& pathList) {
    fieldType = seedType;
    IsStartWorking = true;
    WorkingPath = pathList;
    for (const auto& f : WorkingPath)
        if (f && f->isUnlocked) ++unlockedCount;
    // The pile shows the crop it now carries.
    stack.ResetStack();
    stack.UpdateStack(fieldType, false);
}

void TheStaff::CountUnlocked() {
    unlockedCount = 0;
    for (int i = 0; i < static_cast<int>(WorkingPath.size()); ++i) {
        const auto& f = WorkingPath[static_cast<std::size_t>(i)];
        if (f && f->isUnlocked) {
            ++unlockedCount;
            // Ends up as the last unlocked index. It is read only when the count is 1, and then it
            // is the one unlocked field.
            unlockID = i;
        }
    }
}

void TheStaff::WaitingStore() {
    isWaitingStore = true;
    if (barnFull) barnFull->SetActive(true);
    SetAnim("idle_wait");
    ShowTools(4, 4);
}

void TheStaff::ContinueHarvasting() {
    isWaitingStore = false;
    if (barnFull && barnFull->ActiveSelf()) barnFull->SetActive(false);
    SetAnim("cutting");
    ShowTools(4, 4);
}

void TheStaff::DeStack(Fruit& item, int capacity) {
    // With the barn full the item stays visible in the pile and the row count is left alone.
    if (stack.DeStack(item, capacity) == CarryStack::DeStackResult::BarnFull) return;
    item.Object().SetActive(false);
    --stack.StackTotalRow;
    auto* gm = GameManager::InstanceIfAny();
    if (gm == nullptr || gm->sceneType == GameManager::SceneType::Farm)
        stack.DeStackAnim(static_cast<int>(item.fruitType), item.Object().Position());
    stack.UpdateStackPosition();
}

// Works down from destackIdx, one slot for each tick that fires. Starting at 2, it handles slots
// 2, 1 and 0, and the following tick clears isGoToHouse and returns true.
bool TheStaff::UnloadTick() {
    if (!stack.Tick(Time::DeltaTime())) return false;
    if (stack.maxText) stack.maxText->SetActive(false);
    if (stack.destackIdx < 0) {
        isGoToHouse = false;
        // Items the barn refused keep the row count above zero, so the pile is not reset and stays
        // on the worker.
        if (stack.StackTotalRow <= 0 && !stack.StackList.empty()) stack.ResetStack();
        return true;
    }
    const auto idx = static_cast<std::size_t>(stack.destackIdx);
    Fruit* item = idx < stack.StackList.size() ? stack.StackList[idx].Get() : nullptr;
    if (item != nullptr && item->Object().ActiveSelf()) {
        DeStack(*item, farm::BarnCapacity(UserData::StoreOfFarmLevel()));
    } else {
        stack.destackTiming = 0.3f;
    }
    --stack.destackIdx;
    return false;
}

void TheStaff::Walk(const glm::vec3& delta, float dt) {
    const glm::vec3 flat{delta.x, 0.0f, delta.z};
    const float len = glm::length(flat);
    // Standing exactly on the target gives length 0, and dividing by it would put NaN into the
    // direction.
    direction = len > 0.0f ? flat / len : glm::vec3(0.0f);
    // A pause before a job also stops the walking. Update doesn't count relaxTime down on the way
    // to the store, but Work sends the worker there only once it is below zero, so the trip isn't
    // blocked.
    if (len <= 0.0f || isWaitingStore || relaxTime >= 0.0f) return;
    // Closes a share of the gap to playerSpeed each frame: with dt 1/60 the share is 0.1, so from
    // 0 towards 5 it goes 0.5, then 0.95. The clamp stops a long frame from overshooting.
    increaseSpeed += (playerSpeed - increaseSpeed) * Clamp01(dt * 6.0f);
    // Never step past the target.
    const float stepLen = std::min(dt * increaseSpeed, len);
    Object().SetPosition(Object().Position() + direction * stepLen);
    // During a job the worker keeps moving too, but with that job's animation and tools.
    if (myState == PlayerState::Normal) {
        SetAnim("run");
        ShowTools(-1, -1);
    }
    if (animator) {
        // Only the model turns, not this object, which is why Work takes its forward direction
        // from the model.
        farm::TurnTowards(animator->Object(), direction, dt * 15.0f);
    }
}

void TheStaff::Update() {
    if (!IsStartWorking) return;
    const float dt = Time::DeltaTime();
    if (barnFull && barnFull->ActiveSelf()) FaceCamera(*barnFull);
    // Both flags are up when a waiting worker finds room in the barn. Clearing them drops the
    // wait; if the load is still full, Work raises isGoToHouse again, now without the wait that
    // holds Walk still, and the trip begins.
    if (isGoToHouse && isWaitingStore) {
        isGoToHouse = false;
        isWaitingStore = false;
        if (barnFull) barnFull->SetActive(false);
    }
    // Recounting every 30 frames picks up fields unlocked while the worker is under way.
    if (Time::FrameCount() % 30 == 0) CountUnlocked();
    const int capacity = farm::BarnCapacity(UserData::StoreOfFarmLevel());
    const int pathSize = static_cast<int>(WorkingPath.size());
    if (pathSize == 0) return;
    // A new path may be shorter than the old one, so the index is pulled back into range before
    // use.
    workingIdx = std::clamp(workingIdx, 0, pathSize - 1);
    // If the path entry is gone, the target is the worker's own spot; that counts as arrived, and
    // the path moves on.
    glm::vec3 target = lastPosition;
    if (const TheField* f = WorkingPath[static_cast<std::size_t>(workingIdx)].Get()) target = f->Object().Position();
    // With a single unlocked field there is no next one to walk to, so the worker goes back and
    // forth between two z offsets on it.
    if (unlockedCount == 1) {
        if (const TheField* lone = WorkingPath[static_cast<std::size_t>(std::clamp(unlockID, 0, pathSize - 1))].Get())
            target = lone->Object().Position() + glm::vec3(0.0f, 0.0f, farm::LoneFieldOffsetZ(walkingIdWhenUnlockCountBang1));
    }
    glm::vec3 delta = target - lastPosition;
    if (stack.maxText && stack.maxText->ActiveSelf()) FaceCamera(*stack.maxText);

    if (isGoToHouse) {
        myState = PlayerState::Normal;
        // Without a store trigger the distance is zero and the worker unloads where it stands.
        delta = (storeOfFarmTrigger ? storeOfFarmTrigger->Position() : lastPosition) - lastPosition;
        if (glm::length(delta) < 0.5f) {
            UnloadTick();
            SetAnim("idle");
            return;
        }
    } else if (glm::length(delta) < 0.1f && !isWaitingStore) {
        if (unlockedCount == 1) {
            walkingIdWhenUnlockCountBang1 = walkingIdWhenUnlockCountBang1 == 0 ? 1 : 0;
        } else {
            // The path rule gets plain flags for at most nine entries; an entry that is gone
            // counts as locked.
            bool unlocked[9] = {};
            const int n = std::min(pathSize, 9);
            for (int i = 0; i < n; ++i) {
                const auto& f = WorkingPath[static_cast<std::size_t>(i)];
                unlocked[i] = f && f->isUnlocked;
            }
            workingIdx = farm::NextPathIndex(workingIdx, std::span<const bool>(unlocked, static_cast<std::size_t>(n)));
        }
    }
    // The delta was taken before the index or offset changed, so the new target counts from the
    // next frame.
    Walk(delta, dt);
    lastPosition = Object().Position();
    // On the way to the store, fields passed underfoot must not start a job.
    if (isGoToHouse) return;
    DetectField();
    relaxTime -= dt;
    if (relaxTime >= 0.0f) return;
    Work(capacity);
}

void TheStaff::DetectField() {
    auto* manager = StaffManager::InstanceIfAny();
    const bool anyField =
        manager != nullptr && farm::ForFieldsInReach(manager->TheFieldGroupsList, Object().Position(), 1.25f, [&](TheField& field) {
            // Each match overwrites the last, so of several fields in reach the last one visited
            // is kept.
            if (field.IsActive && field.fieldType == fieldType) theFieldFocus = &field;
        });
    if (!theFieldFocus) return;
    if (anyField) {
        if (theFieldFocus->isUnlocked && Time::FrameCount() % 20 == 0) CheckLandStatus();
        return;
    }
    // Out of reach of the fields, the job is dropped and the walking speed that Work had replaced
    // comes back.
    myState = PlayerState::Normal;
    playerSpeed = farm::StaffWalkSpeed(speedLevel, isSpeedUp);
    theFieldFocus = nullptr;
}

void TheStaff::Work(int capacity) {
    TheField* focus = theFieldFocus.Get();
    if (myState == PlayerState::Normal || focus == nullptr || !focus->theFieldGroupStatus) return;
    const SceneObject& model = animator ? animator->Object() : Object();
    // The circle sits 1.4 ahead with radius 1.5, so on the level it runs from 0.1 behind the
    // worker to 2.9 in front.
    const glm::vec3 a = Object().Position() + model.Forward() * 1.4f;
    inReach_.clear();
    for (const auto& landRef : focus->theFieldGroupStatus->LandListAll) {
        TheLand* land = landRef.Get();
        if (land != nullptr && land->seedType == fieldType && farm::SphereTouchesTile(a, 1.5f, land->WorldPosition()))
            inReach_.push_back(land);
    }
    switch (myState) {
        case PlayerState::Harvesting: {
            // Tested before the sweep, so a load can pass the limit: with a capacity of 10, 9
            // carried and three ripe tiles yielding 1 each, it ends at 12 and the next call finds
            // it full.
            const bool full = UserData::ThuHoachStaff(fieldType) >= farm::StaffCapacity(UserData::StaffStackLv());
            if (stack.maxText && stack.maxText->ActiveSelf() != full) stack.maxText->SetActive(full);
            if (full) {
                if (UserData::Kho(fieldType) < capacity) {
                    isGoToHouse = true;
                } else {
                    WaitingStore();
                }
                stack.RestartAtTop();
            } else {
                ContinueHarvasting();
                // The pile catches up with the count after the first tile,
                // then only after a tile that yielded: the rest change nothing.
                bool first = true;
                for (TheLand* land : inReach_) {
                    // Clearing has to stand on the left: with first tested before it, the short
                    // circuit would skip harvesting the first tile.
                    if (land->Clearing(true) || first) stack.UpdateStack(fieldType, true);
                    first = false;
                }
            }
            break;
        }
        case PlayerState::Spraying:
            // This repeats every frame of the job; tiles already grown ignore it, and the staff
            // flag keeps the device from vibrating.
            for (TheLand* land : inReach_) land->ReceiveWater(true);
            SetAnim("watering");
            ShowTools(3, 3);
            break;
        case PlayerState::Seeding:
            for (TheLand* land : inReach_) land->Seeding(true);
            SetAnim("seeding");
            ShowTools(0, 2);
            break;
        case PlayerState::Normal: break;
    }
    playerSpeed = farm::StaffWorkSpeed(speedLevel, isSpeedUp);
    // Set at once, so the worker drops to the working pace without the easing in Walk.
    increaseSpeed = playerSpeed;
}

void TheStaff::CheckLandStatus() {
    if (!theFieldFocus) return;
    status = theFieldFocus->GetLandStatus();
    auto begin = [this](PlayerState s, float relax) {
        myState = s;
        relaxTime = relax;
        SetAnim("idle");
        ShowTools(-1, -1);
    };
    // Each job starts only if it isn't already running; otherwise every check would restart the
    // pause and the work would keep stalling.
    if (status == LandStatus::Clear && myState != PlayerState::Seeding) {
        begin(PlayerState::Seeding, 1.25f);
    } else if (status == LandStatus::HaveSeed && myState != PlayerState::Spraying) {
        begin(PlayerState::Spraying, 1.5f);
    } else if (status == LandStatus::GrowUp && myState != PlayerState::Harvesting) {
        begin(PlayerState::Harvesting, 1.25f);
    } else if (status == LandStatus::None && myState == PlayerState::Normal) {
        myState = PlayerState::Harvesting;
    }
}

void TheStaff::Inspect(Inspector& out) const {
    out.Field("fieldType", static_cast<int>(fieldType));
    out.Field("IsStartWorking", IsStartWorking);
    out.Field("myState", static_cast<int>(myState));
    out.Field("workingIdx", workingIdx);
    out.Field("isGoToHouse", isGoToHouse);
    out.Field("isWaitingStore", isWaitingStore);
    out.Field("unlockedCount", unlockedCount);
    out.Field("playerSpeed", playerSpeed);
    out.Field("SPEED_PER_LEVEL", SPEED_PER_LEVEL);
    out.Field("relaxTime", relaxTime);
    out.Field("lastAnim", lastAnim);
    out.Field("barnFull", barnFull && barnFull->ActiveSelf());
    out.Field("theFieldFocus", theFieldFocus ? theFieldFocus->dataKey : std::string());
    stack.Inspect(out);
}

}  // namespace vt
