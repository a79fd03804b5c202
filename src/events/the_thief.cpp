/*
 * Plays one raid as a chain of timed runs, with phase_ saying which handler ends the current one.
 * SetTarget starts the approach, Arrive takes the pile or finds it too small, and Escape settles
 * the theft at the exit. GetBackByPlayer, called for both the guard and the player's touch, breaks
 * the chain, drops the cash he carries and sends him out through RanOff instead. Both endings ask
 * ThiefManager for the next decision and then switch him off in StopRaid; OnDisable does the like
 * for a raid cut short.
 */
#include "events/the_thief.h"

#include "core/custom_vibration.h"
#include "core/se_manager.h"
#include "events/events_rules.h"
#include "events/thief_manager.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "store/the_store.h"

namespace vt {
namespace {
// Seconds per unit of distance: 20 units take 4.5 s on a raid, and 3 s when he runs off after a
// catch.
constexpr float kRunSecondsPerUnit = 4.5f / 20.0f;
constexpr float kRunOffSecondsPerUnit = 3.0f / 20.0f;
}  // namespace

void TheThief::SetAnim(const std::string& anim) {
    if (animator) animator->SetTrigger(anim);
}

void TheThief::FaceTowards(const glm::vec3& to) {
    glm::vec3 flat = to - Object().Position();
    flat.y = 0.0f;
    if (glm::length(flat) > 1e-4f) Object().LookAt(Object().Position() + flat);
}

glm::vec3 TheThief::ExitPoint() const {
    // He leaves at the raided stall's z, so the run out is nearly straight along x.
    const float z = theStore ? theStore->Object().Position().z : Object().Position().z;
    return {exitX, 0.2f, z};
}

// The end of a run is a delay as long as the tween, and phase_ at this moment picks its handler,
// so callers set phase_ before the call. The time follows the distance: 10 units on a raid take 10
// * 0.225 = 2.25 s.
void TheThief::RunTo(const glm::vec3& to, float secondsPerUnit) {
    FaceTowards(to);
    Tweens::Kill(Object());
    const float seconds = glm::length(to - Object().Position()) * secondsPerUnit;
    Tweens::Move(Object(), to, seconds);
    switch (phase_) {
        case Phase::Approaching: DelayMethod(this, seconds, [this] { Arrive(); }); break;
        case Phase::Fleeing: DelayMethod(this, seconds, [this] { Escape(); }); break;
        case Phase::RunningOff: DelayMethod(this, seconds, [this] { RanOff(); }); break;
        case Phase::Idle: break;
    }
}

void TheThief::SetTarget(TheStore* theStoreTarget, int coinCount) {
    // Drops what an earlier raid left pending; a late Escape would otherwise end the new raid.
    StopAllSequences();
    Tweens::Kill(Object());
    wasFailedThisTime = false;
    hitPlayerOne = false;
    coinCount_ = coinCount;
    if (cash) cash->SetActive(false);
    glm::vec3 start = initPosition;
    const glm::vec3 stall = theStoreTarget->Object().Position();
    // Values 61 to 99, 39 in 100, start him level with the stall. Otherwise he is shifted by an
    // odd offset from -5 to 5, so with the default z of -58 he comes in between -63 and -53.
    if (Random::Range(0, 100) > 60) {
        start.z = stall.z;
    } else {
        start.z += static_cast<float>(2 * Random::Range(0, 6) - 5);
    }
    Object().SetPosition(start);
    SetAnim("run");
    theStore = theStoreTarget;
    phase_ = Phase::Approaching;
    RunTo(stall + approachOffset, kRunSecondsPerUnit);
}

void TheThief::Arrive() {
    if (theStore && theStore->countCoin >= ThiefManager::kMinPile) {
        SetAnim("run_stole");
        theStore->WasStolen();
        if (cash) cash->SetActive(true);
        // The bundle shows one piece for each coin above 30, counted when the raid was launched:
        // with 34 the first four are on, with exactly 30 none.
        for (std::size_t i = 0; i < cashList.size(); ++i)
            if (cashList[i]) cashList[i]->SetActive(static_cast<int>(i) < coinCount_ - ThiefManager::kMinPile);
    } else {
        // Collected while he was on his way: nothing to take.
        wasFailedThisTime = true;
        SetAnim("run");
    }
    phase_ = Phase::Fleeing;
    RunTo(ExitPoint(), kRunSecondsPerUnit);
}

void TheThief::Escape() {
    // Called while the thief is still active, so CheckStoreTarget merely books another decision 1
    // to 5 s ahead. After StopRaid it could send him out again at once.
    if (thiefManager) thiefManager->CheckStoreTarget();
    if (!wasFailedThisTime && theStore) {
        lastEscaped_ = theStore->data.coinGet;
        theStore->GetCoin(Object().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    StopRaid();
}

void TheThief::GetBackByPlayer() {
    // Guard and player may both touch him, and more than once; the first contact counts and an
    // idle thief is ignored.
    if (hitPlayerOne || phase_ == Phase::Idle) return;
    hitPlayerOne = true;
    // Marks the haul as lost to him, so OnDisable during the run off does not settle the same pile
    // again.
    wasFailedThisTime = true;
    StopAllSequences();
    Tweens::Kill(Object());
    if (CarriesCash() && theStore) {
        CustomVibration::Do(EVibrationType::Success);
        cash->SetActive(false);
        SetAnim("run");
        // The whole of the stall's earnings moves into the dropped cash.
        lastHaul_ = theStore->data.coinGet;
        // The amounts are read from the stall before GetCoin is called on it, so the drop does not
        // depend on what that call changes.
        DropCash(SplitStolenCoins(lastHaul_, DroppedCashCount(theStore->countCoin)));
        theStore->GetCoin(glm::vec3(0.0f));
        SEManager::PlayIfAny("swing");
        SEManager::PlayIfAny("item-equip-6904");
    } else {
        SEManager::PlayIfAny("swing");
        CustomVibration::Do(EVibrationType::VibrateLight_Pop);
    }
    phase_ = Phase::RunningOff;
    RunTo(ExitPoint(), kRunOffSecondsPerUnit);
}

void TheThief::RanOff() {
    if (thiefManager) thiefManager->CheckStoreTarget();
    StopRaid();
}

void TheThief::DropCash(const std::vector<int>& values) {
    lastDrop_ = values;
    const glm::vec3 at = Object().Position();
    for (int value : values) {
        SceneObject* piece = Instantiate(cash3DBase, cashParent ? cashParent.Get() : nullptr);
        if (piece == nullptr) continue;
        piece->SetPosition(at + glm::vec3(0.5f * static_cast<float>(Random::Range(0, 3)) - 0.5f,
                                          0.5f * static_cast<float>(Random::Range(0, 3)),
                                          0.5f * static_cast<float>(Random::Range(0, 3)) - 0.5f));
        piece->SetActive(true);
        // The name carries the coin value of the piece as text.
        piece->SetName(std::to_string(value));
        if (auto* body = piece->GetComponent<Rigidbody>()) {
            // The sideways parts come from force, which by default holds no zero, so a piece flies
            // off to the side; the upward part is 60, 80, 100 or 120.
            const glm::vec3 push(static_cast<float>(force[static_cast<std::size_t>(Random::Range(0, 3))]),
                                 static_cast<float>(20 * Random::Range(2, 6) + 20),
                                 static_cast<float>(force[static_cast<std::size_t>(Random::Range(0, 4))]));
            body->AddForce(push);
        }
    }
}

// The raid is over: nothing pending, no bundle, the thief off the street.
void TheThief::StopRaid() {
    // Idle is set before SetActive(false), so that OnDisable returns at once instead of scheduling
    // a second time.
    phase_ = Phase::Idle;
    if (cash) cash->SetActive(false);
    Tweens::Kill(Object());
    Object().SetActive(false);
}

void TheThief::OnDisable() {
    // Cut short (the scene unloads, the thief is switched off): a pile he
    // holds goes with him, as if he had got away, and the scheduler carries on,
    // so no stall stays marked stolen and a next raid still comes.
    if (phase_ == Phase::Idle) return;
    // wasFailedThisTime is also false during the approach; the stall's _wasStolen tells whether
    // the pile is taken yet.
    const bool holdsPile = !wasFailedThisTime && theStore && theStore->_wasStolen;
    phase_ = Phase::Idle;
    if (holdsPile) {
        lastEscaped_ = theStore->data.coinGet;
        theStore->GetCoin(Object().Position());
    }
    if (cash) cash->SetActive(false);
    if (thiefManager && thiefManager->IsActiveAndEnabled()) thiefManager->ScheduleNext();
}

void TheThief::Inspect(Inspector& out) const {
    static constexpr const char* kPhases[] = {"Idle", "Approaching", "Fleeing", "RunningOff"};
    out.Field("phase", kPhases[static_cast<int>(phase_)]);
    out.Field("wasFailedThisTime", wasFailedThisTime);
    out.Field("hitPlayerOne", hitPlayerOne);
    out.Field("carriesCash", CarriesCash());
    out.Field("targetStoreIndex", theStore ? theStore->storeIndex : -1);
    out.Field("coinCount", coinCount_);
    out.Field("lastEscapedCoins", lastEscaped_);
    out.Field("lastHaul", lastHaul_);
    out.Field("lastDrop", lastDrop_);
}

}  // namespace vt
