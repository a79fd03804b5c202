#pragma once
// The pile of produce on a carrier's back: one item per row of up to 20 units of
// one crop, mirroring the carrier's harvest counts in the game state. The farmer
// and the staff each own one; `staff` selects the staff's counts and timings.
#include <array>
#include <vector>

#include "core/user_data.h"
#include "farm/farm_rules.h"
#include "platform/engine.h"

namespace vt {

class Fruit;

class CarryStack {
public:
    Ref<SceneObject> stackParrent;
    Ref<SceneObject> maxText;
    int destackIdx = 0;
    float destackTiming = 0.3f;
    int StackTotalRow = 0;
    float StackSpace = 0.1f;
    int AmountPerRow = farm::kAmountPerRow;
    float MaxY = 0.05f;
    // Row counters by crop (tomatoRow, saladRow, ... in FieldType order here).
    std::array<int, kFieldTypeCount> rows{};
    float delayAnim = 0.5f;
    std::vector<Ref<Fruit>> StackList;

    CarryStack(Component& owner, bool staff) : owner_(owner), staff_(staff) {}

    int Count(FieldType crop) const {
        return staff_ ? UserData::ThuHoachStaff(crop) : UserData::ThuHoach(crop);
    }
    void SetCount(FieldType crop, int v) const {
        if (staff_) {
            UserData::SetThuHoachStaff(crop, v);
        } else {
            UserData::SetThuHoach(crop, v);
        }
    }
    int& Row(FieldType crop) { return rows[static_cast<std::size_t>(crop)]; }

    void UpdateStack(FieldType seedType, bool needAnim);
    void LoadStack(int seedIdx, bool needAnim, float delay);
    void ResetStack();
    void UpdateStackPosition();
    enum class DeStackResult { BarnFull, Unloaded };
    // One item into the barn; the item's crop is reported for the caller's checks.
    DeStackResult DeStack(Fruit& stackObj, int capacity);
    void DeStackAnim(int fruitIdx, const glm::vec3& stackObjPos);
    // Waits out the unload timer; true when the next item is due.
    bool Tick(float dt);
    void RestartAtTop() {
        destackIdx = static_cast<int>(StackList.size()) - 1;
        destackTiming = 0.3f;
    }
    void Inspect(Inspector& out) const;

private:
    Component& owner_;
    bool staff_;
};

}  // namespace vt
