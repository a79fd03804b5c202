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
    // test against the box round all of them. Fields stand where they started,
    // so the box is kept until a field starts or resizes its collider
    // (ForgetReach); a field that goes only leaves it a little large.
    bool MayReach(const glm::vec3& pos, float radius) const;
    void ForgetReach() { reachKnown_ = false; }
    void Inspect(Inspector& out) const override;

private:
    void ScheduleCollect();
    bool started_ = false;
    bool collected_ = false;
    mutable bool reachKnown_ = false;
    mutable bool reachAny_ = false;
    mutable glm::vec3 reachCentre_{0.0f}, reachHalf_{0.0f};
};

}  // namespace vt
