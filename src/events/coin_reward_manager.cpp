/*
 * Spawns a burst of coins as children of this object, scatters them, and flies them to the target
 * while paying the reward. ShowReward does the spawning at once; Collect then runs over time,
 * owning its own list of coins, pays, destroys them and fires the completion event. Overlapping
 * bursts share CoinList, TargetConvertedPosition and running_.
 */
#include "events/coin_reward_manager.h"

#include "core/coin_manager.h"
#include "core/custom_vibration.h"
#include "events/events_rules.h"
#include "platform/tween.h"

namespace vt {

// The coins are children of this object, so their goal must be in its local frame. Without a
// target they gather at its origin.
glm::vec3 CoinRewardManager::TargetInLocal() const {
    if (!Target) return glm::vec3(0.0f);
    const glm::vec4 world(Target->Position(), 1.0f);
    return glm::vec3(glm::inverse(Object().LocalToWorld()) * world);
}

void CoinRewardManager::ShowReward(int value, const glm::vec3& startPosition, float radius) {
    const int n = CoinBurstCount(value);
    // Nothing to pay also means no completion event.
    if (n <= 0) return;
    std::vector<Ref<SceneObject>> coins;
    for (int i = 0; i < n; ++i) {
        SceneObject* coin = Instantiate(BaseCoin, &Object());
        // A coin that fails to spawn is skipped; the full value is still paid.
        if (coin == nullptr) continue;
        // The prefab's own scale is saved before zeroing, as the size to grow back to.
        const glm::vec3 scale = coin->LocalScale();
        coin->SetLocalScale(glm::vec3(0.0f));
        coin->SetLocalPosition({startPosition.x, startPosition.y, -300.0f});
        coin->SetLocalEulerAngles({0.0f, 0.0f, Random::Range(-60.0f, 60.0f)});
        coin->SetActive(true);
        Tweens::Scale(*coin, scale, 0.1f);
        Tweens::LocalMove(*coin,
                          {startPosition.x + Random::Range(-radius, radius), startPosition.y + Random::Range(-radius, radius),
                           -300.0f},
                          Random::Range(0.15f, 0.3f));
        coins.emplace_back(coin);
    }
    CoinList = coins;
    CustomVibration::Do(EVibrationType::VibrateLight_Pop);
    TargetConvertedPosition = TargetInLocal();
    ++running_;
    StartSequence(Collect(std::move(coins), value));
}

Sequence CoinRewardManager::Collect(std::vector<Ref<SceneObject>> coins, int value) {
    co_await Wait(1.0f);
    const int n = static_cast<int>(coins.size());
    float first = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float d = Random::Range(0.2f, 0.4f);
        // Coin 0 leaves without delay, so its flight time is when the first coin lands and the
        // counter is paid.
        if (i == 0) first = d;
        if (SceneObject* coin = coins[static_cast<std::size_t>(i)].Get()) {
            // Departures are spread over MoveUpDuration: with 10 coins and 1 s, coin 3 leaves at
            // 0.3 s.
            const float delay = MoveUpDuration * static_cast<float>(i) / static_cast<float>(n);
            Tweens::LocalMove(*coin, TargetConvertedPosition, d).SetDelay(delay);
            Tweens::Scale(*coin, glm::vec3(0.0f), d).SetDelay(delay);
        }
    }
    co_await Wait(first);
    if (coinManager) coinManager->UpdateCoin(value);
    // Takes off the time already waited, so the total is DelayToFinished: 2.1 s in all leaves 0.8
    // s when first is 0.3.
    co_await Wait(DelayToFinished() - 1.0f - first);
    // This burst's coins only: another one may still be flying.
    const bool latest = !CoinList.empty() && !coins.empty() && CoinList.front().Get() == coins.front().Get();
    for (const auto& coin : coins)
        if (coin) Destroy(coin.Get());
    if (latest) CoinList.clear();
    // Lowered before the event, so handlers see RunningBursts without this one.
    --running_;
    OnCoinRewardFinished.Invoke();
}

void CoinRewardManager::Inspect(Inspector& out) const {
    out.Field("runningBursts", running_);
    out.Field("coins", static_cast<int>(CoinList.size()));
}

}  // namespace vt
