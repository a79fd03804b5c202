#pragma once
// The bar's early-entry pop-up: while the bar button still counts down, a
// rewarded ad lets the player in at once. Showing the pop-up (activating its
// object) freezes both characters; whatever the ad's outcome, it closes.
#include "platform/engine.h"

namespace vt {

class PlayerStore;

class PopupViewAds : public Component {
public:
    void OnEnable() override;
    // Opens the pop-up (the bar button calls it while its countdown runs).
    void Show();

    void OnButtonViewAds();
    void OnButtonClosePopupClick();
    void CallbackSuccess(bool ok);
    void Close();

    Ref<SceneObject> mainChild;
    Ref<PlayerStore> playerStore;

private:
    void FreezeCharacters(bool frozen);
};

// Banner-sized bars at the top and bottom of the screen: on a screen at least
// twice as tall as wide they leave their anchor and move 50 units inwards, clear
// of the notch and the home indicator.
class TopBanner : public Component {
public:
    void Start() override;
    static constexpr float kShift = -50.0f;
};

class BotBanner : public Component {
public:
    void Start() override;
    static constexpr float kShift = 50.0f;
};

}  // namespace vt
