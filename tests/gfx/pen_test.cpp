// The turtle pen: rounding, turning, mirrored steps, the state ring, the polygon buffer,
// the two shapes and the filler's pixel rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/polygon_fill.h"
#include "shell/shell.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"

#include <allegro.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x, y;
};

class PenTest : public ::testing::Test {
protected:
    void SetUp() override { recording_pen_start(); }
};

constexpr double kTolerance = 1e-9;

void expect_pen_at(double x, double y)
{
    EXPECT_NEAR(pen_x(), x, kTolerance);
    EXPECT_NEAR(pen_y(), y, kTolerance);
}

void expect_vertices(const PolyBuffer& poly, const std::vector<Point>& expected)
{
    ASSERT_EQ(poly.count, expected.size());
    for (unsigned i = 0; i < poly.count; ++i) {
        EXPECT_NEAR(poly.points[i].x, expected[i].x, kTolerance) << "vertex " << i;
        EXPECT_NEAR(poly.points[i].y, expected[i].y, kTolerance) << "vertex " << i;
    }
}

TEST_F(PenTest, MovesRoundToThousandthsHalfAwayFromZero)
{
    struct Case {
        double x, y;
        double want_x, want_y;
    };
    const Case cases[] = {
        {0.0005, -0.0005, 0.001, -0.001},   // halves go away from zero on both sides
        {1.23449, 0.0, 1.234, 0.0},          // below the half rounds down
        {-2.0004, 7.0006, -2.0, 7.001},
        {-0.0004, 0.0004, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        pen_move_to(c.x, c.y);
        EXPECT_DOUBLE_EQ(pen_x(), c.want_x) << "x from " << c.x;
        EXPECT_DOUBLE_EQ(pen_y(), c.want_y) << "y from " << c.y;
    }
}

TEST_F(PenTest, TurnsKeepTheSignOfTheHeading)
{
    struct Case {
        double start, turn, want;
    };
    const Case cases[] = {
        {10, -20, -10},     // not 350
        {350, 20, 10},
        {-350, -20, -10},   // not 350
        {90, 720, 90},
        {0, -360, 0},
    };
    for (const Case& c : cases) {
        pen_set_heading(c.start);
        pen_turn(c.turn);
        EXPECT_DOUBLE_EQ(pen_heading(), c.want) << c.start << " turned by " << c.turn;
    }

    pen_set_heading(10);
    pen_turn_back(20);
    EXPECT_DOUBLE_EQ(pen_heading(), -10);

    pen_set_heading(400);   // set, not turned: kept as given
    EXPECT_DOUBLE_EQ(pen_heading(), 400);

    // Every turn lands on fmod's remainder bit for bit, negative zero included, across and
    // beyond one and two whole turns either way.
    const double headings[] = {-1079.5, -720.0, -719.999, -540.25, -360.0, -359.999, -0.0, 0.0,
                               0.001, 359.999, 360.0, 360.001, 539.75, 719.999, 720.0, 1079.5};
    for (double h : headings) {
        for (double turn : {0.0, -0.0, 0.5, -0.5}) {
            pen_set_heading(h);
            pen_turn(turn);
            const double got = pen_heading();
            const double want = std::fmod(h + turn, 360.0);
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << h << " turned by " << turn << ": " << got << ", fmod gives " << want;
        }
    }
}

TEST_F(PenTest, RelativeStepsUnderTheStartUpMirroring)
{
    enum Move { FORWARD, BACKWARD, STEP, POLAR };
    struct Case {
        const char* what;
        double heading, scale;
        int mirror_x;
        Move move;
        double a, b;
        double want_x, want_y;
    };
    // From (100, 100) with y mirrored: heading 0 is up the screen, 90 is right.
    const Case cases[] = {
        {"forward at 0 goes up", 0, 1, 0, FORWARD, 10, 0, 100, 90},
        {"forward at 90 goes right", 90, 1, 0, FORWARD, 10, 0, 110, 100},
        {"forward at 180 goes down", 180, 1, 0, FORWARD, 10, 0, 100, 110},
        {"forward at -90 goes left", -90, 1, 0, FORWARD, 10, 0, 90, 100},
        {"backward at 0 goes down", 0, 1, 0, BACKWARD, 10, 0, 100, 110},
        {"step dx is to the right of the heading", 0, 1, 0, STEP, 10, 0, 110, 100},
        {"step dy is along the heading", 0, 1, 0, STEP, 0, 10, 100, 90},
        {"step at 90 turns both axes", 90, 1, 0, STEP, 10, 5, 105, 110},
        {"polar adds its angle to the heading", 0, 1, 0, POLAR, 90, 10, 110, 100},
        {"step scale multiplies the distance", 0, 2.5, 0, FORWARD, 10, 0, 100, 75},
        {"mirrored x goes left at 90", 90, 1, kTrue, FORWARD, 10, 0, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pen_move_to(100, 100);
        pen_set_heading(c.heading);
        pen_set_scale(c.scale);
        pen_set_mirror_x(c.mirror_x);
        switch (c.move) {
        case FORWARD: pen_forward(c.a); break;
        case BACKWARD: pen_backward(c.a); break;
        case STEP: pen_step(c.a, c.b); break;
        case POLAR: pen_step_polar(c.a, c.b); break;
        }
        expect_pen_at(c.want_x, c.want_y);
        EXPECT_DOUBLE_EQ(pen_heading(), c.heading) << "steps never turn the pen";
    }
}

TEST_F(PenTest, FacePointAimsUnderStartUpMirroringWhateverTheMirrors)
{
    struct Case {
        double x, y, want;
    };
    const Case cases[] = {
        {100, 40, 0},     // above
        {160, 100, 90},   // right
        {40, 100, -90},   // left
        {100, 160, -180}, // below
        {160, 40, 45},
    };
    for (int mirror : {0, kTrue}) {
        pen_set_mirror_x(mirror);
        pen_set_mirror_y(mirror);
        for (const Case& c : cases) {
            pen_move_to(100, 100);
            pen_face_point(c.x, c.y);
            EXPECT_DOUBLE_EQ(pen_heading(), c.want) << "towards " << c.x << "," << c.y;
        }
    }

    // Under the start-up mirroring, walking the faced heading reaches the point.
    pen_set_mirror_x(0);
    pen_set_mirror_y(kTrue);
    pen_move_to(100, 100);
    pen_face_point(130, 60);
    pen_forward(50);
    expect_pen_at(130, 60);
}

TEST_F(PenTest, RingHoldsThirtyTwoStatesAndTheThirtyThirdOverwritesTheOldest)
{
    pen_move_to(0, 0);
    pen_set_heading(7);
    for (int i = 1; i <= 31; ++i) {
        pen_push();
        pen_move_to(i, 0);
    }
    pen_pop_n(-31);
    expect_pen_at(0, 0);
    EXPECT_DOUBLE_EQ(pen_heading(), 7);
    EXPECT_EQ(pen.index, 0);

    for (int i = 1; i <= 32; ++i) {
        pen_push();
        pen_move_to(i, 0);
    }
    EXPECT_EQ(pen.index, 32) << "the index counts on past the ring size";
    pen_pop_n(-32);
    expect_pen_at(32, 0);   // the base state was overwritten by the 33rd
}

TEST_F(PenTest, PopsRestoreAndRecordTheReturn)
{
    view_set_output_scale(2.0, 0.5);
    pen_move_to(10, 20);
    pen_set_heading(90);
    pen_push();
    pen_set_heading(0);
    poly_begin();
    pen_forward(8);
    pen_pop();
    poly_stop();
    poly_fill();

    ASSERT_EQ(recorded_poly_count(), 1);
    // Vertices are in draw-buffer pixels: view units times the output scale.
    expect_vertices(recorded_poly(0).poly, {{20, 10}, {20, 6}, {20, 10}});
    expect_pen_at(10, 20);
    EXPECT_DOUBLE_EQ(pen_heading(), 90);

    pen_push();
    pen_turn(30);
    pen_forward(5);
    pen_pop_keep_heading();
    expect_pen_at(10, 20);
    EXPECT_DOUBLE_EQ(pen_heading(), 120);
}

TEST_F(PenTest, MoveFromHomeStepsInTheHomeFrameAndRecordsTwice)
{
    pen_move_to(50, 50);
    pen_set_heading(90);
    pen_set_home();

    pen_move_to(0, 0);
    pen_set_heading(0);
    poly_begin();
    pen_move_from_home(0, 10);   // along the home heading, to the right
    pen_move_from_home(4, 0);    // to the right of the home heading: down
    poly_stop();
    poly_fill();

    ASSERT_EQ(recorded_poly_count(), 1);
    expect_vertices(recorded_poly(0).poly, {{0, 0}, {60, 50}, {60, 50}, {50, 54}, {50, 54}});
    EXPECT_DOUBLE_EQ(pen_heading(), 0) << "the current heading is kept";

    pen_return_home();
    expect_pen_at(50, 50);
    EXPECT_DOUBLE_EQ(pen_heading(), 90);
}

TEST_F(PenTest, PolygonKeepsItsFirstSixtyFourVertices)
{
    poly_clear();
    for (int i = 0; i < 70; ++i) {
        pen_move_to(i, 2 * i);
        poly_add_point();
    }
    poly_fill();

    ASSERT_EQ(recorded_poly_count(), 1);
    const PolyBuffer& poly = recorded_poly(0).poly;
    ASSERT_EQ(poly.count, static_cast<unsigned>(kPolyMaxPoints));
    EXPECT_DOUBLE_EQ(poly.points[63].x, 63);
    EXPECT_DOUBLE_EQ(poly.points[63].y, 126);
}

TEST_F(PenTest, FillKeepsTheBufferAndTheRecording)
{
    pen_set_colour(42);
    pen_move_to(1, 1);
    poly_begin();
    pen_move_to(5, 1);
    poly_fill();
    pen_move_to(5, 5);
    poly_fill();
    poly_stop();
    pen_move_to(9, 9);
    poly_fill();

    ASSERT_EQ(recorded_poly_count(), 3);
    EXPECT_EQ(recorded_poly(0).colour, 42);
    EXPECT_EQ(recorded_poly(0).poly.count, 2u);
    EXPECT_EQ(recorded_poly(1).poly.count, 3u);
    expect_vertices(recorded_poly(2).poly, {{1, 1}, {5, 1}, {5, 5}});
}

TEST_F(PenTest, ResetClearsStatesAndScalesButKeepsTheRest)
{
    pen_move_to(3, 4);
    pen_set_home();
    pen_push();
    pen_set_scale(3);
    view_set_output_scale(2, 2);
    pen_set_colour(9);
    poly_begin();

    pen_reset();

    EXPECT_EQ(pen.index, 1);
    expect_pen_at(0, 0);
    EXPECT_EQ(pen.poly.count, 0u);
    EXPECT_DOUBLE_EQ(pen_scale(), 1);
    EXPECT_DOUBLE_EQ(pen.out_x, 1);
    EXPECT_DOUBLE_EQ(pen.out_y, 1);
    EXPECT_DOUBLE_EQ(pen.home.x, 3);
    EXPECT_EQ(pen.colour, 9);
    EXPECT_NE(pen.recording, 0);
    EXPECT_DOUBLE_EQ(pen.mirror_y, -1);
    EXPECT_EQ(pen.filler, &recording_filler);
}

TEST_F(PenTest, NgonArcPlacesVerticesFromLeftOfTheHeading)
{
    struct Case {
        const char* what;
        double sweep;
        int n;
        std::vector<Point> want;
    };
    const Case cases[] = {
        {"a diamond closes on its first vertex", 360, 4,
         {{90, 100}, {100, 90}, {110, 100}, {100, 110}, {90, 100}}},
        {"a half disc bulges along the heading", 180, 2, {{90, 100}, {100, 90}, {110, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recording_filler_clear();
        pen_move_to(100, 100);
        pen_set_heading(0);
        draw_ngon_arc(10, c.sweep, c.n);
        ASSERT_EQ(recorded_poly_count(), 1);
        expect_vertices(recorded_poly(0).poly, c.want);
        expect_pen_at(100, 100);
        EXPECT_DOUBLE_EQ(pen_heading(), 0);
        EXPECT_EQ(pen.index, 0);
    }

    recording_filler_clear();
    pen_move_to(100, 100);
    pen_set_heading(0);
    draw_ngon(10, 4);
    ASSERT_EQ(recorded_poly_count(), 1);
    expect_vertices(recorded_poly(0).poly, cases[0].want);
}

TEST_F(PenTest, BoxStandsOnThePenPosition)
{
    struct Case {
        double half_base, length, half_top;
        std::vector<Point> want;
    };
    const Case cases[] = {
        {5, 10, 5, {{95, 100}, {105, 100}, {105, 90}, {95, 90}}},   // a rectangle
        {5, 10, 2, {{95, 100}, {105, 100}, {102, 90}, {98, 90}}},   // narrowing upwards
    };
    for (const Case& c : cases) {
        recording_filler_clear();
        pen_move_to(100, 100);
        pen_set_heading(0);
        draw_box(c.half_base, c.length, c.half_top);
        ASSERT_EQ(recorded_poly_count(), 1);
        expect_vertices(recorded_poly(0).poly, c.want);
        expect_pen_at(100, 100);
        EXPECT_EQ(pen.index, 0);
    }
}

TEST_F(PenTest, AllegroFillerRoundsHalfUpOntoTheDrawBuffer)
{
    test_allegro_start();
    set_color_depth(32);
    BITMAP* bitmap = create_bitmap(16, 16);
    ASSERT_NE(bitmap, nullptr);
    clear_to_color(bitmap, 0);
    BITMAP* saved_buffer = draw_buffer;
    draw_buffer = bitmap;
    pen_set_filler(pen_allegro_filler);
    int white = makecol(255, 255, 255);
    pen_set_colour(white);

    // At output scale 2 these become x 2.4 .. 7.6 and y 3.5 .. 8.48 pixels, which the
    // filler turns into columns 2 .. 8 and rows 4 .. 8 (plain truncation would give
    // columns 2 .. 7 and rows 3 .. 8).
    view_set_output_scale(2, 2);
    pen_move_to(1.2, 1.75);
    poly_begin();
    pen_move_to(3.8, 1.75);
    pen_move_to(3.8, 4.24);
    pen_move_to(1.2, 4.24);
    poly_stop();
    poly_fill();

    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x <= 8 && y >= 4 && y <= 8;
            EXPECT_EQ(getpixel(bitmap, x, y) == white, inside) << "pixel " << x << "," << y;
        }
    }

    draw_buffer = saved_buffer;
    destroy_bitmap(bitmap);
}

// What a forward step of `d` from (0, 0) gives under the start-up mirroring, worked out
// directly: the pen remembers sines and cosines between steps, and a remembered value must
// always be the one of the heading asked for.
double thousandths(double v)
{
    double scaled = v * 1000.0;
    scaled += scaled >= 0.0 ? 0.5 : -0.5;
    return static_cast<int32_t>(scaled) * 0.001;
}

TEST_F(PenTest, StepsAtManyHeadingsInAnyOrderLandWhereTheirOwnHeadingSays)
{
    // Many more headings than the pen could remember, each visited twice in a shuffled
    // order, sideways and forwards, so that headings meet where they are remembered.
    std::vector<double> headings;
    uint32_t seed = 99;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        headings.push_back(static_cast<double>(seed % 720000u) * 0.001 - 360.0);
    }
    for (int i = 0; i < 3000; ++i)
        headings.push_back(headings[(i * 7919) % 3000]);
    for (double h : headings) {
        pen_move_to(0, 0);
        pen_set_heading(h);
        pen_step(3.0, 10.0);
        const double rad = h * kDegToRad;
        const double side = (h + 90.0) * kDegToRad;
        const double x = thousandths((10.0 * std::sin(rad) + 3.0 * std::sin(side)) * 1.0 * 1.0);
        const double y = thousandths((10.0 * std::cos(rad) + 3.0 * std::cos(side)) * 1.0 * -1.0);
        ASSERT_EQ(pen_x(), x) << "heading " << h;
        ASSERT_EQ(pen_y(), y) << "heading " << h;
    }
}

// A polygon called wholly off a bitmap must fill nothing on it: each case puts a small
// triangle at an offset beyond one edge of a 16 x 16 bitmap and compares the answer with
// what polygon() really fills. Within two pixels of the bitmap a polygon always goes to the
// fill: the culling's spare pixels are counted from that.
TEST_F(PenTest, PolygonsCalledOffTheBitmapFillNothingOnIt)
{
    test_allegro_start();
    set_color_depth(32);
    BITMAP* bitmap = create_bitmap(16, 16);
    ASSERT_NE(bitmap, nullptr);
    struct Edge {
        const char* name;
        int dx, dy;   // direction away from the bitmap
    };
    const Edge edges[] = {{"left", -1, 0}, {"right", 1, 0}, {"top", 0, -1}, {"bottom", 0, 1}};
    int off_cases = 0;
    for (const Edge& e : edges) {
        for (int offset = -3; offset <= 6; ++offset) {
            // A thin sliver along the edge, its nearest vertex `offset` pixels beyond it.
            const int near_x = e.dx < 0 ? -offset : e.dx > 0 ? 15 + offset : 3;
            const int near_y = e.dy < 0 ? -offset : e.dy > 0 ? 15 + offset : 3;
            const int far_x = near_x + 5 * e.dx, far_y = near_y + 5 * e.dy;
            const int along_x = e.dx ? 0 : 9, along_y = e.dy ? 0 : 9;
            const int points[] = {near_x, near_y, far_x + along_x, far_y + along_y, near_x + along_x,
                                  near_y + along_y};
            clear_to_color(bitmap, 0);
            polygon(bitmap, 3, points, makecol(255, 255, 255));
            bool filled = false;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    filled = filled || getpixel(bitmap, x, y) != 0;
            const bool off = poly_off_bitmap(points, 3, 16, 16);
            if (off) {
                EXPECT_FALSE(filled) << e.name << " offset " << offset;
                off_cases += 1;
            }
            if (offset <= 2) {
                EXPECT_FALSE(off) << e.name << " offset " << offset << " lies within two pixels of the bitmap";
            }
        }
    }
    EXPECT_GT(off_cases, 8);   // the far offsets are found off on every side
    EXPECT_TRUE(poly_off_bitmap(nullptr, 0, 16, 16));
    destroy_bitmap(bitmap);
}

// A small polygon near x = 8192 pixels, where the library's fixed point for an edge wraps
// around: polygon() paints whole rows of the bitmap for it, the screen's filler nothing, as
// for every polygon wholly beyond an edge.
TEST_F(PenTest, FillerPaintsNoWrappedRowsOfAFarPolygon)
{
    test_allegro_start();
    set_color_depth(32);
    BITMAP* bitmap = create_bitmap(64, 16);
    ASSERT_NE(bitmap, nullptr);
    BITMAP* saved_buffer = draw_buffer;
    draw_buffer = bitmap;
    const int white = makecol(255, 255, 255);
    const int points[] = {8190, 4, 8195, 4, 8192, 8};
    auto filled_rows = [&] {
        int rows = 0;
        for (int y = 0; y < 16; ++y)
            rows += getpixel(bitmap, 0, y) == white ? 1 : 0;
        return rows;
    };

    clear_to_color(bitmap, 0);
    polygon(bitmap, 3, points, white);
    EXPECT_GT(filled_rows(), 0);   // the library's wrapped rows

    PolyBuffer poly{};
    poly.count = 3;
    for (int i = 0; i < 3; ++i)
        poly.points[i] = PolyPoint{static_cast<double>(points[2 * i]), static_cast<double>(points[2 * i + 1])};
    clear_to_color(bitmap, 0);
    pen_allegro_filler(poly, white);
    EXPECT_EQ(filled_rows(), 0);

    draw_buffer = saved_buffer;
    destroy_bitmap(bitmap);
}

// The screen's filler, which rounds the vertices and leaves out a polygon off the bitmap by
// its extent, fills just what polygon() fills with the rounded vertices: slivers that come
// nearer to each edge by fractions of a pixel, some just touching it, and polygons with a
// vertex beyond an int's range or not a number, whose rounded vertex the library still meets.
TEST_F(PenTest, FillerFillsWhatTheLibraryFillsWithTheRoundedVertices)
{
    test_allegro_start();
    set_color_depth(32);
    BITMAP* mine = create_bitmap(16, 16);
    BITMAP* theirs = create_bitmap(16, 16);
    ASSERT_TRUE(mine && theirs);
    BITMAP* saved_buffer = draw_buffer;
    draw_buffer = mine;
    const int white = makecol(255, 255, 255);

    std::vector<std::vector<PolyPoint>> cases;
    const double beyond[] = {-1.5, -0.51, -0.5, 0.49, 0.5, 1.0, 1.49, 1.5, 2.49, 2.5, 3.5};
    for (double d : beyond) {
        cases.push_back({{-d, 3}, {-d - 5, 12}, {-d, 12}});         // left
        cases.push_back({{15 + d, 3}, {20 + d, 12}, {15 + d, 12}});  // right
        cases.push_back({{3, -d}, {12, -d - 5}, {12, -d}});          // top
        cases.push_back({{3, 15 + d}, {12, 20 + d}, {12, 15 + d}});  // bottom
    }
    cases.push_back({{2, 2}, {3e9, 5}, {2, 9}});
    cases.push_back({{2, 2}, {-3e9, 5}, {2, 9}});
    cases.push_back({{2, 2}, {std::nan(""), 5}, {9, 9}});
    cases.push_back({{20, 2}, {std::nan(""), 5}, {20, 9}});
    cases.push_back({{2, 2}, {5, 3e9}, {9, 9}});
    cases.push_back({{2, 2}, {5, -3e9}, {9, 9}});
    cases.push_back({{std::nan(""), 2}, {20, 5}, {20, 9}});

    int filled_cases = 0;
    for (const std::vector<PolyPoint>& c : cases) {
        PolyBuffer poly{};
        poly.count = static_cast<unsigned>(c.size());
        std::vector<int> rounded;
        for (size_t i = 0; i < c.size(); ++i) {
            poly.points[i] = c[i];
            rounded.insert(rounded.end(), {static_cast<int>(c[i].x + 0.5), static_cast<int>(c[i].y + 0.5)});
        }
        clear_to_color(mine, 0);
        clear_to_color(theirs, 0);
        pen_allegro_filler(poly, white);
        // A vertex beyond an int's range in y rounds to the lowest row, from which the library
        // would walk two billion rows one at a time; the game's fill, which gives the library's
        // pixels (see polygon_fill_test), steps over those above the bitmap at once.
        const bool tall = std::any_of(c.begin(), c.end(), [](const PolyPoint& p) { return std::fabs(p.y) > 1e9; });
        (tall ? polygon_fill : polygon)(theirs, static_cast<int>(c.size()), rounded.data(), white);
        bool filled = false;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x)
                filled = filled || getpixel(theirs, x, y) != 0;
            ASSERT_EQ(std::memcmp(mine->line[y], theirs->line[y], 16 * 4), 0)
                << "row " << y << " of the polygon from " << c[0].x << "," << c[0].y << " by " << c[1].x << ","
                << c[1].y;
        }
        filled_cases += filled ? 1 : 0;
    }
    EXPECT_GT(filled_cases, 12);   // the near slivers and the far vertices do fill pixels

    draw_buffer = saved_buffer;
    destroy_bitmap(mine);
    destroy_bitmap(theirs);
}

