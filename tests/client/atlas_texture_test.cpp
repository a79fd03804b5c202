// How tall an atlas's texture is made for the rows in use: a clear row below
// them, a power of two, within the full atlas.
#include <gtest/gtest.h>

#include "client/atlas_texture.h"

namespace vt::client {
namespace {

TEST(AtlasTextureHeight, LeavesAClearRowBelowTheRowsInUseInPowersOfTwoWithinTheAtlas) {
    struct Case {
        int used, minimum, expected;
    };
    for (const Case& c : {Case{0, 256, 256}, Case{128, 256, 256}, Case{255, 256, 256}, Case{256, 256, 512},
                          Case{384, 256, 512}, Case{511, 256, 512}, Case{512, 256, 1024}, Case{1023, 256, 1024},
                          Case{1024, 256, 1024}, Case{5000, 256, 1024}, Case{40, 64, 64}, Case{64, 64, 128}})
        EXPECT_EQ(AtlasTextureHeight(c.used, c.minimum, 1024), c.expected) << c.used << " rows from " << c.minimum;
}

}  // namespace
}  // namespace vt::client
