/*
 * Shows whether an upgrade can be bought, through sprite, touch switch, coin icon and label.
 * SetButtonEnable overwrites the label with "max" at the last level, so a later SetPriceText
 * replaces that word.
 */
#include "core/upgrade_button.h"

#include "presentation/localized_text.h"

namespace vt {
namespace {
void SetLocalX(SceneObject& o, float x) {
    auto p = o.LocalPosition();
    p.x = x;
    o.SetLocalPosition(p);
}
}  // namespace

void UpgradeButton::SetPriceText(const std::string& priceText) {
    SetPlainText(coinNeedText.Get(), priceText);
}

void UpgradeButton::SetButtonEnable(bool value, bool isMax) {
    // Restores the price layout first, because an earlier call may have hidden the icon and
    // centred the label.
    if (coinIcon) coinIcon->SetActive(true);
    if (coinNeedText) SetLocalX(coinNeedText->Object(), 25.0f);
    const char* sprite = value ? "btn_upgrade" : "btn_max";
    if (mysprite) mysprite->SetSpriteName(sprite);
    if (mybutton) mybutton->SetNormalSprite(sprite);
    if (mycollider) mycollider->SetColliderEnabled(value);
    // Only value false with isMax true goes on to the "max" layout; true with true keeps the price
    // and stays pressable.
    if (value || !isMax) return;
    if (coinIcon) coinIcon->SetActive(false);
    if (coinNeedText) {
        SetLocalizedText(coinNeedText, "max");
        SetLocalX(coinNeedText->Object(), 0.0f);
    }
}

void UpgradeButton::Inspect(Inspector& out) const {
    out.Field("sprite", mysprite ? mysprite->SpriteName() : std::string());
    out.Field("price", coinNeedText ? coinNeedText->Text() : std::string());
    out.Field("collider", mycollider ? mycollider->ColliderEnabled() : false);
}

}  // namespace vt
