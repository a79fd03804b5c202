/*
 * Fills the level-up pop-up from the current game level and pays the bonus when it is closed.
 * ShowPopup stores the amount in bonusCoin and OnButtonCloseClicked pays that stored amount, so a
 * level change in between does not alter the payment.
 */
#include "core/level_up_manager.h"

#include "core/define.h"
#include "core/game_manager.h"
#include "core/se_manager.h"
#include "core/user_data.h"
#include "presentation/localized_text.h"

namespace vt {

int LevelUpManager::BonusForLevel(int level) {
    if (level > 12) return 200000;
    const auto& prices = Define::UNLOCK_NEW_STALL_PRICE;
    // A tenth of the stall price for the level: level 2 reads entry 1, 1000, and gives 100. Levels
    // below 1 are held at the first entry and give 10; levels above the table were answered by the
    // fixed amount.
    const int index = std::clamp(level - 1, 0, static_cast<int>(prices.size()) - 1);
    return prices[static_cast<std::size_t>(index)] / 10;
}

LevelUpManager::Icons LevelUpManager::IconsForLevel(int level) {
    switch (level) {
        case 4: return {"icon_4", "icon_1"};
        case 5: return {"icon_5", nullptr};
        case 6: return {"icon_6", nullptr};
        case 7: return {"icon_7", "icon_8"};
        case 8: return {"icon_9", nullptr};
        case 9: return {"icon_10", nullptr};
        // Both names stay null, which ShowPopup takes as the layout without icons. A null second
        // name alone means one centred icon.
        default: return {};
    }
}

namespace {
void SetLocalX(SceneObject& o, float x) {
    auto p = o.LocalPosition();
    p.x = x;
    o.SetLocalPosition(p);
}
void SetLocalY(SceneObject& o, float y) {
    auto p = o.LocalPosition();
    p.y = y;
    o.SetLocalPosition(p);
}
}  // namespace

void LevelUpManager::ShowPopup() {
    const int level = UserData::GameLevel();
    bonusCoin = BonusForLevel(level);
    if (bonusCoinLabel) bonusCoinLabel->SetText("+" + Define::ConvertCoinView(bonusCoin, 2));
    // Must follow SetText, since the offset is worked out from the text just written.
    CenterCoinLabel();
    // Heights for the layout with icons; the branch without icons overrides both below.
    if (textLevelUp) SetLocalY(textLevelUp->Object(), 35.0f);
    if (bonusCoinLabel) SetLocalY(bonusCoinLabel->Object(), -115.0f);

    const Icons icons = IconsForLevel(level);
    if (icons.first != nullptr) {
        if (newVegetableIcon) {
            newVegetableIcon->SetSpriteName(icons.first);
            SetLocalX(newVegetableIcon->Object(), icons.second ? -50.0f : 0.0f);
            newVegetableIcon->Object().SetActive(true);
        }
        if (newVegetableIcon2) {
            if (icons.second != nullptr) {
                newVegetableIcon2->SetSpriteName(icons.second);
                SetLocalX(newVegetableIcon2->Object(), 50.0f);
            }
            newVegetableIcon2->Object().SetActive(icons.second != nullptr);
        }
    } else {
        if (newVegetableIcon) newVegetableIcon->Object().SetActive(false);
        if (newVegetableIcon2) newVegetableIcon2->Object().SetActive(false);
        if (textLevelUp) SetLocalY(textLevelUp->Object(), 0.0f);
        if (bonusCoinLabel) SetLocalY(bonusCoinLabel->Object(), -85.0f);
        // Level 13 has no icons, so the maximum text is handled in this branch.
        if (level == 13 && textLevelUp) {
            SetLocalizedText(textLevelUp, "levelup.max");
            textLevelUp->SetColor(Define::HexToColor("FF8C00"));
        }
    }
    // The collect button appears after two seconds at level 2 and after half a second otherwise.
    DelayMethod(this, level == 2 ? 2.0f : 0.5f, [button = buttonGet] {
        if (button) button->SetActive(true);
    });
}

void LevelUpManager::OnButtonCloseClicked() {
    SEManager::PlayIfAny(Define::SE_BUTTON);
    UserData::AddCoins(bonusCoin);
    if (auto* gm = GameManager::InstanceIfAny()) gm->isShowingLevelUpPopUp = false;
    Object().SetActive(false);
}

void LevelUpManager::CenterCoinLabel() {
    if (!bonusCoinLabel) return;
    const std::size_t length = CharacterCount(bonusCoinLabel->Text());
    float x = -55.0f;
    // Each character beyond three shifts the label 10 further left: "+10" stays at 0, "+100" goes
    // to -10 and "+200k" to -20. Eight or more characters use -55.
    if (length <= 3) x = 0.0f;
    else if (length == 4) x = -10.0f;
    else if (length == 5) x = -20.0f;
    else if (length == 6) x = -30.0f;
    else if (length == 7) x = -40.0f;
    SetLocalX(bonusCoinLabel->Object(), x);
}

void LevelUpManager::Inspect(Inspector& out) const {
    out.Field("bonusCoin", bonusCoin);
    out.Field("bonusCoinLabel", bonusCoinLabel ? bonusCoinLabel->Text() : std::string());
}

}  // namespace vt
