/*
 * Brings a buyer to the farm when the barn is overfull and sells it part of the stock. SwitchScene
 * decides on each arrival whether the buyer shows, Update counts frames while the farmer stands
 * close, and ShowOffer fixes the amounts and price in the fields that the sell button later
 * settles. needShowGift limits the visits and uiStatus keeps one stay at the spot from opening the
 * offer twice.
 */
#include "store/vendor_manager.h"

#include "core/define.h"
#include "core/se_manager.h"
#include "core/user_data.h"

namespace vt {
namespace {
void PlaySE(const char* name) {
    if (auto* se = SEManager::InstanceIfAny()) se->PlaySE(name);
}
CropAmounts BarnStock() {
    CropAmounts barn{};
    for (FieldType crop : kAllFieldTypes) barn[static_cast<int>(crop)] = UserData::Kho(crop);
    return barn;
}
bool Shown(const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); }
}  // namespace

// Returns a reference so the offer can be written and cleared through it. The return after the
// switch covers values outside the enum.
int& VendorManager::SellOf(FieldType crop) {
    switch (crop) {
        case FieldType::Potato: return PotatoSell;
        case FieldType::Tomato: return TomatoSell;
        case FieldType::Salad: return SaladSell;
        case FieldType::Carrot: return CarrotSell;
        case FieldType::Avocado: return AvocadoSell;
        case FieldType::PurpleOnion: return PurpleOnionSell;
        case FieldType::Burdock: return BurdockSell;
        case FieldType::LotusRoot: return LotusRootSell;
        case FieldType::Pumpkin: return PumpKinSell;
        case FieldType::Mushroom: return MushroomSell;
    }
    return MushroomSell;
}

// A player set by the layout wins. Otherwise the farmer is looked up by name, then by tag, and
// remembered; while nothing is found, each call searches again.
SceneObject* VendorManager::Farmer() {
    if (player) return player.Get();
    if (!farmer_) {
        SceneObject* found = CurrentScene().Find("Player", true);
        if (found == nullptr) {
            auto tagged = CurrentScene().FindWithTag("Player", true);
            if (!tagged.empty()) found = tagged.front();
        }
        farmer_ = found;
    }
    return farmer_.Get();
}

void VendorManager::FreezeFarmer(bool frozen) {
    if (setFarmerIsOtherPopUp) setFarmerIsOtherPopUp(frozen);
}

void VendorManager::Start() {
    if (auto* gm = GameManager::InstanceIfAny()) Listen(gm->OnSwitchScene, &VendorManager::SwitchScene);
    if (content) content->SetActive(false);
    if (popupUI) popupUI->SetActive(false);
    // Acts as an arrival on the farm, so an overfull barn brings the buyer at once. It comes after
    // the hiding above, which would undo it.
    SwitchScene(GameManager::SceneType::Farm);
    if (theBuyer) theBuyer->SetTrigger("idle_wave");
}

void VendorManager::SwitchScene(GameManager::SceneType type) {
    if (UserData::GameLevel() <= 1) return;
    if (type != GameManager::SceneType::Farm) {
        if (content && content->ActiveSelf()) {
            content->SetActive(false);
            // Leaving the farm ends the visit and allows another only after 20 seconds; a return
            // before that finds no buyer.
            DelayMethod(this, 20.0f, [self = Ref<VendorManager>(this)] {
                if (self) self->needShowGift = true;
            });
        }
        return;
    }
    if (!needShowGift || !BarnIsOverfull(BarnStock())) return;
    needShowGift = false;
    uiStatus = 0;
    if (content) content->SetActive(true);
    if (vendorPoint) vendorPoint->SetActive(true);
    if (theBuyer) theBuyer->SetTrigger("idle_wave");
    if (fruitFull) Destroy(fruitFull.Get());
    fruitFull = nullptr;
    countDownShowPopup = kPopupCountdownFrames;
    RedrawRing();
}

void VendorManager::RedrawRing() {
    if (popUpCircleFill) popUpCircleFill->SetFloat("_Arc2", RingAngle(countDownShowPopup, kPopupCountdownFrames));
}

