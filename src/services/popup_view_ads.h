#pragma once
// The bar's early-entry pop-up: while the bar button waits, a rewarded ad lets
// the player in at once. The characters are held while it is open.
#include "platform/engine.h"

namespace vt {

class PlayerStore;

class PopupViewAds : public Component {
public:
    Ref<SceneObject> mainChild;
    Ref<PlayerStore> playerStore;

    void Show();
    void OnButtonViewAds();
    void OnButtonClosePopupClick();
    void CallbackSuccess(bool ok);
    void Close();

private:
    void Freeze(bool frozen);
};

}  // namespace vt
