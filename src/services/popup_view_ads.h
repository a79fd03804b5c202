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
    Connection rewardVideoComplete_;  // while the bar's ad is up
    void FreezeCharacters(bool frozen);
};

// How high a banner is, in UI units: the ad network's strip along the bottom
// edge, and the bars below that hold its place.
inline constexpr float kBannerHeight = 90.0f;

// Where a banner's centre sits above the screen's bottom edge (or below its
// top): a banner keeps out of the safe area's bands, the home indicator and
// the notch of tall phones.
float BannerCentreFromBottom();
float BannerCentreFromTop();

// Banner-sized bars at the top and bottom of the screen, inside the safe
// area; they follow screen size changes.
class TopBanner : public Component {
public:
    void Update() override;
};

class BotBanner : public Component {
public:
    void Update() override;
};

}  // namespace vt
