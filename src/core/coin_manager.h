#pragma once
// The coin display of the head-up display; counts up when a reward arrives.
#include "platform/engine.h"
#include "platform/ui.h"

namespace vt {

class CoinManager : public Component {
public:
    Ref<UILabel> CoinText;
    Ref<UISprite> CoinIcon;

    void OnEnable() override;
    void ChangeCoin(int value);
    void ShowCoin(bool show);
    void UpdateCoin(int value);
    Sequence IncreaseAnimation(int start, int total, float duration);
    void Inspect(Inspector& out) const override;
};

}  // namespace vt
