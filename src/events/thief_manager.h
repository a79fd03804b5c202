#pragma once
// Decides when the thief goes out and which stall he raids: the first bought
// stall with a pile of 30 coins or more, scanning the row from either end.
#include <vector>

#include "core/singleton_component.h"

namespace vt {

class PlayerStore;
class TheStore;
class TheThief;

class ThiefManager : public SingletonComponent<ThiefManager> {
public:
    static constexpr int kMinPile = 30;

    std::vector<Ref<TheStore>> StoreList;  // in row order
    Ref<TheThief> theThief;
    Ref<PlayerStore> playerStore;

    void Start() override;
    void CheckStoreTarget();
    // The next decision in 1..5 s.
    void ScheduleNext();
    void Inspect(Inspector& out) const override;

private:
    void TouchedThief(SceneObject* touched);
    int decisions_ = 0;
};

}  // namespace vt