// The n-gon written out as the pen's walk: out to each vertex and back, turning between them.
void ngon_walked(double radius, double sweep, int n)
{
    pen_push();
    pen_turn_back(90.0);
    poly_clear();
    for (int i = 0; i <= n; ++i) {
        pen_push();
        pen_forward(radius);
        poly_add_point();
        pen_turn(sweep / n);
        pen_pop_keep_heading();
    }
    poly_fill();
    pen_pop();
}

struct PenSnapshot {
    Pen pen;
    std::vector<RecordedPoly> polys;
};

PenSnapshot snapshot()
{
    return PenSnapshot{pen, std::vector<RecordedPoly>(recorded_polys(), recorded_polys() + recorded_poly_count())};
}

// The n-gon leaves the pen, its ring above the top and the filled polygon exactly as the
// walk does, bit for bit, whatever the centre, heading, scale, mirrors and vertex count.
TEST_F(PenTest, NgonLeavesEverythingAsTheWalkWould)
{
    struct Case {
        double x, y, heading, radius, sweep;
        int n;
        double scale;
        bool mirror_x;
    };
    const Case cases[] = {
        {.x = 100, .y = 100, .heading = 0, .radius = 10, .sweep = 360, .n = 4, .scale = 1, .mirror_x = false},
        {.x = 12.345, .y = -7.5, .heading = 33.3, .radius = 7.25, .sweep = 180, .n = 6, .scale = 0.7, .mirror_x = true},
        {.x = 4000.001, .y = 402, .heading = -350, .radius = 3, .sweep = 360, .n = 10, .scale = 2.5, .mirror_x = false},
        {.x = 5, .y = 5, .heading = 355, .radius = 0, .sweep = 360, .n = 5, .scale = 1, .mirror_x = false},
        {.x = 0.1234567, .y = 9.8765432, .heading = 90, .radius = 2, .sweep = 360, .n = 3, .scale = 1, .mirror_x = false},
        {.x = 50, .y = 60, .heading = 10, .radius = 20, .sweep = 360, .n = 80, .scale = 1, .mirror_x = false},
        {.x = 50, .y = 60, .heading = 10, .radius = 20, .sweep = 360, .n = 0, .scale = 1, .mirror_x = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.heading) + ", n " + std::to_string(c.n));
        PenSnapshot want;
        PenSnapshot got;
        for (int way = 0; way < 2; ++way) {
            recording_pen_start();
            pen.index = 5;
            pen_set_scale(c.scale);
            pen_set_mirror_x(c.mirror_x);
            view_set_output_scale(1.5, 2.0);
            // The centre as a caller may leave it, unrounded, straight in the ring.
            pen.stack[5] = PenState{.x = c.x, .y = c.y, .heading = c.heading};
            if (way == 0)
                ngon_walked(c.radius, c.sweep, c.n);
            else
                draw_ngon_arc(c.radius, c.sweep, c.n);
            (way == 0 ? want : got) = snapshot();
        }
        ASSERT_EQ(got.polys.size(), want.polys.size());
        ASSERT_EQ(got.polys.size(), 1u);
        EXPECT_EQ(std::memcmp(&got.polys[0].poly, &want.polys[0].poly, sizeof(PolyBuffer)), 0);
        EXPECT_EQ(std::memcmp(&got.pen.stack, &want.pen.stack, sizeof want.pen.stack), 0);
        EXPECT_EQ(got.pen.index, want.pen.index);
        EXPECT_EQ(std::memcmp(&got.pen.poly, &want.pen.poly, sizeof(PolyBuffer)), 0);
    }
}

