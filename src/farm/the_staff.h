#pragma once
// A hired farm hand: walks its crop group's fields in a loop, works what each
// field needs, carries the harvest to the barn, and waits under a sign while the
// barn has no room for its crop.
#include <string>
#include <vector>

#include "farm/carry_stack.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

class TheField;
class TheLand;
class Fruit;

class TheStaff : public Component {
public:
    enum class PlayerState { Normal = 0, Seeding = 1, Spraying = 2, Harvesting = 3 };

    FieldType fieldType = FieldType::Potato;
    std::vector<Ref<TheField>> WorkingPath;
    Ref<SceneObject> storeOfFarmTrigger;
    Ref<SceneObject> barnFull, barnFullTextEN, barnFullTextJP;
    Ref<SceneObject> myCamera;
    Ref<Animator> animator;
    float playerSpeed = 5.0f;
    glm::vec3 lastPosition{0.0f};
    glm::vec3 direction{0.0f};
    float increaseSpeed = 0.0f;
    Ref<TheField> theFieldFocus;
    PlayerState myState = PlayerState::Normal;
    int workingIdx = 0;
    float relaxTime = 0.0f;
    bool isGoToHouse = false;
    bool isWaitingStore = false;
    bool IsStartWorking = false;
    std::vector<Ref<SceneObject>> ToolList;
    Ref<SceneObject> speedUpEffect;
    float SPEED_PER_LEVEL = 5.0f;
    int walkingIdWhenUnlockCountBang1 = 0;
    bool isSpeedUp = false;
    int speedLevel = 1;
    std::string lastAnim;
    int unlockID = 0;
    LandStatus status = LandStatus::None;
    int unlockedCount = 0;
    CarryStack stack{*this, true};

    void Start() override;
    void Update() override;
    void UpdateStaffSpeedLevel(int value);
    void SpeedUp(bool value);
    void SetAnim(const std::string& anim);
    void CheckLandStatus();
    void DoingTask(FieldType seedType, const std::vector<Ref<TheField>>& pathList);
    void WaitingStore();
    void ContinueHarvasting();
    void DeStack(Fruit& stackObj, int MaxAmount);
    void Inspect(Inspector& out) const override;

private:
    void CountUnlocked();
    bool UnloadTick();  // true when the trip ended this frame
    void Walk(const glm::vec3& delta, float dt);
    void DetectField();
    void Work();
    void ShowTools(int first, int last);
    void FaceCamera(SceneObject& sign) const;
    std::vector<TheLand*> inReach_;
};

}  // namespace vt
