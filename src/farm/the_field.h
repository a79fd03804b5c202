#pragma once
// A field of one crop: shown as the game level rises, bought coin by coin while
// the farmer stands next to it, then grown on its nine land tiles.
#include <string>
#include <vector>

#include "core/user_data.h"
#include "platform/autosave.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace vt {

class TheLand;
class TheFieldGroupStatus;

class TheField : public Component, public SavesProgress {
public:
    static constexpr const char* kLandTemplate = "Prefabs/FARM/TheLand";

    int MyLevel = 1;
    Ref<SceneObject> lockGroup;
    Ref<TextMesh> priceLabel;
    Ref<MeshRenderer> circleFill;
    Ref<SceneObject> priceGroup;
    Ref<SceneObject> landView;
    Ref<SceneObject> lakeView;
    FieldType fieldType = FieldType::Potato;
    int fieldIndex = 0;
    int unlockPrice = 0;
    FieldData data;
    int landAmount = 9;
    bool isUnlocked = false;
    std::string dataKey;
    bool IsActive = false;
    int priceInit = 0;
    Ref<TheFieldGroupStatus> theFieldGroupStatus;
    Ref<SceneObject> speedUpEffect;
    bool isSpeedUp = false;
    bool isUnlockingSE = false;
    Ref<BoxCollider> fieldCollider;

    const std::vector<Ref<TheLand>>& LandList() const { return landList_; }
    // Fields never move once built; the reach tests read this instead of the
    // transform chain.
    const glm::vec3& WorldCentre() const { return worldCentre_; }
    // Whether a sphere touches the field's collider while it is in the world.
    bool TouchedBy(const glm::vec3& centre, float radius) const;
    // The corners of the box TouchedBy tests, whether or not the field is in the
    // world; false before the field has started or without a collider.
    bool ReachBox(glm::vec3& lo, glm::vec3& hi) const;
    void SetLandList(std::vector<Ref<TheLand>> list) { landList_ = std::move(list); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    // The field's record and its tiles', written whenever progress is saved.
    void SaveProgress() override { if (IsActive) SaveAll(); }

    void UpdateGameLevel(int value);
    void SpeedUp(bool value);
    void LoadInit();
    void GenerateLand(int amount, bool showAnimation);
    void UnlockField();
    void SetIsNearlyPlayer(bool isNear);
    LandStatus GetLandStatus() const;
    void CheckSeedingALL();
    void CheckGrowUpALL();
    void SaveAll();
    void Inspect(Inspector& out) const override;

private:
    void ApplyLevel(int level, bool enableCollider);
    void RedrawPrice();
    void StopUnlockSound();
    std::vector<Ref<TheLand>> landList_;
    bool started_ = false;
    SequenceId soundTimer_ = 0;
    glm::vec3 worldCentre_{0.0f};
};

}  // namespace vt
