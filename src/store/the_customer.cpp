/*
 * Gives a customer figure one of several looks and drives its animator by trigger names. Start
 * spawns the look first, then searches the children for the bowl, and follows the game's scene
 * changes unless NeedKeepOnScene is set. Walking runs as a timed sequence that changes only
 * animation and bowl; the caller moves the object over the same time.
 */
#include "store/the_customer.h"

#include "platform/log.h"

namespace vt {

void TheCustomer::Start() {
    SpawnLook(Random::Range(kFirstLook, kLastLook + 1));
    for (auto* found : Object().GetComponentsInChildren<TheCustomerBowl>(true)) {
        bowl = found;
        break;
    }
    ShowBowl(false);
    if (NeedKeepOnScene) return;
    if (auto* gm = GameManager::InstanceIfAny()) {
        Listen(gm->OnSwitchScene, &TheCustomer::SwitchScene);
        SwitchScene(gm->sceneType);
    }
}

void TheCustomer::SpawnLook(int index) {
    myModelIndex = index;
    SceneObject* look = Instantiate("Prefabs/STORE/skin_" + std::to_string(index), &Object());
    look_ = look;
    animator = nullptr;
    if (look == nullptr) return;
    look->SetLocalScale(glm::vec3(6.0f));
    look->SetLocalPosition({0.0f, 0.2f, 0.0f});
    animator = look->GetComponentInChildren<Animator>(true);
}

void TheCustomer::ShowBowl(bool show) {
    if (bowl) bowl->Object().SetActive(show);
}

void TheCustomer::SwitchScene(GameManager::SceneType type) {
    // Only the look hides: the figure keeps its place in the stall's queue.
    if (look_) look_->SetActive(type == GameManager::SceneType::Store);
}

void TheCustomer::SetAnim(const std::string& anim) {
    lastAnim = anim;
    if (animator) animator->SetTrigger(anim);
}

// The end pose starts at 90% of the walk: leght 2 with delay 1 switches after 2.8 seconds, just
// before a move of the same length arrives.
Sequence TheCustomer::WalkSeq(float leght, float delay, bool eatAtEnd) {
    co_await Wait(delay);
    SetAnim("walk");
    co_await Wait(leght * 0.9f);
    if (eatAtEnd) {
        SetAnim("eating");
        ShowBowl(true);
    } else {
        SetAnim("idle");
    }
}

void TheCustomer::Walk(float leght, float delay) { StartSequence(WalkSeq(leght, delay, false)); }

void TheCustomer::WalkAndEat(float leght, float delay) { StartSequence(WalkSeq(leght, delay, true)); }

void TheCustomer::GoOutAndHide(float delay) {
    ShowBowl(false);
    SetAnim("walk");
    // A WalkSeq still waiting would otherwise switch the figure to idle or eating, and bring the
    // bowl back, on its way out.
    StopAllSequences();
    DelayMethod(this, delay, [self = Ref<TheCustomer>(this)] {
        if (self) self->Object().SetActive(false);
    });
}

void TheCustomer::Eating() {
    SetAnim("bar_eating");
    DelayMethod(this, 3.0f, [self = Ref<TheCustomer>(this)] {
        if (self) self->SetAnim("idle");
    });
}

void TheCustomer::BarChangeModel(int forceIdx) {
    for (SceneObject* child : Object().Children()) Destroy(child);
    int next = forceIdx;
    // A forceIdx below kFirstLook asks for a random look other than the current one: with look 5
    // showing, a drawn 5 is drawn again.
    if (forceIdx < kFirstLook) {
        do {
            next = Random::Range(kFirstLook, kLastLook + 1);
        } while (next == myModelIndex);
    }
    SpawnLook(next);
}

void TheCustomer::Inspect(Inspector& out) const {
    out.Field("NeedKeepOnScene", NeedKeepOnScene);
    out.Field("myModelIndex", myModelIndex);
    out.Field("lastAnim", lastAnim);
    out.Field("bowlShown", bowl ? bowl->Object().ActiveSelf() : false);
}

}  // namespace vt
