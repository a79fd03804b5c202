#pragma once
// The thief: runs in from the street to a stall whose coin pile is big enough,
// grabs it and runs off. Caught on the way out, he drops the haul as cash
// that bounces on the floor until the store player picks it up. He lives
// outside the Store group, so a raid runs on whichever scene is shown.
#include <array>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

class ThiefManager;
class TheStore;

class TheThief : public Component {
public:
    enum class Phase { Idle, Approaching, Fleeing, RunningOff };

    std::string cash3DBase = "Prefabs/STORE/CashDrop";
    Ref<SceneObject> cashParent;  // where dropped cash lies (the Store group)
    Ref<ThiefManager> thiefManager;
    Ref<Animator> animator;
    glm::vec3 initPosition{-35.0f, 0.0f, -58.0f};
    glm::vec3 approachOffset{5.0f, 0.2f, 0.5f};
    float exitX = -28.0f;
    Ref<SceneObject> cash;
    std::vector<Ref<SceneObject>> cashList;
    Ref<TheStore> theStore;
    bool wasFailedThisTime = false;
    bool hitPlayerOne = false;
    std::array<int, 4> force{-220, -150, 150, 220};

    void SetTarget(TheStore* theStoreTarget, int coinCount);
    void GetBackByPlayer();
    void SetAnim(const std::string& anim);
    void OnDisable() override;
    void Inspect(Inspector& out) const override;

    Phase CurrentPhase() const { return phase_; }
    bool CarriesCash() const { return cash && cash->ActiveSelf(); }
    // Coins stolen by the last raid that got away; the pick-ups of the last catch.
    int LastEscapedCoins() const { return lastEscaped_; }
    const std::vector<int>& LastDrop() const { return lastDrop_; }

private:
    void RunTo(const glm::vec3& to, float secondsPerUnit);
    void Arrive();
    void Escape();
    void RanOff();
    void DropCash(const std::vector<int>& values);
    void FaceTowards(const glm::vec3& to);
    glm::vec3 ExitPoint() const;
    void StopRaid();

    Phase phase_ = Phase::Idle;
    int coinCount_ = 0;
    int lastEscaped_ = 0;
    int lastHaul_ = 0;
    std::vector<int> lastDrop_;
};

}  // namespace vt
