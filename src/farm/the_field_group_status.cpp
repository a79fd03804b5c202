/*
 * Gathers the tiles of a crop's unlocked fields into one flat list and answers questions about the
 * group by counting the stages in it, leaving the decisions to the farm rules. The list is filled
 * a second after the start and can grow tile by tile through AddMoreLand. The summaries and bulk
 * actions read that list, so a tile not yet gathered plays no part in them. Apart from it, a
 * lazily built box round the fields gives reach tests a cheap early refusal.
 */
#include "farm/the_field_group_status.h"

#include "farm/the_field.h"
#include "farm/the_land.h"
#include "farm/farm_query.h"

namespace vt {

void TheFieldGroupStatus::Start() {
    started_ = true;
    ScheduleCollect();
}

// The farm may be hidden before the second is up, which cancels the wait; it
// is taken up again when the farm shows.
void TheFieldGroupStatus::OnEnable() {
    // An enable before Start schedules nothing, since Start does that itself; once the tiles are
    // gathered, showing the farm again doesn't rebuild the list.
    if (started_ && !collected_) ScheduleCollect();
}

void TheFieldGroupStatus::ScheduleCollect() {
    // Restored fields generate their tiles on start; gather them a second later.
    DelayMethod(this, 1.0f, [this] { CollectLands(); });
}

void TheFieldGroupStatus::CollectLands() {
    collected_ = true;
    // Emptied first so that gathering again can't list a tile twice. A tile added through
    // AddMoreLand survives only if an unlocked field also lists it.
    LandListAll.clear();
    for (const auto& field : FieldList) {
        if (!field || !field->isUnlocked) continue;
        for (const auto& land : field->LandList())
            if (land) LandListAll.push_back(land);
    }
}

void TheFieldGroupStatus::AddMoreLand(TheLand* land) {
    if (land == nullptr) return;
    // A tile listed twice would be counted twice in Counts, so the whole list is searched before
    // adding.
    for (const auto& l : LandListAll)
        if (l == land) return;
    LandListAll.emplace_back(land);
}

farm::TileCounts TheFieldGroupStatus::Counts() const {
    farm::TileCounts t;
    for (const auto& ref : LandListAll) {
        const TheLand* land = ref.Get();
        if (land == nullptr) continue;
        switch (land->landStatus) {
            case LandStatus::Clear: ++t.clear; break;
            case LandStatus::HaveSeed: ++t.haveSeed; break;
            case LandStatus::GrowUp: ++t.growUp; break;
            default: break;
        }
    }
    return t;
}

bool TheFieldGroupStatus::MayReach(const glm::vec3& pos, float radius) const {
    if (!reachKnown_) {
        reachKnown_ = true;
        reachAny_ = false;
        glm::vec3 lo(0.0f), hi(0.0f);
        for (const auto& ref : FieldList) {
            const TheField* field = ref.Get();
            glm::vec3 a, b;
            if (field == nullptr || !field->ReachBox(a, b)) continue;
            // The first box replaces the zero start values; merging with them would drag the
            // origin in. Boxes spanning 10 to 14 and 16 to 20 on x give centre 15 and half size 5,
            // not a box from 0 to 20.
            lo = reachAny_ ? glm::min(lo, a) : a;
            hi = reachAny_ ? glm::max(hi, b) : b;
            reachAny_ = true;
        }
        reachCentre_ = (lo + hi) * 0.5f;
        reachHalf_ = (hi - lo) * 0.5f;
    }
    // The margin keeps rounding from ever turning away a field the exact test takes.
    return reachAny_ && farm::SphereTouchesBox(pos, radius + 0.01f, reachCentre_, reachHalf_ + 0.01f);
}

LandStatus TheFieldGroupStatus::GetLandStatus() const { return farm::GroupStatus(Counts()); }
LandStatus TheFieldGroupStatus::GetLandStatusWithPlayer() const { return farm::GroupStatusWithPlayer(Counts()); }

bool TheFieldGroupStatus::CanBuyStaff() {
    for (const auto& field : FieldList) {
        if (field && field->isUnlocked) {
            // Not a pure question: the group also takes over the crop of the first unlocked field
            // in list order.
            fieldType = field->fieldType;
            return true;
        }
    }
    return false;
}

void TheFieldGroupStatus::ShowFieldInfo(bool value) {
    // The first call with true latches, and later calls, even with false, change nothing.
    if (wasShowInfo) return;
    wasShowInfo = value;
    if (fieldInfo) fieldInfo->SetActive(value);
}

bool TheFieldGroupStatus::CheckNeedSeedingAllRest() const {
    const auto t = Counts();
    return farm::ShouldAutoComplete(t.Total(), t.haveSeed);
}

bool TheFieldGroupStatus::CheckNeedGrowUpAllReset() const {
    const auto t = Counts();
    return farm::ShouldAutoComplete(t.Total(), t.growUp);
}

void TheFieldGroupStatus::SeedingAllRest() {
    // The stage test matters because TheLand::Seeding refuses only tiles already seeded and would
    // set a grown one back.
    for (const auto& land : LandListAll)
        if (land && land->landStatus == LandStatus::Clear) land->Seeding(false);
}

void TheFieldGroupStatus::GrowUpAllRest() {
    // ReceiveWater refuses only grown tiles, so without this test a clear tile would jump straight
    // to grown.
    for (const auto& land : LandListAll)
        if (land && land->landStatus == LandStatus::HaveSeed) land->ReceiveWater(false);
}

void TheFieldGroupStatus::ForceUpdateStatus(LandStatus status) {
    for (const auto& land : LandListAll)
        if (land) land->landStatus = status;
}

void TheFieldGroupStatus::Inspect(Inspector& out) const {
    const auto t = Counts();
    out.Field("fieldType", static_cast<int>(fieldType));
    out.Field("wasShowInfo", wasShowInfo);
    out.Field("landCount", t.Total());
    out.Field("clear", t.clear);
    out.Field("haveSeed", t.haveSeed);
    out.Field("growUp", t.growUp);
    out.Field("status", static_cast<int>(GetLandStatus()));
}

}  // namespace vt
