#pragma once
// The offline reward: when the player comes back after time away, a pop-up
// pays a bonus that grows with the game level and the time away (up to nine
// minutes). It also lifts the start-up loading cover and, on the first check,
// brings up the banner and the drag-to-walk hint.
#include <string>

#include "core/singleton_component.h"
#include "platform/autosave.h"
#include "platform/ui.h"

namespace vt {

class OfflineRewardManager : public SingletonComponent<OfflineRewardManager>, public SavesProgress {
public:
    static constexpr const char* Key_Next_Reward_DateTime = "Key_next_date_reward";
    static constexpr float kLoadingSeconds = 2.1f;
    static constexpr double kResumeThreshold = 60.0;

    Ref<SceneObject> Loading;
    Ref<SceneObject> content;
    Ref<SceneObject> buttonGet;
    Ref<UILabel> coinText;
    int bonusCoin = 0;
    bool IsFirstOpenGame = true;
    bool NeedShowTutWhenOpenGame = true;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    // Part of every save (pause, quit, autosave): the departure time is written
    // with the records, before the store is committed.
    void SaveProgress() override;
    void Inspect(Inspector& out) const override;

    void OnButtonGetClick();
    // One check; `threshold` 0 at start-up, 60 s on resume.
    void Check(double threshold);

private:
    bool PopupOpen() const { return content && content->ActiveSelf(); }
    static bool ShowingAds();
    static void FreezeFarmer(bool frozen);
    void StoreDeparture();
    void CenterCoinLabel();
    double lastAway_ = 0.0;
    bool hintPending_ = false;
};

}  // namespace vt