// The quick sine and cosine stay within 1e-15 of the library's over the whole range they
// serve, ends and quadrant edges included; the n-gons' exactness rests on it.
TEST_F(PenTest, QuickSineAndCosineKeepCloseToTheLibrarys)
{
    std::vector<double> angles = {0.0, -0.0, 1e-300, kPi / 4, kPi / 2, kPi, 3 * kPi / 2, -kPi / 4, 15.999999, -15.999999};
    uint32_t seed = 7;
    for (int i = 0; i < 400000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        angles.push_back((static_cast<double>(seed) / 4294967296.0 - 0.5) * 32.0);
    }
    for (int degrees = -720; degrees <= 720; ++degrees)
        angles.push_back(degrees * kDegToRad);
    double worst = 0.0;
    for (double a : angles) {
        double s = 0.0, c = 0.0;
        ASSERT_TRUE(pen_quick_sin_cos(a, &s, &c)) << a;
        worst = std::max({worst, std::fabs(s - std::sin(a)), std::fabs(c - std::cos(a))});
    }
    EXPECT_LE(worst, 1e-15);
    double s = 0.0, c = 0.0;
    for (double beyond : {16.0, -16.0, 1e9, std::nan("")})
        EXPECT_FALSE(pen_quick_sin_cos(beyond, &s, &c)) << beyond;
}

