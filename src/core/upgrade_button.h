#pragma once
// The price button of the upgrade pop-ups.
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class UpgradeButton : public Component {
public:
    Ref<UISprite> mysprite;
    Ref<UIButton> mybutton;
    Ref<UIButton> mycollider;  // the touch switch lives on the button
    Ref<UILabel> coinNeedText;
    Ref<SceneObject> coinIcon;

    void SetPriceText(const std::string& priceText);
    // value: the player can pay; isMax: the upgrade is at its last level.
    void SetButtonEnable(bool value, bool isMax);
    void Inspect(Inspector& out) const override;
};

}  // namespace vt
