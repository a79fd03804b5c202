#pragma once
// A coin reward paid with a flourish: coin sprites burst out around a point
// of the screen, fly one after another into the coin counter, the counter
// counts up by the reward and a completion event fires. Bursts may overlap;
// each owns its coins and clears only those.
#include <string>
#include <vector>

#include "core/singleton_component.h"
#include "platform/event.h"

namespace vt {

class CoinManager;

class CoinRewardManager : public SingletonComponent<CoinRewardManager> {
public:
    Event<> OnCoinRewardFinished;
    std::string BaseCoin = "Prefabs/UI/RewardCoin";  // one coin sprite
    Ref<SceneObject> Target;                         // the counter's icon
    Ref<CoinManager> coinManager;
    std::vector<Ref<SceneObject>> CoinList;  // coins of the latest burst
    float MoveUpDuration = 1.0f;
    glm::vec3 TargetConvertedPosition{0.0f};

    float DelayToFinished() const { return MoveUpDuration + 0.5f + 0.4f + 0.2f; }
    void ShowReward(int value, const glm::vec3& startPosition, float radius);
    int RunningBursts() const { return running_; }
    void Inspect(Inspector& out) const override;

private:
    Sequence Collect(std::vector<Ref<SceneObject>> coins, int value);
    glm::vec3 TargetInLocal() const;
    int running_ = 0;
};

}  // namespace vt