// thousandths() as the pen rounds a coordinate: half away from zero.
int32_t thousandths_of(double v)
{
    const double scaled = v * 1000.0;
    return static_cast<int32_t>(scaled + std::copysign(0.5, scaled));
}

// An n-gon's vertex whose coordinate lies closer to a thousandth's rounding boundary than the
// quick sine's error: the quick sine and the library's round it to neighbouring thousandths,
// and the n-gon must give the walk's, the library's.
TEST_F(PenTest, NgonVertexAtARoundingBoundaryTakesTheLibrarysSine)
{
    // A heading whose quick sine differs from the library's in its last bits; the first vertex
    // lies at the heading less 90 degrees, as the n-gon turns it.
    double heading = 90.0, quick = 0.0, exact = 0.0;
    for (int i = 1; i < 100000 && quick == exact; ++i) {
        heading = 90.0 + i * 0.001;
        const double radians = (heading + -90.0) * kDegToRad;
        double cosine = 0.0;
        ASSERT_TRUE(pen_quick_sin_cos(radians, &quick, &cosine));
        exact = std::sin(radians);
    }
    ASSERT_NE(quick, exact);
    // A centre that puts the boundary between the two: x + sine close to 0.0005.
    double x = 0.0005 - exact;
    for (int i = 0; i < 64 && thousandths_of(x + exact) == thousandths_of(x + quick); ++i)
        x = std::nextafter(x, exact < quick ? -1.0 : 1.0);
    ASSERT_NE(thousandths_of(x + exact), thousandths_of(x + quick)) << "no centre found at the boundary";

    PenSnapshot want;
    PenSnapshot got;
    for (int way = 0; way < 2; ++way) {
        recording_pen_start();
        pen.stack[0] = PenState{.x = x, .y = 100.0, .heading = heading};
        way == 0 ? ngon_walked(1.0, 360.0, 4) : draw_ngon(1.0, 4);
        (way == 0 ? want : got) = snapshot();
    }
    ASSERT_EQ(got.polys.size(), 1u);
    ASSERT_EQ(want.polys.size(), 1u);
    EXPECT_EQ(want.polys[0].poly.points[0].x, thousandths_of(x + exact) * 0.001);
    EXPECT_EQ(got.polys[0].poly.points[0].x, want.polys[0].poly.points[0].x);
    EXPECT_EQ(std::memcmp(&got.polys[0].poly, &want.polys[0].poly, sizeof(PolyBuffer)), 0);
}

