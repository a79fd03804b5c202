#pragma once
// One land tile of a field: cleared, seeded or grown, with its saved record.
#include <string>

#include "core/user_data.h"
#include "platform/engine.h"

namespace vt {

class TheSeed;

class TheLand : public Component {
public:
    LandStatus landStatus = LandStatus::Clear;
    int landIndex = 0;
    FieldType seedType = FieldType::Potato;
    std::string landKey;
    LandData landData;
    Ref<TheSeed> seed;

    void ShowLand(const std::string& fieldKey, int idx, FieldType type);
    void NoAnim();
    void Seeding(bool isStaff);
    void ReceiveWater(bool isStaff);
    // False when there was nothing to harvest, so no count changed.
    bool Clearing(bool isStaff);
    void SaveLand();
    // Where the tile sits; tiles never move once their field has laid them out.
    const glm::vec3& WorldPosition() const { return worldPosition_; }
    void Inspect(Inspector& out) const override;

private:
    void SetStatus(LandStatus status);
    TheSeed* SpawnSeed();
    glm::vec3 worldPosition_{0.0f};
};

}  // namespace vt
