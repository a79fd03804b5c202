// The glyph atlas keeps no pixels: each new glyph's bitmap is handed over once
// for its place in the texture, and every glyph can be rendered again.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/font_atlas.h"
#include "platform/assets.h"

namespace vt::client {
namespace {

TEST(FontAtlas, EachNewGlyphIsHandedOverOnceAtItsPlaceAndAllAgainOnRedraw) {
    FontAtlas font;
    if (!font.Loaded()) GTEST_SKIP() << "no font on this system";
    font.TakeDrawn();
    const Glyph* a = font.Find(U'農');
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->w, 0);
    font.Find(U'農');  // known: nothing new
    font.Find(U' ');   // no ink: nothing to upload
    const std::vector<DrawnGlyph> drawn = font.TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, a->x);
    EXPECT_EQ(drawn[0].y, a->y);
    EXPECT_EQ(drawn[0].w, a->w);
    EXPECT_EQ(drawn[0].h, a->h);
    ASSERT_EQ(drawn[0].pixels.size(), static_cast<std::size_t>(a->w) * a->h);
    EXPECT_GT(*std::max_element(drawn[0].pixels.begin(), drawn[0].pixels.end()), 200);  // ink, not blank
    EXPECT_TRUE(font.TakeDrawn().empty());
    ASSERT_NE(font.Find(U'A'), nullptr);
    ASSERT_EQ(font.TakeDrawn().size(), 1u);

    // For a texture made anew: every glyph with ink, each once, as it was.
    font.RedrawAll();
    const std::vector<DrawnGlyph> again = font.TakeDrawn();
    ASSERT_EQ(again.size(), 2u);
    const auto same = std::find_if(again.begin(), again.end(), [&](const DrawnGlyph& g) { return g.x == a->x && g.y == a->y; });
    ASSERT_NE(same, again.end());
    EXPECT_EQ(same->pixels, drawn[0].pixels);
}

// Printable ASCII and every character of the language tables and layouts.
std::u32string GameCharacters() {
    std::set<char32_t> chars;
    for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
    for (const EmbeddedAsset& a : EmbeddedAssets())
        for (char32_t c : DecodeUtf8(std::string(a.text)))
            if (c >= 0x80 && c != 0xFFFD) chars.insert(c);
    return {chars.begin(), chars.end()};
}

bool SameGlyph(const Glyph& a, const Glyph& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.bearingX == b.bearingX && a.bearingY == b.bearingY &&
           a.advance == b.advance;
}

TEST(FontAtlas, TheBuiltInFaceDrawsEveryGameCharacterAsTheFullFaceDoesWithoutOpeningIt) {
    if (BuiltInFont().empty()) GTEST_SKIP() << "built without a font to cut down";
    FontAtlas builtIn;
    FontAtlas full(FontAtlas::Faces::FullOnly);
    if (!builtIn.Loaded() || !full.Loaded()) GTEST_SKIP() << "no font on this system";
    EXPECT_EQ(builtIn.LineHeight(), full.LineHeight());
    const std::u32string chars = GameCharacters();
    ASSERT_GT(chars.size(), 200u);  // the tables' Chinese and Japanese, not only ASCII
    for (char32_t c : chars) {
        const Glyph* a = builtIn.Find(c);
        const Glyph* b = full.Find(c);
        ASSERT_NE(a, nullptr) << static_cast<unsigned>(c);
        ASSERT_NE(b, nullptr) << static_cast<unsigned>(c);
        EXPECT_TRUE(SameGlyph(*a, *b)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    const std::vector<DrawnGlyph> mine = builtIn.TakeDrawn(), theirs = full.TakeDrawn();
    ASSERT_EQ(mine.size(), theirs.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(mine[i].x, theirs[i].x);
        EXPECT_EQ(mine[i].y, theirs[i].y);
        EXPECT_EQ(mine[i].pixels, theirs[i].pixels) << "glyph " << i;
    }
    EXPECT_FALSE(builtIn.FullFaceOpen());
}

TEST(FontAtlas, ACharacterTheBuiltInFaceLacksIsDrawnFromTheFullFaceAndRedrawnFromIt) {
    if (BuiltInFont().empty()) GTEST_SKIP() << "built without a font to cut down";
    FontAtlas builtIn;
    FontAtlas full(FontAtlas::Faces::FullOnly);
    if (!builtIn.Loaded() || !full.Loaded()) GTEST_SKIP() << "no font on this system";
    constexpr char32_t kRare = U'龘';  // in no text of the game
    builtIn.TakeDrawn();
    full.TakeDrawn();
    EXPECT_FALSE(builtIn.FullFaceOpen());
    const Glyph* a = builtIn.Find(kRare);
    const Glyph* b = full.Find(kRare);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(builtIn.FullFaceOpen());
    EXPECT_TRUE(a->fromFullFace);
    EXPECT_EQ(a->w, b->w);
    EXPECT_EQ(a->h, b->h);
    EXPECT_EQ(a->advance, b->advance);
    const std::vector<DrawnGlyph> drawn = builtIn.TakeDrawn(), expected = full.TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(drawn[0].pixels, expected[0].pixels);
    // Beside a glyph of the built-in face, both come back as they were.
    ASSERT_NE(builtIn.Find(U'農'), nullptr);
    const std::vector<DrawnGlyph> own = builtIn.TakeDrawn();
    builtIn.RedrawAll();
    const std::vector<DrawnGlyph> again = builtIn.TakeDrawn();
    ASSERT_EQ(again.size(), 2u);
    for (const DrawnGlyph& g : again) {
        const std::vector<std::uint8_t>& was = g.x == drawn[0].x && g.y == drawn[0].y ? drawn[0].pixels : own.at(0).pixels;
        EXPECT_EQ(g.pixels, was);
    }
}

}  // namespace
}  // namespace vt::client
