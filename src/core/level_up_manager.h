#pragma once
// The level-up pop-up: the bonus of the new level, the crops it brings, and the
// collect button that pays the bonus.
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class LevelUpManager : public Component {
public:
    Ref<UISprite> newVegetableIcon;
    Ref<UISprite> newVegetableIcon2;
    Ref<UILabel> bonusCoinLabel;
    Ref<UILabel> textLevelUp;
    Ref<SceneObject> buttonGet;
    int bonusCoin = 0;

    void ShowPopup();
    void OnButtonCloseClicked();
    void CenterCoinLabel();
    void Inspect(Inspector& out) const override;

    // The bonus and icons of a level, as the pop-up shows them.
    static int BonusForLevel(int level);
    struct Icons {
        const char* first = nullptr;
        const char* second = nullptr;
    };
    static Icons IconsForLevel(int level);
};

}  // namespace vt
