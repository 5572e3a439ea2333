// The segment font and text: which pieces each mask draws and where, upper-casing, the
// full block, number formatting, alignment and the stop at the right edge.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "support/recording_filler.h"

namespace {

struct Point {
    double x, y;
};

constexpr double kTolerance = 1e-9;

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recording_pen_start();
        pen_move_to(100, 100);
        pen_set_heading(0);
    }
};

void expect_vertices(const PolyBuffer& poly, const std::vector<Point>& expected)
{
    ASSERT_EQ(poly.count, expected.size());
    for (unsigned i = 0; i < poly.count; ++i) {
        EXPECT_NEAR(poly.points[i].x, expected[i].x, kTolerance) << "vertex " << i;
        EXPECT_NEAR(poly.points[i].y, expected[i].y, kTolerance) << "vertex " << i;
    }
}

std::vector<Point> first_vertices()
{
    std::vector<Point> result;
    for (int i = 0; i < recorded_poly_count(); ++i)
        result.push_back({recorded_poly(i).poly.points[0].x, recorded_poly(i).poly.points[0].y});
    return result;
}

void expect_first_vertices(const std::vector<Point>& expected)
{
    std::vector<Point> got = first_vertices();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, kTolerance) << "piece " << i;
        EXPECT_NEAR(got[i].y, expected[i].y, kTolerance) << "piece " << i;
    }
}

// Everything recorded, for comparing two drawings vertex by vertex.
std::vector<std::vector<Point>> recorded_shapes()
{
    std::vector<std::vector<Point>> shapes;
    for (int i = 0; i < recorded_poly_count(); ++i) {
        const PolyBuffer& poly = recorded_poly(i).poly;
        shapes.emplace_back();
        for (unsigned v = 0; v < poly.count; ++v)
            shapes.back().push_back({poly.points[v].x, poly.points[v].y});
    }
    return shapes;
}

bool same_shapes(const std::vector<std::vector<Point>>& a, const std::vector<std::vector<Point>>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size())
            return false;
        for (size_t v = 0; v < a[i].size(); ++v) {
            if (a[i][v].x != b[i][v].x || a[i][v].y != b[i][v].y)
                return false;
        }
    }
    return true;
}

// At the pen (100, 100), heading 0, scale 1, a glyph point (gx, gy) lands at
// (100 + 0.9 gx, 100 - 0.9 gy).
TEST_F(TextTest, MasksDrawTheirPiecesInBitOrderAtTheirAnchors)
{
    struct Case {
        char ch;
        std::vector<Point> anchors;   // the first vertex of each piece, in drawing order
    };
    const Case cases[] = {
        {' ', {}},
        {'-', {{100, 136}, {145, 136}}},   // the two middle bars
        {'1',
         {{100, 100}, {100, 172}, {145, 172},                  // bars: top left, bottom pair
          {136, 100}, {136, 122.5}, {136, 145}, {136, 167.5}}}, // the middle column
        {'A',
         {{100, 122.5}, {172, 122.5}, {100, 145}, {172, 145}, {100, 167.5}, {172, 167.5},
          {145, 100}, {145, 100},   // two wedges from the top of the centre line
          {145, 131.5}}},           // the diamond, last
        {'<', {{145, 145}, {145, 145}}},   // two wedges from the middle of the centre line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character '" << c.ch << "'");
        recording_filler_clear();
        pen_move_to(100, 100);
        font_draw_char(c.ch);
        expect_first_vertices(c.anchors);
        for (int i = 0; i < recorded_poly_count(); ++i)
            EXPECT_EQ(recorded_poly(i).poly.count, 4u);
        // The pen moves on one whole cell, the glyph having used 90 of its 100 units.
        EXPECT_NEAR(pen_x(), 200, kTolerance);
        EXPECT_NEAR(pen_y(), 100, kTolerance);
        EXPECT_DOUBLE_EQ(pen_scale(), 1.0);
        EXPECT_EQ(pen.index, 0);
    }
}

TEST_F(TextTest, PieceOutlines)
{
    pen_set_colour(5);
    font_draw_char('A');
    ASSERT_EQ(recorded_poly_count(), 9);
    // A block: 20 wide, 25 deep.
    expect_vertices(recorded_poly(0).poly, {{100, 122.5}, {118, 122.5}, {118, 145}, {100, 145}});
    // The wedges run from the centre line out to the left and the right column.
    expect_vertices(recorded_poly(6).poly, {{145, 100}, {100, 122.5}, {118, 122.5}, {145, 118}});
    expect_vertices(recorded_poly(7).poly, {{145, 100}, {190, 122.5}, {172, 122.5}, {145, 118}});
    expect_vertices(recorded_poly(8).poly, {{145, 131.5}, {122.5, 145}, {145, 158.5}, {167.5, 145}});
    EXPECT_EQ(recorded_poly(8).colour, 5);

    recording_filler_clear();
    pen_move_to(100, 100);
    font_draw_char('-');
    expect_vertices(recorded_poly(0).poly, {{100, 136}, {145, 136}, {145, 154}, {100, 154}});

    // The comma's wedge rises from the bottom of the centre line out to the right column.
    recording_filler_clear();
    pen_move_to(100, 100);
    font_draw_char(',');
    ASSERT_EQ(recorded_poly_count(), 1);
    expect_vertices(recorded_poly(0).poly, {{145, 190}, {190, 167.5}, {172, 167.5}, {145, 172}});
}

