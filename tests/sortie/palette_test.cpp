// The colour table in each colour depth.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sortie/palette.h"
#include "support/allegro_start.h"

#include <allegro.h>

namespace {

struct Rgb {
    int r, g, b;
};

// A few entries across the groups, with the colours they must come out as.
struct Entry {
    int index;
    Rgb rgb;
};
constexpr Entry kSamples[] = {
    {.index = 0, .rgb = {0, 0, 0}},        {.index = 1, .rgb = {255, 255, 255}},
    {.index = 7, .rgb = {255, 0, 255}},    {.index = 11, .rgb = {0, 128, 255}},
    {.index = 13, .rgb = {177, 135, 90}},  {.index = 20, .rgb = {63, 23, 71}},
    {.index = 42, .rgb = {96, 70, 16}},    {.index = 43, .rgb = {8, 8, 8}},
    {.index = 45, .rgb = {96, 70, 16}},    {.index = 62, .rgb = {255, 128, 0}},
    {.index = 79, .rgb = {255, 255, 255}},
};

TEST(Palette, ThirtyTwoBitEntriesHoldTheExactColours)
{
    test_allegro_start();
    set_color_depth(32);
    palette_build();
    for (const Entry& e : kSamples) {
        int c = palette[e.index];
        EXPECT_EQ(getr32(c), e.rgb.r) << "entry " << e.index;
        EXPECT_EQ(getg32(c), e.rgb.g) << "entry " << e.index;
        EXPECT_EQ(getb32(c), e.rgb.b) << "entry " << e.index;
    }
}

TEST(Palette, RebuiltAfterADepthChangeHoldsSixteenBitValues)
{
    test_allegro_start();
    set_color_depth(32);
    palette_build();
    set_color_depth(16);
    palette_build();
    for (const Entry& e : kSamples) {
        int c = palette[e.index];
        // 5 bits of red and blue, 6 of green: the low bits are lost.
        EXPECT_LT(c, 1 << 16) << "entry " << e.index;
        EXPECT_EQ(getr16(c) >> 3, e.rgb.r >> 3) << "entry " << e.index;
        EXPECT_EQ(getg16(c) >> 2, e.rgb.g >> 2) << "entry " << e.index;
        EXPECT_EQ(getb16(c) >> 3, e.rgb.b >> 3) << "entry " << e.index;
    }
    set_color_depth(32);
}

TEST(Palette, EightBitEntriesAreTheNearestOfTheThreeThreeTwoPalette)
{
    test_allegro_start();
    set_color_depth(8);
    palette_build();
    for (const Entry& e : kSamples) {
        int c = palette[e.index];
        ASSERT_GE(c, 0) << "entry " << e.index;
        ASSERT_LT(c, 256) << "entry " << e.index;
        // The installed palette holds 6-bit components; 3-3-2 steps are at most 85 apart.
        EXPECT_LE(std::abs(getr8(c) - e.rgb.r), 43) << "entry " << e.index;
        EXPECT_LE(std::abs(getg8(c) - e.rgb.g), 43) << "entry " << e.index;
        EXPECT_LE(std::abs(getb8(c) - e.rgb.b), 43) << "entry " << e.index;
    }
    set_color_depth(32);
}

}  // namespace
