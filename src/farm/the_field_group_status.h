#pragma once
// A crop's fields as one group: the work summary over all their tiles, the
// auto-completion of large groups, and the path the crop's staff member walks.
#include <cstdint>
#include <vector>

#include "core/field_type.h"
#include "farm/farm_rules.h"
#include "platform/engine.h"

namespace vt {

class TheField;
class TheLand;

class TheFieldGroupStatus : public Component {
public:
    Ref<SceneObject> fieldInfo;
    std::vector<Ref<TheField>> FieldList;
    std::vector<Ref<TheLand>> LandListAll;
    FieldType fieldType = FieldType::Potato;
    bool wasShowInfo = false;

    void Start() override;
    void OnEnable() override;
    void AddMoreLand(TheLand* land);
    LandStatus GetLandStatus() const;
    LandStatus GetLandStatusWithPlayer() const;
    bool CanBuyStaff();
    void ShowFieldInfo(bool value);
    bool CheckNeedSeedingAllRest() const;
    bool CheckNeedGrowUpAllReset() const;
    void SeedingAllRest();
    void GrowUpAllRest();
    void ForceUpdateStatus(LandStatus status);
    farm::TileCounts Counts() const;
    // Every tile of the unlocked fields, gathered again from the fields.
    void CollectLands();
    // Whether a circle round `pos` may touch one of the group's fields: a quick
    // test against the box round all of them, taken again each frame and when a
    // field starts or resizes its collider (ForgetReach).
    bool MayReach(const glm::vec3& pos, float radius) const;
    void ForgetReach() { reachFrame_ = -1; }
    void Inspect(Inspector& out) const override;

private:
    void ScheduleCollect();
    bool started_ = false;
    bool collected_ = false;
    mutable std::int64_t reachFrame_ = -1;
    mutable bool reachAny_ = false;
    mutable glm::vec3 reachCentre_{0.0f}, reachHalf_{0.0f};
};

}  // namespace vt
