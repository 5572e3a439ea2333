// The scrolling banner and the frames-per-second counter.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"

#include <allegro.h>

namespace {

constexpr double kTolerance = 1e-6;

// 'T' draws 6 pieces and '1' draws 7, both starting with the bar at the top left of the
// cell, so the count tells which characters are shown and the first vertex where.
constexpr int kPiecesT = 6;
constexpr int kPieces1 = 7;

class BannerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_pen_start();
        banner_set("T1", kCreditsSize);
    }

    void scroll(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            banner_update();
    }

    void draw(double spread = 1.0)
    {
        recording_filler_clear();
        banner_draw(0.5, spread);
    }
};

TEST_F(BannerTest, ScrollsDropsTheFirstCharacterSmoothlyAndWrapsToTheRightEdge)
{
    struct Case {
        int ticks;        // since banner_set
        int pieces;       // drawn
        double start_x;   // the first drawn character's cell
    };
    // Size 3.125 at 640 wide: 20 units per character, 0.96 units scrolled per tick.
    const Case cases[] = {
        {0, 0, 0},                              // starts at the right edge: nothing shows
        {1, kPiecesT, 639.04},
        {708, kPiecesT + kPieces1, -39.68},     // the T is still in, nearly 2 cells out
        {709, kPieces1, -20},                   // dropped; the 1 moved on by only 0.32
        {729, kPieces1, -39.2},
        {730, 0, 0},                            // the last one dropped: back at the right edge
        {731, kPiecesT, 639.04},
    };
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.ticks << " ticks");
        scroll(c.ticks - done);
        done = c.ticks;
        draw();
        ASSERT_EQ(recorded_poly_count(), c.pieces);
        if (c.pieces > 0) {
            EXPECT_NEAR(recorded_poly(0).poly.points[0].x, c.start_x, kTolerance);
            EXPECT_NEAR(recorded_poly(0).poly.points[0].y, 240, kTolerance);
        }
    }
}

TEST_F(BannerTest, EmptyTextScrollsWithoutReadingPastItsEnd)
{
    static const char kEmpty[] = "";
    banner_set(kEmpty, kCreditsSize);
    scroll(2000);
    draw();
    EXPECT_EQ(recorded_poly_count(), 0);
}

TEST_F(BannerTest, SpreadStretchesAboutTheCentreAndDrawingLeavesThePen)
{
    scroll(400);   // the text starts at 0.4 of the width: 256 at spread 1
    pen_move_to(11, 22);
    pen_set_heading(33);
    pen_set_scale(4);

    draw(2.0);
    ASSERT_EQ(recorded_poly_count(), kPiecesT + kPieces1);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].x, 192, kTolerance);
    // The second character is two of the usual 20-unit advances on.
    EXPECT_NEAR(recorded_poly(kPiecesT).poly.points[0].x, 232, kTolerance);

    EXPECT_NEAR(pen_x(), 11, kTolerance);
    EXPECT_NEAR(pen_y(), 22, kTolerance);
    EXPECT_DOUBLE_EQ(pen_heading(), 33);
    EXPECT_DOUBLE_EQ(pen_scale(), 4);
    EXPECT_EQ(pen.index, 0);
}

TEST_F(BannerTest, WobbleFollowsTheWallClock)
{
    scroll(400);
    const uint32_t saved_clock = frame_clock;
    frame_clock = 0;   // cos 1, sin 0: y at 0.9475 of the height, spread 1.06
    recording_filler_clear();
    banner_draw_wobbling();
    frame_clock = saved_clock;

    ASSERT_GT(recorded_poly_count(), 0);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].x, ((0.4 - 0.5) * 1.06 + 0.5) * 640, kTolerance);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].y, 0.9475 * 480, kTolerance);
}

TEST_F(BannerTest, CreditsFitTheFont)
{
    // Every character of the credits must have strokes of its own: a code outside the font
    // would show as a solid block.
    for (const char* c = kCreditsText; *c != '\0'; ++c) {
        unsigned char ch = static_cast<unsigned char>(*c);
        EXPECT_TRUE(ch >= 32 && ch <= 126) << "code " << static_cast<int>(ch);
    }
    EXPECT_NE(std::strstr(kCreditsText, "Vorplex"), nullptr);
}

class FpsOverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        recording_pen_start();
        saved_show_fps = show_fps;
        saved_fps_shown = fps_shown;
    }

    void TearDown() override
    {
        show_fps = saved_show_fps;
        fps_shown = saved_fps_shown;
        view_w = 640;
        view_h = 480;
    }

    int saved_show_fps = 0;
    int saved_fps_shown = 0;
};

TEST_F(FpsOverlayTest, DrawsOnlyWhenSwitchedOn)
{
    fps_shown = 57;
    show_fps = 0;
    fps_overlay_draw();
    EXPECT_EQ(recorded_poly_count(), 0);

    show_fps = kTrue;
    pen_move_to(5, 6);
    pen_set_scale(2);
    fps_overlay_draw();
    ASSERT_GT(recorded_poly_count(), 0);
    EXPECT_EQ(recorded_poly(0).colour, makecol(64, 255, 128));
    EXPECT_NEAR(pen_x(), 5, kTolerance);
    EXPECT_NEAR(pen_y(), 6, kTolerance);
    EXPECT_DOUBLE_EQ(pen_scale(), 2);
}

TEST_F(FpsOverlayTest, KeepsItsPlaceAndSizeOnScreenAtAnyZoom)
{
    show_fps = kTrue;
    fps_shown = 57;
    struct Case {
        double zoom;
    };
    const Case cases[] = {{1}, {2.5}, {7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        view_w = 640 * c.zoom;
        view_h = 480 * c.zoom;
        view_set_output_scale(1 / c.zoom, 1 / c.zoom);
        recording_filler_clear();
        fps_overlay_draw();
        // "57" centred on (320, 463.2) and raised, at 1/30 of the width per character.
        ASSERT_EQ(recorded_poly_count(), 16);   // '5' has 10 pieces, '7' has 6
        double scale = 640.0 / 3000.0;
        EXPECT_NEAR(recorded_poly(0).poly.points[0].x, 320 - 95 * scale, 1e-3);
        EXPECT_NEAR(recorded_poly(0).poly.points[0].y, 463.2 - 45 * scale, 1e-3);
    }
}

}  // namespace
