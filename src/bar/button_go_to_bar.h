#pragma once
// The bar button on the farm and store screens: after each visit it counts
// down a wait before it can be used again; while it waits a click opens the
// early-entry pop-up. The first time it shows a tutorial hint.
#include <cstdint>

#include "core/button_assistant.h"
#include "core/settings_store_utility.h"
#include "platform/ui.h"

namespace vt {

class PlayerStore;
class PopupViewAds;

class ButtonGoToBar : public ButtonAssistant {
public:
    static constexpr const char* kBonusKey = "KEY_BONUS_GAME";
    int WaitingTime = 1800;
    DateTime lastFeedTime;
    bool isWaitingDone = false;
    Ref<SceneObject> timeGroup;
    Ref<UILabel> timeText;
    Ref<UITweener> buttonAnim;
    Ref<SceneObject> handTut;
    Ref<SceneObject> tutorialPop;
    Ref<PopupViewAds> popupViewAds;
    Ref<PlayerStore> playerStore;

    void Start() override;
    void Update() override;
    void OnClick() override;
    void ResetFromBegining();
    std::int64_t Remaining() const;
    void Inspect(Inspector& out) const override;

private:
    void FreezeCharacters(bool frozen);
};

}  // namespace vt
