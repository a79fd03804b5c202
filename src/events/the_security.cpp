/*
 * Steers the guard frame by frame in two modes told apart by wasFocusTarget: patrol to a random
 * point, or the chase of the thief at targetIndex. Update picks targetPos and a speed, Move takes
 * one step towards it, and CatchNearby then tests the new position, so a thief can be caught in
 * either mode. A lost or caught thief puts the guard back on patrol with a fresh walk point.
 * OnEnable resets the mode and speed, so he starts from a standstill.
 */
#include "events/the_security.h"

#include <algorithm>

#include "events/the_thief.h"
#include "store/the_store.h"

namespace vt {

// The trigger fires on a change of name, so callers may ask for the same animation again without
// setting it off twice.
void TheSecurity::SetAnim(const std::string& anim) {
    if (anim == lastAnim) return;
    lastAnim = anim;
    if (animator) animator->SetTrigger(anim);
}

void TheSecurity::OnEnable() {
    // Cleared first: a left-over "walk" would make SetAnim below skip the trigger.
    lastAnim.clear();
    wasFocusTarget = false;
    increaseSpeed = 0.0f;
    lasPosition = Object().Position();
    SetAnim("walk");
    ChooseWalkPoint();
}

void TheSecurity::ChooseWalkPoint() {
    // The upper bound of Random::Range is left out: with theStoreNumber9 unlocked x falls on -40
    // to -34 in steps of 1, otherwise on -48 to -34 in steps of 2. Both stay short of kReachX.
    const bool narrow = theStoreNumber9 && theStoreNumber9->isUnlocked;
    const float x = narrow ? -40.0f + static_cast<float>(Random::Range(0, 7))
                           : -48.0f + 2.0f * static_cast<float>(Random::Range(0, 8));
    const float z = -73.0f + 2.0f * static_cast<float>(Random::Range(0, 15));
    targetWalkAroudWhenFree = {x, 0.2f, z};
}

void TheSecurity::LookForThief() {
    if (Time::FrameCount() % 10 != 0) return;
    // There is no break, so with several thieves in reach the last in the list becomes the target.
    for (std::size_t i = 0; i < ThiefListFollow.size(); ++i) {
        const TheThief* thief = ThiefListFollow[i].Get();
        if (thief == nullptr || !thief->Object().ActiveInHierarchy() || thief->hitPlayerOne) continue;
        if (thief->Object().Position().x > kReachX) continue;
        targetIndex = static_cast<int>(i);
        wasFocusTarget = true;
    }
    if (wasFocusTarget) SetAnim("run");
}

void TheSecurity::Move(float targetSpeed) {
    const float dt = Time::DeltaTime();
    glm::vec3 to = targetPos - lasPosition;
    to.y = 0.0f;
    direction = glm::length(to) > 1e-5f ? glm::normalize(to) : glm::vec3(0.0f);
    if (direction != glm::vec3(0.0f)) {
        // Speed eases towards the target: at 60 frames a second the blend is 8/60, so the first
        // patrol frame goes from 0 to 0.4.
        increaseSpeed = glm::mix(increaseSpeed, targetSpeed, dt * 8.0f);
        // Never past the destination in one frame.
        const float step = std::min(dt * increaseSpeed, glm::length(to));
        const glm::vec3 next = Object().Position() + direction * step;
        Object().SetPosition(next);
        if (rig) rig->MovePosition(next);
        if (model) {
            const glm::vec3 turned = glm::mix(model->Forward(), direction, std::clamp(dt * 10.0f, 0.0f, 1.0f));
            // A forward nearly opposite to the direction can blend to almost nothing, which would
            // give LookAt no heading.
            if (glm::length(glm::vec3(turned.x, 0.0f, turned.z)) > 1e-4f)
                model->LookAt(model->Position() + glm::vec3(turned.x, 0.0f, turned.z));
        }
    }
    lasPosition = Object().Position();
}

void TheSecurity::CatchNearby() {
    for (Collider* c : Physics::OverlapSphere(Object().Position(), 1.3f)) {
        if (c->Tag() != "ThiefTag") continue;
        auto* thief = c->AttachedObject().GetComponentInParent<TheThief>();
        // GetBackByPlayer sets hitPlayerOne in mid-raid, so a second collider of the same thief is
        // not counted again.
        if (thief == nullptr || thief->hitPlayerOne) continue;
        wasFocusTarget = false;
        SetAnim("walk");
        thief->GetBackByPlayer();
        ++catches_;
        ChooseWalkPoint();
    }
}

void TheSecurity::Update() {
    float targetSpeed = kPatrolSpeed;
    if (!wasFocusTarget) LookForThief();
    // Tested again because LookForThief may just have set it; the chase then starts in this frame.
    if (!wasFocusTarget) {
        targetPos = targetWalkAroudWhenFree;
        if (glm::length(glm::vec2(Object().Position().x - targetPos.x, Object().Position().z - targetPos.z)) < 1.0f)
            ChooseWalkPoint();
    } else {
        const TheThief* thief = static_cast<std::size_t>(targetIndex) < ThiefListFollow.size()
                                    ? ThiefListFollow[static_cast<std::size_t>(targetIndex)].Get()
                                    : nullptr;
        targetSpeed = kChaseSpeed;
        if (thief == nullptr || !thief->Object().ActiveInHierarchy()) {
            wasFocusTarget = false;
        } else {
            targetPos = thief->Object().Position();
            if (glm::length(targetPos - Object().Position()) < 0.5f || targetPos.x > kReachX) wasFocusTarget = false;
        }
        if (!wasFocusTarget) {
            // targetPos is left alone here, so this frame still steps towards the old target and
            // the new point counts from the next one.
            SetAnim("walk");
            ChooseWalkPoint();
        }
    }
    Move(targetSpeed);
    CatchNearby();
}

void TheSecurity::Inspect(Inspector& out) const {
    out.Field("wasFocusTarget", wasFocusTarget);
    out.Field("targetWalkAroudWhenFree", targetWalkAroudWhenFree);
    out.Field("increaseSpeed", increaseSpeed);
    out.Field("lastAnim", lastAnim);
    out.Field("catches", catches_);
}

}  // namespace vt
