#pragma once
// The travelling produce buyer on the farm: turns up when the barn is overfull,
// and when the farmer has stood at its spot for a moment it offers coins for a
// share of the barn stock.
#include <functional>

#include "core/game_manager.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "store/store_rules.h"

namespace vt {

class VendorManager : public Component {
public:
    Ref<SceneObject> content;
    Ref<SceneObject> vendorPoint;
    Ref<MeshRenderer> popUpCircleFill;
    Ref<SceneObject> popupUI;
    Ref<UILabel> priceText;
    // The farmer; found by its object name "Player" when the layout leaves it empty.
    Ref<SceneObject> player;
    std::string fruitFullBase = "Prefabs/VENDOR/CartFull";
    Ref<Animator> theBuyer;
    int countDownShowPopup = kPopupCountdownFrames;
    int uiStatus = 0;
    bool needShowGift = true;
    int TomatoSell = 0, SaladSell = 0, CarrotSell = 0, PotatoSell = 0, AvocadoSell = 0, PurpleOnionSell = 0,
        BurdockSell = 0, LotusRootSell = 0, PumpKinSell = 0, MushroomSell = 0;
    int TotalPrice = 0;
    Ref<SceneObject> fruitFull;

    // The farmer's IsOtherPopUp, reached through hooks so the buyer does not
    // depend on the farm's code: the farm wires them to its Player when both
    // exist. Unset, the farmer counts as never frozen and is not frozen.
    std::function<bool()> farmerIsOtherPopUp;
    std::function<void(bool)> setFarmerIsOtherPopUp;

    void Start() override;
    void Update() override;
    void Inspect(Inspector& out) const override;

    void SwitchScene(GameManager::SceneType type);
    void OnButtonSellClicked();
    void OnButtonClosePopupClicked();
    // The offer of the current barn stock; also fills the ...Sell fields.
    void ShowOffer();

private:
    SceneObject* Farmer();
    void RedrawRing();
    void FreezeFarmer(bool frozen);
    int& SellOf(FieldType crop);
    Ref<SceneObject> farmer_;
};

}  // namespace vt
