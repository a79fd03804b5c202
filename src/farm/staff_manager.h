#pragma once
// Spawns the hired staff and gives each one a crop group of its own.
#include <string>
#include <vector>

#include "core/singleton_component.h"

namespace vt {

class TheFieldGroupStatus;
class TheStaff;

class StaffManager : public SingletonComponent<StaffManager> {
public:
    static constexpr const char* kStaffTemplate = "Prefabs/FARM/Staff";

    std::vector<Ref<TheFieldGroupStatus>> TheFieldGroupsList;
    std::string staffBase = kStaffTemplate;
    std::vector<Ref<TheStaff>> StaffList;
    std::vector<int> WasAssignTaskIdx;

    void Start() override;
    void OnEnable() override;
    void StaffUpdate(int value);
    void AddStaff();
    void LoadStaff();
    int CountNewTask();
    void Inspect(Inspector& out) const override;

private:
    bool Assigned(int idx) const;
    bool started_ = false;
    bool loaded_ = false;
};

}  // namespace vt
