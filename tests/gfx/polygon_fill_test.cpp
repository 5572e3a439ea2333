// The game's polygon fill against the library's polygon(): every pixel of every shape the same,
// on both colour depths, under a clipping rectangle, on a sub-bitmap, and through the fall-back
// where the fill hands the polygon to the library.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/polygon_fill.h"
#include "support/allegro_start.h"

#include <allegro.h>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

struct Shape {
    const char* name;
    std::vector<int> points;  // x, y pairs
};

// Edges of every slope and kind: flat, vertical, steep and shallow both ways, crossing, repeated
// vertices, a closing vertex equal to the first (as the n-gons have), shapes with no area, and
// shapes reaching beyond every side, some far enough for the fixed point to wrap.
const Shape kShapes[] = {
    {"triangle", {10, 5, 40, 20, 5, 30}},
    {"rectangle", {8, 8, 30, 8, 30, 20, 8, 20}},
    {"concave arrow", {5, 5, 40, 24, 5, 43, 18, 24}},
    {"bow tie", {5, 5, 50, 40, 50, 5, 5, 40}},
    {"five-pointed star", {32, 2, 42, 40, 8, 15, 56, 15, 22, 40}},
    {"flat line", {3, 10, 50, 10}},
    {"one point", {20, 20}},
    {"one point three times", {20, 20, 20, 20, 20, 20}},
    {"vertical line", {17, 3, 17, 44}},
    {"shallow sliver", {0, 10, 63, 12, 0, 11}},
    {"steep sliver", {30, 0, 31, 47, 32, 0}},
    {"closed hexagon", {32, 10, 41, 15, 41, 26, 32, 31, 23, 26, 23, 15, 32, 10}},
    {"left and top outside", {-20, -15, 25, 5, 10, 30}},
    {"right and bottom outside", {40, 30, 90, 35, 55, 70}},
    {"wider than the bitmap", {-100, 20, 200, 22, 180, 30, -90, 28}},
    {"wrapping fixed point", {-9000, 10, 9000, 30, 20, 40}},
    {"far in every direction", {-30000, -30000, 30000, -29000, 31000, 30000, -29500, 31000}},
    // The right edge crosses the end of the fixed point: on one row its own pixels run past it
    // and wrap to far left, while the inside up to it still covers the bitmap.
    {"right edge wrapping", {5, 5, 8000, 0, 8400, 40, 5, 40}},
    {"right edge wrapping, steeper", {3, 2, 8100, 1, 8300, 45, 3, 45}},
    // An edge 8192 pixels across in one row: its step is exactly the lowest int, and the
    // library leaves it no width of its own.
    {"8192 across in one row, leftwards", {24, 7, -8168, 6, 49, 3}},
    {"8192 across in one row, rightwards", {8203, 11, 11, 10, 66, 9, -1, 3}},
    // An edge 2^31 rows tall, whose row count wraps negative in an int, as the library's does.
    {"taller than an int counts", {10, -1, 30, INT_MAX, 5, 20}},
    // Tops a million rows above the bitmap, over which the edges are stepped at once.
    {"top far above", {20, -1000000, 60, 30, 3, 40}},
    {"wrapping far above", {8000, -1000000, 8400, 20, 7900, 20}},
};

std::string describe(const std::vector<int>& points)
{
    std::ostringstream s;
    for (size_t i = 0; i < points.size(); i += 2)
        s << "(" << points[i] << "," << points[i + 1] << ")";
    return s.str();
}

class PolygonFill : public ::testing::Test {
protected:
    void SetUp() override { test_allegro_start(); }

    void TearDown() override
    {
        for (BITMAP* b : {mine, theirs})
            if (b)
                destroy_bitmap(b);
    }

    void make_bitmaps(int depth)
    {
        mine = create_bitmap_ex(depth, kWidth, kHeight);
        theirs = create_bitmap_ex(depth, kWidth, kHeight);
        ASSERT_TRUE(mine && theirs);
    }

    // Both bitmaps get the same background of stripes, so that a pixel filled in one and not the
    // other shows whatever the colour.
    void paint_background()
    {
        for (BITMAP* b : {mine, theirs}) {
            set_clip_state(b, FALSE);  // the whole bitmap, whatever the clipping rectangle
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    putpixel(b, x, y, makecol_depth(bitmap_color_depth(b), (x * 7) & 255, (y * 5) & 255, 90));
            set_clip_state(b, TRUE);
        }
    }

    // The shape filled both ways on `target_mine` and `target_theirs` (the bitmaps themselves or
    // views into them), then compared over the whole of the two bitmaps.
    void expect_same(const std::vector<int>& points, const char* what, const char* how = "",
                     BITMAP* target_mine = nullptr, BITMAP* target_theirs = nullptr)
    {
        target_mine = target_mine ? target_mine : mine;
        target_theirs = target_theirs ? target_theirs : theirs;
        paint_background();
        const int colour = makecol_depth(bitmap_color_depth(mine), 250, 240, 10);
        const int count = static_cast<int>(points.size() / 2);
        drawing_mode(mode, nullptr, 0, 0);
        polygon_fill(target_mine, count, points.data(), colour);
        polygon(target_theirs, count, points.data(), colour);
        drawing_mode(DRAW_MODE_SOLID, nullptr, 0, 0);
        const int bytes = (bitmap_color_depth(mine) + 7) / 8;
        for (int y = 0; y < kHeight; ++y) {
            if (std::memcmp(mine->line[y], theirs->line[y], kWidth * bytes) == 0)
                continue;
            int x = 0;
            while (getpixel(mine, x, y) == getpixel(theirs, x, y))
                ++x;
            ADD_FAILURE() << what << how << " " << describe(points) << " at " << bitmap_color_depth(mine)
                          << " bits: first difference at pixel " << x << "," << y;
            return;
        }
    }

