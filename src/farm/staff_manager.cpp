/*
 * Creates one staff object per saved hire shortly after the farm starts, then one more on each
 * staff update. AddStaff gives each the first group that is unassigned and accepts staff, and
 * records that group's index in WasAssignTaskIdx. Indexes are not removed here, so a group is
 * handed out at most once.
 */
#include "farm/staff_manager.h"

#include <algorithm>

#include "core/user_data.h"
#include "farm/the_field_group_status.h"
#include "farm/the_staff.h"

namespace vt {

void StaffManager::Start() {
    started_ = true;
    Listen(UserData::OnStaffUpdate, &StaffManager::StaffUpdate);
    // Fields restore their tiles first.
    DelayMethod(this, 1.25f, [this] { LoadStaff(); });
}

// Hiding the farm cancels the wait; the staff are loaded when it shows again.
void StaffManager::OnEnable() {
    if (started_ && !loaded_) DelayMethod(this, 1.25f, [this] { LoadStaff(); });
}

// The value passed is ignored: each signal adds one worker.
void StaffManager::StaffUpdate(int) { AddStaff(); }

void StaffManager::LoadStaff() {
    // Start and OnEnable can both schedule this, so the flag keeps the saved staff from being
    // created twice.
    if (loaded_) return;
    loaded_ = true;
    const int amount = UserData::StaffAmount();
    for (int i = 0; i < amount; ++i) AddStaff();
}

bool StaffManager::Assigned(int idx) const {
    return std::find(WasAssignTaskIdx.begin(), WasAssignTaskIdx.end(), idx) != WasAssignTaskIdx.end();
}

void StaffManager::AddStaff() {
    SceneObject* o = Instantiate(staffBase, &Object());
    if (o == nullptr) return;
    o->SetLocalPosition({-13.5f, 0.0f, 4.5f});
    o->SetActive(true);
    auto* staff = o->GetComponent<TheStaff>();
    if (staff == nullptr) return;
    for (int i = 0; i < static_cast<int>(TheFieldGroupsList.size()); ++i) {
        TheFieldGroupStatus* group = TheFieldGroupsList[static_cast<std::size_t>(i)].Get();
        if (group == nullptr || Assigned(i) || !group->CanBuyStaff()) continue;
        WasAssignTaskIdx.push_back(i);
        staff->DoingTask(group->fieldType, group->FieldList);
        break;
    }
    // A worker that found no group is still listed, just without a task.
    StaffList.emplace_back(staff);
}

// Uses the same test as AddStaff, so a result above zero means the next worker created will find a
// group.
int StaffManager::CountNewTask() {
    int count = 0;
    for (int i = 0; i < static_cast<int>(TheFieldGroupsList.size()); ++i) {
        TheFieldGroupStatus* group = TheFieldGroupsList[static_cast<std::size_t>(i)].Get();
        if (group != nullptr && !Assigned(i) && group->CanBuyStaff()) ++count;
    }
    return count;
}

void StaffManager::Inspect(Inspector& out) const {
    out.Field("staffCount", static_cast<int>(StaffList.size()));
    out.Field("WasAssignTaskIdx", WasAssignTaskIdx);
}

}  // namespace vt
