#pragma once
// The simulated ad network's screen: an interstitial or rewarded ad is a
// full-screen board in the game's own style with a countdown and a close button,
// over a veil that keeps touches off the game; the banner is a strip along the
// bottom. It lives on a persistent object of its own, above every other widget,
// and survives scene reloads. Headless it is there too, so a shown ad covers the
// screen for clicks and touches as it does in the window.
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class AdOverlay : public Component {
public:
    void Update() override;
    void OnButtonCloseClicked();

    Ref<SceneObject> adGroup, bannerStrip;
    Ref<UILabel> titleLabel, countdownLabel;
    Ref<UISprite> bannerBack;
};

// Builds the overlay on the running application's scene.
void InstallAdOverlay(Scene& scene);

}  // namespace vt
