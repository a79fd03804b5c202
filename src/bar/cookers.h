#pragma once
// The three cookers: a pot (boil), a pan (fry) and a steamer. All play the same
// hold-to-heat gauge; they differ in their swing to the bowl and extra parts.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class BowlManager;
class CameraSwitcher;
class PlayerBar;

class CookerBase : public Component {
public:
    static constexpr float kCursorStart = -192.0f;
    Ref<CameraSwitcher> cameraSwitcher;
    std::vector<Ref<SceneObject>> NewEffectList;
    Ref<BowlManager> bowlManager;
    Ref<UITweener> tweenRotation;
    Ref<SceneObject> bowl;
    glm::vec3 bowlAngle{0.0f};
    float movingSpeed = 2.0f;
    Ref<SceneObject> fillGroup;
    Ref<SceneObject> fillCursor;
    Ref<SceneObject> fastZone;
    float cursorX = kCursorStart;
    float cursorXUpdate = kCursorStart;
    float goodTiming = 0.0f;
    float limitHapticTime = 0.0f;
    float limitSETime = 0.0f;
    bool isActiveSE = false;

    void Start() override { restPosition_ = Object().Position(); }
    void Update() override;
    void Activate(bool value);
    void MoveToBowlTarget();
    void ForceReset();
    bool IsActive() const { return active_; }
    bool IsPouring() const { return pouring_; }
    void Inspect(Inspector& out) const override;

protected:
    virtual int& Score() = 0;
    virtual std::string StepName() const = 0;
    virtual std::string Guide() const = 0;
    // The swing over the bowl and the tilt to `bowlAngle`.
    virtual void SwingToBowl() = 0;
    virtual void OnActivated(bool value) {}
    virtual void OnPourStart() {}
    virtual void OnPourEnd() {}
    virtual void OnMiniGameEnd() {}
    void RotateToBowl(float duration, float delay);
    void PathTo(const std::vector<Ref<SceneObject>>& targets);
    static int& ScoreOf(int PlayerBar::*field);

private:
    Sequence Pour();
    bool EffectShown(std::size_t i) const;
    void ShowEffects(bool heat, bool success, bool failure);
    bool active_ = false;
    bool pouring_ = false;
    // Where the cooker stands at rest; it comes back there after each pour.
    glm::vec3 restPosition_{0.0f};
};

class BoilManager : public CookerBase {
public:
    std::vector<Ref<SceneObject>> bowlTargets;
    void ActiveBoil(bool value) { Activate(value); }
    void ForceResetBoil() { ForceReset(); }
    bool isBoildActive() const { return IsActive(); }

protected:
    int& Score() override;
    std::string StepName() const override;
    std::string Guide() const override;
    void SwingToBowl() override;
};

class SteamManager : public CookerBase {
public:
    std::vector<Ref<SceneObject>> steamTargets;
    Ref<SceneObject> lid;
    Ref<UITweener> theNutPos, theNutRot;
    void ActiveSteam(bool value) { Activate(value); }
    void ForceResetSteam() { ForceReset(); }

protected:
    int& Score() override;
    std::string StepName() const override;
    std::string Guide() const override;
    void SwingToBowl() override;
    void OnActivated(bool value) override;
    void OnPourStart() override;
    void OnMiniGameEnd() override;
};

class PanManager : public CookerBase {
public:
    Ref<SceneObject> panTarget;
    Ref<SceneObject> locker;
    PanManager() { movingSpeed = 1.5f; }
    void ActivePan(bool value) { Activate(value); }
    void ForceResetPan() { ForceReset(); }

protected:
    int& Score() override;
    std::string StepName() const override;
    std::string Guide() const override;
    void SwingToBowl() override;
    void OnPourStart() override;
    void OnPourEnd() override;
};

}  // namespace vt
