/*
 * Keeps the coin label in step with the user data and counts it towards a new total when coins
 * change. UpdateCoin stores the total at once, while the animation only changes the text over the
 * following frames.
 */
#include "core/coin_manager.h"

#include <algorithm>
#include <cmath>

#include "core/custom_vibration.h"
#include "core/define.h"
#include "core/user_data.h"

namespace vt {

void CoinManager::OnEnable() {
    ListenWhileEnabled(UserData::OnUpdateCoin, &CoinManager::ChangeCoin);
    ChangeCoin(UserData::Coins());
}

void CoinManager::ChangeCoin(int) {
    if (CoinText) CoinText->SetText(Define::ConvertCoinView(UserData::Coins(), 2));
}

void CoinManager::ShowCoin(bool show) {
    if (CoinText) CoinText->SetEnabled(show);
    if (CoinIcon) CoinIcon->SetEnabled(show);
}

void CoinManager::UpdateCoin(int value) {
    const int start = UserData::Coins();
    // The total stops at zero: 30 coins with a value of -50 leaves 0.
    const int total = std::max(0, SaturatingAdd(start, value));
    StartSequence(IncreaseAnimation(start, total, 1.0f));
    UserData::SetCoins(total);
}

Sequence CoinManager::IncreaseAnimation(int start, int total, float duration) {
    float progress = 0.0f;
    const float rate = duration > 0.0f ? 1.0f / duration : 1e9f;
    while (progress < 1.0f) {
        progress += rate * Time::DeltaTime();
        // Progress can pass 1 on the last step, so the total caps it: going from 100 to 200, a
        // progress of 1.05 gives 205 and shows 200.
        const double shown = std::min<double>(start + progress * (double(total) - start), total);
        if (CoinText) CoinText->SetText(Define::ConvertCoinView(static_cast<int>(std::lround(shown)), 2));
        CustomVibration::Do(EVibrationType::VibrateSuperLight_Peek, false);
        co_await NextFrame();
    }
}

void CoinManager::Inspect(Inspector& out) const {
    out.Field("CoinText", CoinText ? CoinText->Text() : std::string());
}

}  // namespace vt