// The box written out as the pen's walk: the base from left to right, then the top back.
void box_walked(double half_base, double length, double half_top)
{
    pen_push();
    poly_clear();
    pen_step(-half_base, 0.0);
    poly_add_point();
    pen_step(2.0 * half_base, 0.0);
    poly_add_point();
    pen_pop();
    pen_push();
    pen_step(half_top, length);
    poly_add_point();
    pen_step(-2.0 * half_top, 0.0);
    poly_add_point();
    poly_fill();
    pen_pop();
}

// Many n-gons and boxes at random centres, headings, sizes, scales and mirrors leave the pen,
// its ring and their polygon exactly as their walks do. A third of them reach a million
// units, where a sine wrong in its 13th digit would already move a vertex by a thousandth.
TEST_F(PenTest, ShapesAtRandomLeaveEverythingAsTheirWalksWould)
{
    uint32_t seed = 2024;
    auto unit = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / 16777216.0;
    };
    constexpr int kShapes = 60000;
    for (int i = 0; i < kShapes; ++i) {
        const bool box = i % 2 == 1;
        const bool huge = i % 3 == 0;
        const double reach = huge ? 1e6 : 60.0;
        const double x = huge ? unit() * 1000.0 : unit() * 4600.0 - 60.0;
        const double y = huge ? unit() * 1000.0 : unit() * 3400.0 - 10.0;
        // Mostly within a turn either way, now and then many turns out, as spinning effects get.
        const double heading = i % 50 == 0 ? (unit() - 0.5) * 40000.0 : (unit() - 0.5) * 1440.0;
        const double size = (unit() * 2.0 - 1.0) * reach;
        const double other = (unit() * 2.0 - 1.0) * (huge ? reach : 40.0);
        const int n = 3 + static_cast<int>(unit() * 8.0);
        const double sweep = unit() < 0.5 ? 360.0 : 180.0;
        const double scale = huge ? 1.0 : 0.25 + unit() * 3.0;
        const bool mirror_x = unit() < 0.5;
        SCOPED_TRACE(testing::Message() << (box ? "box" : "n-gon") << " " << i << " heading " << heading
                                        << " size " << size);
        PenSnapshot want;
        PenSnapshot got;
        for (int way = 0; way < 2; ++way) {
            recording_pen_start();
            pen.index = 9;
            pen_set_scale(scale);
            pen_set_mirror_x(mirror_x);
            view_set_output_scale(1.25, 2.0);
            pen.stack[9] = PenState{.x = x, .y = y, .heading = heading};
            if (box)
                way == 0 ? box_walked(size, other, size * 0.5) : draw_box(size, other, size * 0.5);
            else
                way == 0 ? ngon_walked(size, sweep, n) : draw_ngon_arc(size, sweep, n);
            (way == 0 ? want : got) = snapshot();
        }
        ASSERT_EQ(got.polys.size(), 1u);
        ASSERT_EQ(want.polys.size(), 1u);
        ASSERT_EQ(std::memcmp(&got.polys[0].poly, &want.polys[0].poly, sizeof(PolyBuffer)), 0);
        ASSERT_EQ(std::memcmp(&got.pen.stack, &want.pen.stack, sizeof want.pen.stack), 0);
        ASSERT_EQ(got.pen.index, want.pen.index);
    }
}

