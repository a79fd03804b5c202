// The procedural sprite atlas behind every UI sprite name.
#include <gtest/gtest.h>

#include <set>

#include "scene/sprite_atlas.h"

namespace vt {
namespace {

struct CellStats {
    int opaque = 0;
    std::set<std::uint32_t> colors;
    double r = 0, g = 0, b = 0;
};

CellStats Stats(SpriteAtlas& atlas, std::string_view name) {
    CellStats s;
    const RgbaImage cell = atlas.Picture(name);
    for (int y = 0; y < cell.height; ++y)
        for (int x = 0; x < cell.width; ++x) {
            const std::uint8_t* p = cell.At(x, y);
            if (p[3] < 128) continue;
            ++s.opaque;
            s.colors.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            s.r += p[0];
            s.g += p[1];
            s.b += p[2];
        }
    if (s.opaque) s.r /= s.opaque, s.g /= s.opaque, s.b /= s.opaque;
    return s;
}

TEST(SpriteAtlas, GameSpritesAreDrawnInsideTheAtlas) {
    SpriteAtlas atlas;
    const char* names[] = {"btn_store", "btn_farm", "btn_bar", "btn_close", "btn_setting", "btn_get", "btn_play",
                           "icon_coin", "popup_frame", "popup_on", "popup_off", "ring_progress", "gauge_cut", "arrow"};
    for (const char* name : names) {
        const SpriteFrame& f = atlas.Find(name);
        EXPECT_TRUE(f.known) << name;
        ASSERT_GE(f.x, 0);
        ASSERT_LE(f.x + f.w, SpriteAtlas::kSize) << name;
        ASSERT_LE(f.y + f.h, SpriteAtlas::kSize) << name;
        const CellStats s = Stats(atlas, name);
        EXPECT_GT(s.opaque, f.w * f.h / 10) << name;
        EXPECT_LT(s.opaque, f.w * f.h) << name;  // rounded or shaped, not a block
    }
}

TEST(SpriteAtlas, TheTenCropIconsDifferInColourAndShape) {
    SpriteAtlas atlas;
    std::vector<CellStats> icons;
    for (int i = 1; i <= 10; ++i) {
        const SpriteFrame& f = atlas.Find("icon_" + std::to_string(i));
        EXPECT_TRUE(f.known);
        icons.push_back(Stats(atlas, "icon_" + std::to_string(i)));
    }
    for (std::size_t i = 0; i < icons.size(); ++i)
        for (std::size_t j = i + 1; j < icons.size(); ++j) {
            const double colour = std::abs(icons[i].r - icons[j].r) + std::abs(icons[i].g - icons[j].g) +
                                  std::abs(icons[i].b - icons[j].b);
            const int area = std::abs(icons[i].opaque - icons[j].opaque);
            EXPECT_TRUE(colour > 20.0 || area > 400) << "icon_" << i + 1 << " vs icon_" << j + 1;
        }
    // Tomato reads red, salad green, carrot orange, onion purple.
    EXPECT_GT(icons[1].r, icons[1].g * 1.5);
    EXPECT_GT(icons[2].g, icons[2].r);
    EXPECT_GT(icons[3].r, icons[3].b * 2);
    EXPECT_GT(icons[5].b, icons[5].g);
}

TEST(SpriteAtlas, FarmAndStoreSpritesHaveTheirOwnPictures) {
    SpriteAtlas atlas;
    // The control button's three jobs each keep a picture of their own.
    std::vector<CellStats> jobs;
    for (const char* name : {"btn_seed", "btn_water", "btn_sickle"}) {
        const SpriteFrame& f = atlas.Find(name);
        EXPECT_TRUE(f.known) << name;
        EXPECT_EQ(f.border, 0) << name;  // stretched whole, never nine-sliced
        jobs.push_back(Stats(atlas, name));
    }
    for (std::size_t i = 0; i < jobs.size(); ++i)
        for (std::size_t j = i + 1; j < jobs.size(); ++j) EXPECT_NE(jobs[i].colors, jobs[j].colors);
    // Stock rows read green, amber and red; the gauge badges are known too.
    const CellStats plenty = Stats(atlas, "Storage_theme_1");
    const CellStats middle = Stats(atlas, "Storage_theme_2");
    const CellStats low = Stats(atlas, "Storage_theme_3");
    EXPECT_GT(plenty.g, plenty.r);
    EXPECT_GT(middle.r, middle.b + 60);
    EXPECT_GT(low.r, low.g + 60);
    for (const char* name : {"Storage_theme_1", "gauge_item_icon_1", "gauge_item_icon_2", "btn_max", "hand", "tut_hand",
                             "tut_drag", "stock_frame_top", "stock_frame_mid", "stock_frame_bottom"})
        EXPECT_TRUE(atlas.Find(name).known) << name;
    for (const char* odd : {"Storage_theme_0", "Storage_theme_4", "Storage_theme_12"})
        EXPECT_FALSE(atlas.Find(odd).known) << odd;
}

TEST(SpriteAtlas, SwitchStatesLookDifferent) {
    SpriteAtlas atlas;
    const CellStats on = Stats(atlas, "popup_on");
    const CellStats off = Stats(atlas, "popup_off");
    EXPECT_GT(on.g - on.r, 40.0);       // green
    EXPECT_LT(std::abs(off.g - off.r), 30.0);  // grey
}

TEST(SpriteAtlas, UnknownNamesGetAStableTintedPanel) {
    SpriteAtlas atlas;
    const int version = atlas.Version();
    const SpriteFrame a = atlas.Find("no_such_sprite");
    const SpriteFrame b = atlas.Find("another_mystery");
    EXPECT_FALSE(a.known);
    EXPECT_EQ(atlas.Version(), version);  // nothing new drawn
    EXPECT_EQ(a.x, b.x);
    EXPECT_NE(a.tint, b.tint);
    EXPECT_EQ(atlas.Find("no_such_sprite").tint, a.tint);
    EXPECT_EQ(SpriteAtlas::HashTint("no_such_sprite"), a.tint);
    for (const char* odd : {"", "icon_0", "icon_11", "icon_x", "icon_1x"}) EXPECT_FALSE(atlas.Find(odd).known) << odd;
}

TEST(SpriteAtlas, RepeatedLookupsDrawOnceAndAFullAtlasFallsBack) {
    SpriteAtlas atlas;
    atlas.Find("btn_store");
    const int version = atlas.Version();
    atlas.Find("btn_store");
    EXPECT_EQ(atlas.Version(), version);
    // More buttons than cells: the late ones still resolve, as the fallback panel.
    for (int i = 0; i < 80; ++i) {
        const SpriteFrame& f = atlas.Find("btn_extra_" + std::to_string(i));
        EXPECT_LE(f.x + f.w, SpriteAtlas::kSize);
    }
    EXPECT_FALSE(atlas.Find("btn_extra_79").known);
}

// The atlas keeps no pixels: what the renderer uploads is each new sprite's
// cell, once, at its frame; a texture made anew gets every cell again.
TEST(SpriteAtlas, TheRendererTakesEachNewCellOnceAndAllOfThemAgainOnRedraw) {
    SpriteAtlas atlas;
    const auto first = atlas.TakeDrawn();
    ASSERT_EQ(first.size(), 2u);  // the white cell and the fallback panel
    const SpriteFrame& white = atlas.Find("white");
    EXPECT_EQ(first[0].x, white.x);
    EXPECT_EQ(first[0].pixels.At(5, 5)[3], 255);

    const SpriteFrame store = atlas.Find("btn_store");
    atlas.Find("popup_veil");      // the white cell again: nothing new to upload
    atlas.Find("no_such_sprite");  // the fallback panel: nothing new either
    auto drawn = atlas.TakeDrawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, store.x);
    EXPECT_EQ(drawn[0].y, store.y);
    EXPECT_EQ(drawn[0].pixels.width, store.w);
    EXPECT_EQ(drawn[0].pixels.pixels, atlas.Picture("btn_store").pixels);
    EXPECT_TRUE(atlas.TakeDrawn().empty());

    atlas.RedrawAll();
    drawn = atlas.TakeDrawn();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[2].x, store.x);
    EXPECT_EQ(drawn[2].pixels.pixels, atlas.Picture("btn_store").pixels);
}

}  // namespace
}  // namespace vt
