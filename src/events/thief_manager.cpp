/*
 * Runs the raid clock: a decision either sends the thief to a stall or books the next decision.
 * Sending him out books nothing; TheThief calls CheckStoreTarget or ScheduleNext when the raid
 * ends, which keeps the chain going.
 */
#include "events/thief_manager.h"

#include "events/the_thief.h"
#include "store/player_store.h"
#include "store/the_store.h"

namespace vt {

void ThiefManager::Start() {
    if (playerStore) Listen(playerStore->OnTouchThief, &ThiefManager::TouchedThief);
    ScheduleNext();
}

void ThiefManager::ScheduleNext() {
    DelayMethod(this, static_cast<float>(Random::Range(1, 6)), [this] { CheckStoreTarget(); });
}

void ThiefManager::CheckStoreTarget() {
    ++decisions_;
    if (!theThief || theThief->Object().ActiveSelf()) {
        ScheduleNext();
        return;
    }
    // Values 0 to 50, 51 in 100, scan from the far end: with four stalls the order is 3, 2, 1, 0.
    const bool fromLast = Random::Range(0, 100) <= 50;
    const int n = static_cast<int>(StoreList.size());
    for (int k = 0; k < n; ++k) {
        TheStore* stall = StoreList[static_cast<std::size_t>(fromLast ? n - 1 - k : k)].Get();
        if (stall == nullptr || !stall->isUnlocked || stall->countCoin < kMinPile) continue;
        theThief->Object().SetActive(true);
        theThief->SetTarget(stall, stall->countCoin);
        return;
    }
    ScheduleNext();
}

void ThiefManager::TouchedThief(SceneObject* touched) {
    if (touched == nullptr) return;
    if (auto* thief = touched->GetComponentInParent<TheThief>()) thief->GetBackByPlayer();
}

void ThiefManager::Inspect(Inspector& out) const {
    out.Field("decisions", decisions_);
    out.Field("stalls", static_cast<int>(StoreList.size()));
}

}  // namespace vt