// Distance is measured on the ground plane. Below 1.5 the countdown runs, above 2 it resets, and
// between them, say at 1.8, it holds its value, so small movements at the edge do not restart it.
void VendorManager::Update() {
    if (farmerIsOtherPopUp && farmerIsOtherPopUp()) return;
    if (!Shown(content) || !Shown(vendorPoint)) return;
    SceneObject* farmer = Farmer();
    if (farmer == nullptr) return;
    glm::vec3 a = farmer->Position(), b = vendorPoint->Position();
    a.y = b.y = 0.0f;
    const float d = glm::length(a - b);
    // The offer has already been shown during this stay; the farmer must go more than 2 away
    // before it can open again.
    if (uiStatus == 1) {
        if (d > 2.0f) {
            countDownShowPopup = kPopupCountdownFrames;
            uiStatus = 0;
            RedrawRing();
        }
        return;
    }
    if (d < 1.5f) {
        --countDownShowPopup;
        if (countDownShowPopup < 0) {
            ShowOffer();
        } else {
            RedrawRing();
        }
    } else if (d > 2.0f) {
        countDownShowPopup = kPopupCountdownFrames;
        RedrawRing();
    }
}

void VendorManager::ShowOffer() {
    PlaySE(Define::SE_POPUP);
    FreezeFarmer(true);
    uiStatus = 1;
    if (popupUI) popupUI->SetActive(true);
    const VendorOffer offer = ComputeVendorOffer(BarnStock(), UserData::GameLevel());
    // The sale uses these stored amounts rather than working out a new offer, so what was shown is
    // what gets settled.
    for (FieldType crop : kAllFieldTypes) SellOf(crop) = offer.units[static_cast<int>(crop)];
    TotalPrice = offer.total;
    if (priceText) priceText->SetText("+" + Define::ConvertCoinView(TotalPrice, 2));
}

void VendorManager::OnButtonSellClicked() {
    PlaySE("get_item_2");
    if (popupUI) popupUI->SetActive(false);
    FreezeFarmer(false);
    // With the spot hidden Update returns early, so no further offer opens until SwitchScene shows
    // it again.
    if (vendorPoint) vendorPoint->SetActive(false);
    UserData::AddCoins(TotalPrice);
    for (FieldType crop : kStoreCropOrder) {
        int& sell = SellOf(crop);
        // Never takes more than the barn holds now: an offer of 10 with 8 left takes 8, and the
        // stock cannot go negative.
        const int taken = std::min(sell, UserData::Kho(crop));
        UserData::SetKho(crop, UserData::Kho(crop) - taken);
        UserData::NoteBought(taken);
        sell = 0;
    }
    // With the price and the amounts at zero, another click would add no coins and take no stock.
    TotalPrice = 0;
    if (content) {
        // The cart hangs under content, so it disappears with the buyer on leaving the farm; the
        // next visit destroys it.
        SceneObject* cart = Instantiate(fruitFullBase, content.Get());
        if (cart != nullptr) cart->SetLocalPosition({-30.0f, 0.0f, 15.0f});
        fruitFull = cart;
    }
}

void VendorManager::OnButtonClosePopupClicked() {
    PlaySE(Define::SE_BUTTON);
    if (popupUI) popupUI->SetActive(false);
    FreezeFarmer(false);
    // Declining leaves the buyer standing there with uiStatus at 1, so the offer can return once
    // the farmer has walked off and come back.
    needShowGift = false;
}

void VendorManager::Inspect(Inspector& out) const {
    out.Field("countDownShowPopup", countDownShowPopup);
    out.Field("uiStatus", uiStatus);
    out.Field("needShowGift", needShowGift);
    out.Field("SaladSell", SaladSell);
    out.Field("TomatoSell", TomatoSell);
    out.Field("CarrotSell", CarrotSell);
    out.Field("PotatoSell", PotatoSell);
    out.Field("AvocadoSell", AvocadoSell);
    out.Field("PurpleOnionSell", PurpleOnionSell);
    out.Field("BurdockSell", BurdockSell);
    out.Field("LotusRootSell", LotusRootSell);
    out.Field("PumpKinSell", PumpKinSell);
    out.Field("MushroomSell", MushroomSell);
    out.Field("TotalPrice", TotalPrice);
}

}  // namespace vt
