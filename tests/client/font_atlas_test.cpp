// The glyph atlas keeps no pixels: each new glyph's bitmap is handed over once
// for its place in the texture, and every glyph can be rendered again.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/font_atlas.h"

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

}  // namespace
}  // namespace vt::client
