#pragma once
// Shared constants and small helpers: sound names, the tall-screen shift, the
// stall prices, language and screen tests, the colour parser and the short
// coin text used on every price and coin label.
#include <array>
#include <string>
#include <string_view>

#include "platform/color.h"
#include "presentation/screen_shape.h"

namespace vt {

class Define {
public:
    Define() = delete;

    static constexpr const char* SE_BUTTON = "Click";
    static constexpr const char* SE_POPUP = "buble04";
    // UI units the head-up display moves down on a tall screen.
    static constexpr float IPHONE_X_TOP_Y = kTallScreenTopShift;
    // Entry L - 1 is the price of the stall of level L.
    static constexpr std::array<int, 12> UNLOCK_NEW_STALL_PRICE = {
        100, 1000, 3000, 5000, 10000, 20000, 30000, 50000, 100000, 300000, 500000, 1000000};

    static bool IsJapanese();
    // Height / width above 2.0.
    static bool IsIphoneX();
    // "FF8C00", "#FF8C00", "0xFF8C00"; eight digits carry alpha. Missing or
    // non-hex digits read as 0.
    static Color HexToColor(std::string_view hex);
    // 999, 1k, 1.50k, 2.50m. roundValue 1 gives one decimal, 2 or more two.
    static std::string ConvertCoinView(int value, int roundValue);
};

}  // namespace vt