TEST_F(TextTest, GlyphsFollowTheStepScaleAndHeading)
{
    pen_set_scale(2);
    font_draw_char('-');
    expect_first_vertices({{100, 172}, {190, 172}});
    EXPECT_NEAR(pen_x(), 300, kTolerance);
    EXPECT_DOUBLE_EQ(pen_scale(), 2.0);

    // Turned to heading 90, the cell runs down the screen and the glyph hangs to its left.
    recording_filler_clear();
    pen_set_scale(1);
    pen_move_to(100, 100);
    pen_set_heading(90);
    font_draw_char('-');
    expect_first_vertices({{64, 100}, {64, 145}});
    EXPECT_NEAR(pen_y(), 200, kTolerance);
}

// The full block draws every piece, so it shows each piece's anchor and, through its second
// vertex, which way the piece is turned. Glyph units: gx to the right, gy up from the pen.
TEST_F(TextTest, CodesOutsideTheTableDrawTheFullBlock)
{
    struct Piece {
        Point anchor;   // first vertex
        Point next;     // second vertex
    };
    const Piece kPieces[] = {
        // Bars, 50 wide: top, middle and bottom rows, left and right halves.
        {{0, 0}, {50, 0}},      {{50, 0}, {100, 0}},    {{0, -40}, {50, -40}},
        {{50, -40}, {100, -40}}, {{0, -80}, {50, -80}}, {{50, -80}, {100, -80}},
        // Blocks, 20 wide: three columns by four rows, row by row from the top.
        {{0, 0}, {20, 0}},      {{40, 0}, {60, 0}},     {{80, 0}, {100, 0}},
        {{0, -25}, {20, -25}},  {{40, -25}, {60, -25}}, {{80, -25}, {100, -25}},
        {{0, -50}, {20, -50}},  {{40, -50}, {60, -50}}, {{80, -50}, {100, -50}},
        {{0, -75}, {20, -75}},  {{40, -75}, {60, -75}}, {{80, -75}, {100, -75}},
        // Wedges from the centre line out to the left or right column, down or up.
        {{50, 0}, {0, -25}},    {{50, 0}, {100, -25}},
        {{50, -50}, {0, -25}},  {{50, -50}, {100, -25}},
        {{50, -50}, {0, -75}},  {{50, -50}, {100, -75}},
        {{50, -100}, {0, -75}}, {{50, -100}, {100, -75}},
        // The diamond.
        {{50, -35}, {25, -50}},
    };
    // At the pen (100, 100), heading 0, the glyph is drawn at 0.9 of the step scale.
    auto screen = [](Point g) { return Point{100 + 0.9 * g.x, 100 - 0.9 * g.y}; };

    for (char ch : {'\x01', '\t', '\x7f', static_cast<char>(200)}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(ch)));
        recording_filler_clear();
        pen_move_to(100, 100);
        font_draw_char(ch);
        ASSERT_EQ(recorded_poly_count(), static_cast<int>(std::size(kPieces)));
        for (int i = 0; i < recorded_poly_count(); ++i) {
            SCOPED_TRACE(testing::Message() << "piece " << i);
            const PolyBuffer& poly = recorded_poly(i).poly;
            const Point anchor = screen(kPieces[i].anchor);
            const Point next = screen(kPieces[i].next);
            EXPECT_NEAR(poly.points[0].x, anchor.x, kTolerance);
            EXPECT_NEAR(poly.points[0].y, anchor.y, kTolerance);
            EXPECT_NEAR(poly.points[1].x, next.x, kTolerance);
            EXPECT_NEAR(poly.points[1].y, next.y, kTolerance);
        }
    }
}

TEST_F(TextTest, LowercaseDrawsExactlyAsUppercase)
{
    const char* pairs[][2] = {
        {"vorplex ready!", "VORPLEX READY!"},
        {"az{|}~", "AZ{|}~"},
    };
    for (const auto& pair : pairs) {
        recording_filler_clear();
        pen_move_to(10, 100);
        text_draw(pair[0]);
        std::vector<std::vector<Point>> lower = recorded_shapes();
        double lower_end = pen_x();

        recording_filler_clear();
        pen_move_to(10, 100);
        text_draw(pair[1]);
        EXPECT_TRUE(same_shapes(lower, recorded_shapes())) << pair[0];
        EXPECT_DOUBLE_EQ(lower_end, pen_x());
    }

    // The font itself has no lowercase: asking for one directly gives the full block.
    recording_filler_clear();
    font_draw_char('a');
    EXPECT_EQ(recorded_poly_count(), 27);
}

