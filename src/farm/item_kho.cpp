/*
 * Shows barn stock and timed effects on small widgets. The board row redraws itself from the saved
 * stock and barn level when either one's event fires, while the stock display is handed its number
 * by the caller. The gauge runs as one sequence, whose id in running_ lets a new count-down or
 * ForceStop cancel the old one.
 */
#include "farm/item_kho.h"

#include <string>

#include "core/define.h"
#include "core/user_data.h"
#include "farm/farm_rules.h"
#include "platform/tween.h"

namespace vt {

void ItemKho::OnEnable() {
    // Without a valid crop there is no stock event to subscribe to; the row is still drawn once.
    if (IsValidFieldType(fieldType)) {
        ListenWhileEnabled(UserData::OnUpdateStoreOfFarmLevel, &ItemKho::UpdateLevel);
        ListenWhileEnabled(UserData::OnUpdateKho(fieldType), &ItemKho::UpdateAmount);
    }
    Redraw();
}

void ItemKho::UpdateLevel(int) { Redraw(); }
void ItemKho::UpdateAmount(int) { Redraw(); }

void ItemKho::Redraw() {
    const int stock = UserData::Kho(fieldType);
    const int capacity = farm::BarnCapacity(UserData::StoreOfFarmLevel());
    if (amountLabel) amountLabel->text = std::to_string(stock) + "/" + std::to_string(capacity);
    // The casts come before the division to keep the fraction: 25 of 100 gives 0.25, where
    // integers would give 0.
    if (fillSprite) fillSprite->SetFloat("_Cutoff", static_cast<float>(stock) / static_cast<float>(capacity));
}

void ItemKho::Inspect(Inspector& out) const {
    out.Field("fieldType", static_cast<int>(fieldType));
    out.Field("amount", amountLabel ? amountLabel->text : std::string());
    out.Field("cutoff", fillSprite ? fillSprite->GetFloat("_Cutoff") : 0.0f);
}

void ItemAmountManager::UpdateAmount(int value) {
    if (amountLabel) amountLabel->SetText(std::to_string(value));
    if (!mySprite) return;
    // Exactly 500 still gets the middle sprite, and exactly 100 the low one.
    if (value > 500) {
        mySprite->SetSpriteName("Storage_theme_1");
    } else if (value <= 100) {
        mySprite->SetSpriteName("Storage_theme_3");
    } else {
        mySprite->SetSpriteName("Storage_theme_2");
    }
}

void ItemAmountManager::Inspect(Inspector& out) const {
    out.Field("amount", amountLabel ? amountLabel->Text() : std::string());
    out.Field("sprite", mySprite ? mySprite->SpriteName() : std::string());
}

void ItemStatus::CountDown(float duration, int type) {
    if (icon) {
        icon->SetSpriteName(type == 0 ? "gauge_item_icon_1" : "gauge_item_icon_2");
    }
    if (fillSprite) fillSprite->SetColor(Define::HexToColor(type == 0 ? "FFA21F" : "F95448"));
    // Two sequences would otherwise drive the same gauge, and the older one would switch it off
    // early.
    if (running_ != 0) StopSequence(running_);
    running_ = StartSequence(CountDownSeq(duration));
}

Sequence ItemStatus::CountDownSeq(float duration) {
    const float s = tweenScale ? tweenScale->Duration() : 0.0f;
    if (tweenScale) {
        tweenScale->ResetToBeginning();
        tweenScale->PlayForward();
    }
    co_await Wait(s);
    // The opening tween counts towards the duration but the closing one does not: 10 seconds with
    // a 0.5 second tween drain for 9.5 and close at 10.5. The floor at 0 covers a duration shorter
    // than the tween.
    const float rest = std::max(0.0f, duration - s);
    if (fillSprite) {
        // The callback holds its own Ref and tests it, because the sprite may be gone before the
        // tween ends.
        Ref<UISprite> fill = fillSprite;
        Tweens::To(fillSprite->Object(), fillSprite->FillAmount(), 0.0f, rest, [fill](float v) {
            if (fill) fill->SetFillAmount(v);
        });
    }
    co_await Wait(rest);
    if (tweenScale) tweenScale->PlayReverse();
    co_await Wait(s);
    // Cleared before deactivation, so nothing later tries to stop a sequence that has finished.
    running_ = 0;
    Object().SetActive(false);
}

void ItemStatus::ForceStop() {
    if (running_ != 0) StopSequence(running_);
    running_ = 0;
    if (tweenScale) tweenScale->PlayReverse();
}

}  // namespace vt
