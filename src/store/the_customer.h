#pragma once
// One customer figure: picks a look, plays its walking and eating animations
// with the right timing and shows the bowl it eats from. The owner (a stall's
// queue or the bar) moves it.
#include <string>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace vt {

// Marks the bowl object inside a customer look.
class TheCustomerBowl : public Component {};

class TheCustomer : public Component {
public:
    static constexpr int kFirstLook = 2;
    static constexpr int kLastLook = 10;

    bool NeedKeepOnScene = false;
    Ref<Animator> animator;
    Ref<TheCustomerBowl> bowl;
    int myModelIndex = kFirstLook;
    std::string lastAnim;

    void Start() override;
    void Walk(float leght, float delay);
    void WalkAndEat(float leght, float delay);
    void GoOutAndHide(float delay);
    void SetAnim(const std::string& anim);
    // Bar guest reactions.
    void Eating();
    void NotGood() { SetAnim("notgood"); }
    void Good() { SetAnim("good"); }
    void Perfect() { SetAnim("perfect"); }
    void BarChangeModel(int forceIdx);
    void SwitchScene(GameManager::SceneType type);
    void Inspect(Inspector& out) const override;

private:
    Sequence WalkSeq(float leght, float delay, bool eatAtEnd);
    void SpawnLook(int index);
    void ShowBowl(bool show);
    Ref<SceneObject> look_;
};

}  // namespace vt