// 'T' starts with the top-left bar, so its first vertex is the corner of its cell.
TEST_F(TextTest, AlignmentCentresTheGlyphsNotTheCells)
{
    struct Case {
        int centre, raise;
        const char* text;
        double start_x, start_y;   // top-left corner of the first cell
    };
    const Case cases[] = {
        {0, 0, "TT", 325, 240},
        {kTrue, 0, "TT", 225, 240},    // 50 n - 5 left of the pen
        {0, kTrue, "TT", 325, 195},    // half a glyph's height up
        {kTrue, kTrue, "TTT", 175, 195},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " centre " << c.centre << " raise " << c.raise);
        recording_filler_clear();
        pen_move_to(320, 240);
        text_draw_aligned(c.centre, c.raise, c.text);
        ASSERT_GT(recorded_poly_count(), 0);
        EXPECT_NEAR(recorded_poly(0).poly.points[0].x, c.start_x, kTolerance);
        EXPECT_NEAR(recorded_poly(0).poly.points[0].y, c.start_y, kTolerance);
    }

    // Centred, the last glyph ends 50 n - 5 right of the pen: the pen stops one 10-unit gap
    // after it.
    recording_filler_clear();
    pen_move_to(320, 240);
    text_draw_aligned(kTrue, kTrue, "TTT");
    EXPECT_NEAR(pen_x(), 320 + 145 + 10, kTolerance);
}

TEST_F(TextTest, NumbersCountTheirSignWhenCentred)
{
    pen_move_to(320, 100);
    text_draw_number(kTrue, 0, -5);
    // Two characters: a minus (two bars) then the 5, starting 95 left of the pen.
    std::vector<Point> anchors = first_vertices();
    ASSERT_GE(anchors.size(), 3u);
    EXPECT_NEAR(anchors[0].x, 225, kTolerance);
    EXPECT_NEAR(anchors[0].y, 136, kTolerance);
    EXPECT_NEAR(anchors[1].x, 270, kTolerance);
    EXPECT_NEAR(anchors[2].x, 325, kTolerance);
    EXPECT_NEAR(anchors[2].y, 100, kTolerance);
    EXPECT_NEAR(pen_x(), 425, kTolerance);

    // text_draw_int is the plain, uncentred form, and every int is written out in full.
    view_w = 4000;
    pen_move_to(0, 100);
    text_draw_int(2147483647);
    EXPECT_NEAR(pen_x(), 5 + 1000, kTolerance);
    pen_move_to(0, 100);
    text_draw_int(-2147483647 - 1);
    EXPECT_NEAR(pen_x(), 5 + 1100, kTolerance) << "the lowest int is eleven characters";
    view_w = 640;
}

TEST_F(TextTest, TextStopsAtTheFirstCharacterStartingAtTheRightEdge)
{
    struct Case {
        double view_width;
        double start_x;
        int drawn;
    };
    const Case cases[] = {
        {640, 500, 2},       // the second starts at 600 and runs past the edge, drawn whole
        {640, 440, 2},       // the third would start exactly at the edge
        {640, 639.999, 1},
        {640, 640, 0},
        {1280, 500, 4},      // a zoomed-out view is wider
    };
    constexpr int kPiecesPerT = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view_width << " from " << c.start_x);
        view_w = c.view_width;
        recording_filler_clear();
        pen_move_to(c.start_x, 100);
        text_draw("TTTT");
        EXPECT_EQ(recorded_poly_count(), c.drawn * kPiecesPerT);
        EXPECT_NEAR(pen_x(), c.start_x + 100 * c.drawn, kTolerance);
    }
    view_w = 640;
}

TEST_F(TextTest, SizedTextIsCentredAndLeavesThePenAsItWas)
{
    pen_set_scale(3);
    pen_move_to(320, 240);
    text_draw_sized("TT", 5);
    // Size 5: one advance is 5 % of the view width, 32 units, so the scale is 0.32.
    ASSERT_GT(recorded_poly_count(), 0);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].x, 320 - 95 * 0.32, kTolerance);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].y, 240 - 45 * 0.32, kTolerance);
    EXPECT_NEAR(pen_x(), 320, kTolerance);
    EXPECT_NEAR(pen_y(), 240, kTolerance);
    EXPECT_DOUBLE_EQ(pen_scale(), 3);
    EXPECT_EQ(pen.index, 0);

    // The size is relative to the view, so a zoomed-out view gets bigger steps.
    recording_filler_clear();
    view_w = 1280;
    pen_move_to(640, 240);
    text_draw_sized("TT", 5);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].x, 640 - 95 * 0.64, kTolerance);
    view_w = 640;
}

}  // namespace
