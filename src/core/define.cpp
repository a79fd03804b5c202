#include "core/define.h"

#include <cmath>
#include <cstdint>

#include "presentation/localization.h"

namespace vt {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

float HexByte(const std::string& hex, std::size_t at) {
    const int hi = at < hex.size() ? HexDigit(hex[at]) : 0;
    const int lo = at + 1 < hex.size() ? HexDigit(hex[at + 1]) : 0;
    return static_cast<float>(hi * 16 + lo) / 255.0f;
}

void EraseAll(std::string& text, std::string_view what) {
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.erase(at, what.size());
    }
}

// Fixed-point text of a float quotient, rounded half away from zero on the
// float's exact value. Scaling by 10 or 100 in double is exact (24 + 7 bits),
// so the rounding sees the true digits. Every language the game ships in
// writes "." as the decimal separator.
std::string FixedPoint(float quotient, int decimals) {
    const int scale = decimals == 0 ? 1 : (decimals == 1 ? 10 : 100);
    const auto scaled = static_cast<std::int64_t>(std::round(static_cast<double>(quotient) * scale));
    std::string text = std::to_string(scaled / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(scaled % scale);
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text += '.' + fraction;
    }
    return text;
}

std::string Shorten(int value, int unit, int roundValue, const char* suffix) {
    const float quotient = static_cast<float>(value) / static_cast<float>(unit);
    const int decimals = value % unit == 0 ? 0 : (roundValue >= 2 ? 2 : 1);
    return FixedPoint(quotient, decimals) + suffix;
}

}  // namespace

// The language the player sees: the saved choice, else the system's.
bool Define::IsJapanese() { return Localization::IsJapanese(); }

bool Define::IsIphoneX() { return IsTallScreen(); }

Color Define::HexToColor(std::string_view hex) {
    std::string digits(hex);
    EraseAll(digits, "0x");
    EraseAll(digits, "#");
    const float alpha = digits.size() == 8 ? HexByte(digits, 6) : 1.0f;
    return {HexByte(digits, 0), HexByte(digits, 2), HexByte(digits, 4), alpha};
}

std::string Define::ConvertCoinView(int value, int roundValue) {
    if (value >= 1'000'000) return Shorten(value, 1'000'000, roundValue, "m");
    if (value < 1000) return std::to_string(value);
    return Shorten(value, 1000, roundValue, "k");
}

}  // namespace vt