// The vertices of two polygons, bit for bit (what lies past the count is left over).
bool same_vertices(const PolyBuffer& a, const PolyBuffer& b)
{
    return a.count == b.count && std::memcmp(a.points, b.points, a.count * sizeof(PolyPoint)) == 0;
}

// While recording, the box's steps are the polygon's vertices, as the walk records them.
TEST_F(PenTest, BoxWhileRecordingIsTheWalk)
{
    PenSnapshot want;
    PenSnapshot got;
    for (int way = 0; way < 2; ++way) {
        recording_pen_start();
        pen_move_to(10.5, 20.25);
        pen_set_heading(30.0);
        poly_begin();
        way == 0 ? box_walked(3.0, 8.0, 1.5) : draw_box(3.0, 8.0, 1.5);
        poly_stop();
        (way == 0 ? want : got) = snapshot();
    }
    ASSERT_EQ(got.polys.size(), 1u);
    ASSERT_EQ(want.polys.size(), 1u);
    EXPECT_EQ(got.polys[0].poly.count, 9u);   // the start, then each step twice but the pop once
    EXPECT_TRUE(same_vertices(got.polys[0].poly, want.polys[0].poly));
    EXPECT_TRUE(same_vertices(got.pen.poly, want.pen.poly));
    EXPECT_EQ(std::memcmp(&got.pen.stack, &want.pen.stack, sizeof want.pen.stack), 0);
    EXPECT_EQ(got.pen.index, want.pen.index);
}

}  // namespace