    BITMAP* mine = nullptr;
    BITMAP* theirs = nullptr;
    int mode = DRAW_MODE_SOLID;  // the drawing mode of the fills (the background is always solid)
};

TEST_F(PolygonFill, EveryShapeGivesTheLibrarysPixelsAtBothDepths)
{
    for (int depth : {16, 32}) {
        make_bitmaps(depth);
        for (const Shape& shape : kShapes)
            expect_same(shape.points, shape.name);
        // The same shapes walked in the other direction.
        for (const Shape& shape : kShapes) {
            std::vector<int> reversed;
            for (size_t i = shape.points.size(); i >= 2; i -= 2)
                reversed.insert(reversed.end(), {shape.points[i - 2], shape.points[i - 1]});
            expect_same(reversed, shape.name, " reversed");
        }
        TearDown();
        mine = theirs = nullptr;
    }
}

// Many random polygons of 1 to 64 vertices, most of them around the bitmap, some of them small,
// as the pen's shards and puffs are, and some thousands of rows tall, as the ground and the sky
// are when zoomed in.
TEST_F(PolygonFill, RandomPolygonsGiveTheLibrarysPixels)
{
    uint32_t seed = 2026;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int depth : {16, 32}) {
        make_bitmaps(depth);
        for (int i = 0; i < 3000; ++i) {
            const int count = 1 + (i % 4 == 0 ? next(64) : next(8));
            const int spread = i % 3 == 0 ? 12 : i % 5 == 0 ? 10000 : 140;
            const int cx = next(kWidth + 40) - 20;
            const int cy = next(kHeight + 40) - 20;
            std::vector<int> points;
            for (int v = 0; v < count; ++v)
                points.insert(points.end(), {cx + next(spread) - spread / 2, cy + next(spread) - spread / 2});
            expect_same(points, "a random polygon");
            if (HasFailure())
                return;
        }
        TearDown();
        mine = theirs = nullptr;
    }
}

// Vertices so far apart that the library's own arithmetic fails: an edge 2^32 - 1 rows tall
// whose step divides the lowest int by -1 (the library stops the program there), and a
// polygon from the lowest row down to the bitmap (the library walks two billion rows). The
// fill finishes both, and fills the rows its edges reach.
TEST_F(PolygonFill, VerticesBeyondTheLibrarysArithmeticStillFill)
{
    make_bitmaps(32);
    const int white = makecol_depth(32, 255, 255, 255);
    const int tallest[] = {0, INT_MIN, 8192, INT_MAX, 0, 5};
    clear_to_color(mine, 0);
    polygon_fill(mine, 3, tallest, white);
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(getpixel(mine, 0, y), white) << "row " << y;

    // Both long edges wrap to no slope at all: the columns 20 and 40 down to row 8.
    const int from_the_top[] = {20, INT_MIN, 40, INT_MIN + 3, 30, 8};
    clear_to_color(mine, 0);
    polygon_fill(mine, 3, from_the_top, white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(getpixel(mine, x, y) == white, x >= 20 && x <= 40) << x << "," << y;
}

// The library's line routine clips each span to the clipping rectangle; the fill must clip the
// same way, and write through a sub-bitmap's rows where they lie in its parent.
TEST_F(PolygonFill, ClippingRectangleAndSubBitmapAreHonoured)
{
    make_bitmaps(32);
    set_clip_rect(mine, 10, 7, 40, 30);
    set_clip_rect(theirs, 10, 7, 40, 30);
    for (const Shape& shape : kShapes)
        expect_same(shape.points, shape.name, " clipped");
    set_clip_rect(mine, 0, 0, kWidth - 1, kHeight - 1);
    set_clip_rect(theirs, 0, 0, kWidth - 1, kHeight - 1);

    BITMAP* sub_mine = create_sub_bitmap(mine, 12, 9, 30, 25);
    BITMAP* sub_theirs = create_sub_bitmap(theirs, 12, 9, 30, 25);
    ASSERT_TRUE(sub_mine && sub_theirs);
    for (const Shape& shape : kShapes)
        expect_same(shape.points, shape.name, " on a sub-bitmap", sub_mine, sub_theirs);
    destroy_bitmap(sub_mine);
    destroy_bitmap(sub_theirs);
}

// What the fill does not draw itself (another depth, another drawing mode) still comes out as
// the library draws it.
TEST_F(PolygonFill, OtherDepthsAndModesGoToTheLibrary)
{
    for (int depth : {8, 15, 24}) {
        make_bitmaps(depth);
        for (const Shape& shape : kShapes)
            expect_same(shape.points, shape.name, " at another depth");
        TearDown();
        mine = theirs = nullptr;
    }
    make_bitmaps(32);
    mode = DRAW_MODE_XOR;
    for (const Shape& shape : kShapes)
        expect_same(shape.points, shape.name, " in the xor mode");
}

}  // namespace
