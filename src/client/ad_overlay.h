#pragma once
// The simulated ad network's screen in the window: an interstitial or rewarded
// ad is a full-screen board in the game's own style with a countdown and a close
// button; the banner is a strip along the bottom. It lives on a persistent
// object of its own, above every other widget, and survives scene reloads.
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt::client {

class AdOverlay : public Component {
public:
    void Update() override;
    void OnButtonCloseClicked();

    Ref<SceneObject> adGroup, bannerStrip;
    Ref<UILabel> titleLabel, countdownLabel;
};

// Builds the overlay on the running application's scene.
void InstallAdOverlay(Scene& scene);

}  // namespace vt::client
