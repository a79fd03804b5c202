/*
 * Checks the Define helpers against fixed expectations: short coin text, hex colour parsing, the
 * screen-shape and language queries, and a few constants. The formatting and colour tests only
 * pass values in and compare results. The device tests change the global Screen and Device state,
 * so they share a fixture that puts it back after each test.
 */
#include "core/define.h"

#include <gtest/gtest.h>

#include "platform/device.h"

namespace vt {
namespace {

TEST(ConvertCoinView, ShortCoinText) {
    struct Case {
        int value;
        int roundValue;
        const char* text;
    };
    // The unit is chosen before rounding: 999999 is below a million, so it becomes 999.999
    // thousand and prints as 1000.00k. Exact multiples drop the decimals, values below 1000 and
    // negatives print in full, and a roundValue of 5 still gives two decimals.
    const Case cases[] = {
        {0, 2, "0"},
        {-50, 2, "-50"},
        {-5000000, 2, "-5000000"},
        {999, 2, "999"},
        {1000, 2, "1k"},
        {1000, 1, "1k"},
        {1500, 2, "1.50k"},
        {1500, 1, "1.5k"},
        {1500, 5, "1.50k"},
        {12345, 2, "12.35k"},
        {12345, 1, "12.3k"},
        {100000, 2, "100k"},
        {999999, 2, "1000.00k"},
        {999999, 1, "1000.0k"},
        {1000000, 2, "1m"},
        {2500000, 2, "2.50m"},
        {2500000, 1, "2.5m"},
        {1999999, 2, "2.00m"},
        {25000000, 2, "25m"},
        {2147483647, 2, "2147.48m"},
        // 1.125 and 1.25 are exact floats: halves round away from zero.
        {1125, 2, "1.13k"},
        {1250, 1, "1.3k"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Define::ConvertCoinView(c.value, c.roundValue), c.text)
            << c.value << " with roundValue " << c.roundValue;
    }
}

TEST(HexToColor, PrefixesAreIgnoredAndEightDigitsCarryAlpha) {
    // Each digit pair is one channel over 255: FF is 255, 8C is 140, 00 is 0. Without a fourth
    // pair alpha is 1.
    const Color orange{1.0f, 140.0f / 255.0f, 0.0f, 1.0f};
    for (const char* text : {"#FF8C00", "0xFF8C00", "FF8C00", "ff8c00"}) {
        EXPECT_EQ(Define::HexToColor(text), orange) << text;
    }
    EXPECT_EQ(Define::HexToColor("232323"), (Color{35 / 255.0f, 35 / 255.0f, 35 / 255.0f, 1.0f}));
    EXPECT_EQ(Define::HexToColor("#FF8C0080"), (Color{1.0f, 140.0f / 255.0f, 0.0f, 128.0f / 255.0f}));
    // Seven digits are not a colour with alpha.
    EXPECT_EQ(Define::HexToColor("FF8C008").a, 1.0f);
    // Short or foreign text is never passed; it must still not crash.
    Define::HexToColor("");
    Define::HexToColor("zz");
}

class DefineOnDeviceTest : public ::testing::Test {
protected:
    void TearDown() override {
        Screen::SetSize(width_, height_);
        Device::SetLanguage(language_);
    }

private:
    // Read when the fixture is constructed, before the test body changes anything, so TearDown
    // restores the values found then.
    int width_ = Screen::Width();
    int height_ = Screen::Height();
    SystemLanguage language_ = Device::Language();
};

TEST_F(DefineOnDeviceTest, IphoneXMeansTallerThanTwoToOne) {
    struct Case {
        int width, height;
        bool tall;
    };
    // The limit is strict: 2160/1080 is exactly 2 and fails, 2340/1080 is about 2.17 and passes.
    // The ratio is height over width, so the same screen in landscape fails.
    for (const auto& c : {Case{1080, 2340, true}, Case{1080, 2160, false}, Case{1080, 1920, false},
                          Case{1125, 2436, true}, Case{2340, 1080, false}}) {
        Screen::SetSize(c.width, c.height);
        EXPECT_EQ(Define::IsIphoneX(), c.tall) << c.width << "x" << c.height;
    }
}

TEST_F(DefineOnDeviceTest, JapaneseOnlyForAJapaneseDevice) {
    Device::SetLanguage(SystemLanguage::Japanese);
    EXPECT_TRUE(Define::IsJapanese());
    for (const auto other : {SystemLanguage::English, SystemLanguage::ChineseSimplified}) {
        Device::SetLanguage(other);
        EXPECT_FALSE(Define::IsJapanese());
    }
}

TEST(DefineConstants, StallPricesAndNames) {
    EXPECT_EQ(Define::UNLOCK_NEW_STALL_PRICE.size(), 12u);
    EXPECT_EQ(Define::UNLOCK_NEW_STALL_PRICE.front(), 100);
    EXPECT_EQ(Define::UNLOCK_NEW_STALL_PRICE[4], 10000);
    EXPECT_EQ(Define::UNLOCK_NEW_STALL_PRICE.back(), 1000000);
    // STREQ compares the characters; the constants are C strings, and comparing pointers would
    // prove nothing.
    EXPECT_STREQ(Define::SE_BUTTON, "Click");
    EXPECT_STREQ(Define::SE_POPUP, "buble04");
    EXPECT_EQ(Define::IPHONE_X_TOP_Y, 70.0f);
}

}  // namespace
}  // namespace vt
