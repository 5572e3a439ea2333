// The people's figures, checked through the polygons they fill: the standing and lifted
// figure, the walking figure with its stride and facing, culling, and the fade-in.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/people.h"
#include "people/person.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"
#include "world/entity.h"

#include <allegro.h>

namespace {

struct Point {
    double x, y;
};

constexpr double kNear = 0.002;   // the pen keeps positions in thousandths
// Equal to sin 45°. An offset d along a diagonal moves d * kDiag on each axis, for example the
// glint 2.5 up and to the left.
const double kDiag = std::sqrt(0.5);

class PersonDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        recording_pen_start();
        // With band_top 10, an entity y of 403 puts the feet at view y 413, where the expected
        // vertices are.
        band_top = 10;
        scroll_x = 0;
        e = Entity{};
        e.y = 403;
    }

    // Draws the person with its feet at view (screen_x, 413).
    void draw(const EntityKind& kind, double screen_x)
    {
        e.kind = &kind;
        // Clears the recorder first, so the checks see only the polygons from this one draw.
        recording_filler_clear();
        kind.draw(&e, screen_x, e.y);
    }

    static Point vertex(int poly, int i)
    {
        const PolyPoint& p = recorded_poly(poly).poly.points[i];
        return {p.x, p.y};
    }

    // Centre of a regular polygon whose last vertex repeats the first.
    static Point centre(int poly)
    {
        const PolyBuffer& b = recorded_poly(poly).poly;
        Point c{0, 0};
        // The repeated closing vertex is left out. A six-sided head records 7 points and is
        // averaged over 6, with each term divided as it is added.
        const unsigned n = b.count - 1;
        for (unsigned i = 0; i < n; ++i) {
            c.x += b.points[i].x / n;
            c.y += b.points[i].y / n;
        }
        return c;
    }

    // The near end of a box: the middle of its two base corners.
    static Point base(int poly)
    {
        Point a = vertex(poly, 0);
        Point b = vertex(poly, 1);
        return {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }

    // The far end of a box: the middle of its two tip corners.
    static Point tip(int poly)
    {
        Point a = vertex(poly, 2);
        Point b = vertex(poly, 3);
        return {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }

    static void expect_point(Point p, double x, double y, const char* what)
    {
        // The tolerance allows for the pen rounding positions to thousandths.
        EXPECT_NEAR(p.x, x, kNear) << what;
        EXPECT_NEAR(p.y, y, kNear) << what;
    }

    Entity e;
};

TEST_F(PersonDraw, StandingFigureIsABoxWithTheHeadAbove)
{
    draw(person_stand_kind, 100);
    ASSERT_EQ(recorded_poly_count(), 4);
    EXPECT_EQ(recorded_poly(0).colour, makecol(255, 255, 255));
    // The body tapers from 4 wide at the feet (98 to 102) to 6 wide at the shoulders (97 to 103),
    // at y 404.
    expect_point(vertex(0, 0), 98, 413, "body foot left");
    expect_point(vertex(0, 1), 102, 413, "body foot right");
    expect_point(vertex(0, 2), 103, 404, "body shoulder right");
    expect_point(vertex(0, 3), 97, 404, "body shoulder left");

    EXPECT_EQ(recorded_poly(1).colour, makecol(128, 0, 128));
    EXPECT_EQ(recorded_poly(1).poly.count, 7u) << "six-sided head";
    // The head's top vertex at 397 and its centre at 401 give a radius of 4. The face's top at
    // 398.5 gives 2.5 around the same centre.
    expect_point(vertex(1, 0), 100, 397, "head's top vertex");
    expect_point(centre(1), 100, 401, "head centre");
    EXPECT_EQ(recorded_poly(2).colour, makecol(64, 0, 64));
    expect_point(vertex(2, 0), 100, 398.5, "face's top vertex");
    EXPECT_EQ(recorded_poly(3).colour, makecol(255, 255, 255));
    EXPECT_EQ(recorded_poly(3).poly.count, 4u) << "three-sided glint";
    expect_point(centre(3), 100 - 2.5 * kDiag, 401 - 2.5 * kDiag, "glint up and to the left");
}

TEST_F(PersonDraw, ALiftedPersonIsDrawnStanding)
{
    draw(person_stand_kind, 100);
    std::vector<RecordedPoly> standing(recorded_polys(), recorded_polys() + recorded_poly_count());
    draw(person_lift_kind, 100);
    ASSERT_EQ(recorded_poly_count(), static_cast<int>(standing.size()));
    for (int i = 0; i < recorded_poly_count(); ++i) {
        EXPECT_EQ(recorded_poly(i).colour, standing[i].colour);
        // Only each polygon's second vertex y is compared, which is enough to show that the lifted
        // figure stands at the same height.
        EXPECT_EQ(recorded_poly(i).poly.points[1].y, standing[i].poly.points[1].y);
    }
}

TEST_F(PersonDraw, WalkingFigureSwingsItsLimbsOverAStrideAndFacesItsWay)
{
    struct Case {
        double x;   // world x: its place in the stride
        int dir;
        Point leg_a, leg_b;   // the legs' feet
        double head_x;
    };
    // A limb 5 long at 45 degrees reaches 5 * kDiag (about 3.54) out and down from the hip at 408.
    const double s = 5 * kDiag;
    // At x 909 the legs are together under the hip. At x 900 they are spread, and dir decides
    // which leg goes forward and puts the head 1 ahead, at 101 or 99.
    const Case cases[] = {
        {.x = 909, .dir = 1, .leg_a = {100, 413}, .leg_b = {100, 413}, .head_x = 101},
        {.x = 909, .dir = -1, .leg_a = {100, 413}, .leg_b = {100, 413}, .head_x = 99},
        {.x = 900, .dir = 1, .leg_a = {100 + s, 408 + s}, .leg_b = {100 - s, 408 + s}, .head_x = 101},
        {.x = 900, .dir = -1, .leg_a = {100 - s, 408 + s}, .leg_b = {100 + s, 408 + s}, .head_x = 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " dir " << c.dir);
        e.x = c.x;
        person_dir(e) = c.dir;
        draw(person_walk_kind, 100);
        ASSERT_EQ(recorded_poly_count(), 8) << "two legs, body, two arms, head, face, glint";
        // The first five polygons, the two legs, the body and the two arms, are drawn white.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(recorded_poly(i).colour, makecol(255, 255, 255));
        expect_point(tip(0), c.leg_a.x, c.leg_a.y, "first leg");
        expect_point(tip(1), c.leg_b.x, c.leg_b.y, "second leg");
        expect_point(base(0), 100, 408, "legs start at the hip");
        expect_point(base(1), 100, 408, "legs start at the hip");
        // The body's first corner sits 1.5 behind the hip along the facing, so it flips with dir.
        expect_point(vertex(2, 0), 100 - 1.5 * c.dir, 408, "body from the hip");
        expect_point(tip(2), 100, 403, "body up to the shoulders");
        expect_point(base(3), 100, 403, "arms from the shoulders");
        expect_point(tip(3), c.leg_a.x, c.leg_a.y - 5, "arms swing as the legs do");
        expect_point(centre(5), c.head_x, 401, "head a step forward");
        EXPECT_EQ(recorded_poly(5).colour, makecol(128, 0, 128));
        // The glint stays up and to the left of the head even when the figure faces left.
        expect_point(centre(7), c.head_x - 2.5 * kDiag, 401 - 2.5 * kDiag, "glint, never mirrored");
    }
    // After drawing a walker facing left, the pen's mirror must be back at 1.0, so that later
    // draws are not flipped.
    EXPECT_EQ(pen.mirror_x, 1.0) << "mirroring is off again";
}

TEST_F(PersonDraw, AWalkerOutsideTheViewIsNotDrawnButAStandingOneIs)
{
    struct Case {
        double screen_x;
        const EntityKind* kind;
        int polys;
    };
    // The walker stays drawn at -7 and 647 and is cut at -8 and 648, a margin of 5 for the head
    // plus 2 for rounding past the 0 to 640 view. The standing kind is drawn at -8 and 648 alike,
    // so its draw makes no such cut.
    const Case cases[] = {
        // A walker's head reaches 5 out, and two pixels (two units here) count for the rounding.
        {.screen_x = -7, .kind = &person_walk_kind, .polys = 8},
        {.screen_x = -8, .kind = &person_walk_kind, .polys = 0},
        {.screen_x = 647, .kind = &person_walk_kind, .polys = 8},
        {.screen_x = 648, .kind = &person_walk_kind, .polys = 0},
        {.screen_x = -8, .kind = &person_stand_kind, .polys = 4},
        {.screen_x = 648, .kind = &person_stand_kind, .polys = 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen_x);
        e.x = 1000;
        person_dir(e) = 1;
        draw(*c.kind, c.screen_x);
        EXPECT_EQ(recorded_poly_count(), c.polys);
    }
}

TEST_F(PersonDraw, AnAppearingPersonFadesInFromBlackWithAFiveSidedHead)
{
    struct Case {
        double p;
        int body, head, face;
    };
    // Each colour channel is scaled by p and truncated. At 0.5 the body gives 255 * 0.5 = 127.5,
    // which becomes 127. At 0.98 the head gives 128 * 0.98 = 125.44, which becomes 125, and the
    // face gives 64 * 0.98 = 62.72, which becomes 62.
    const Case cases[] = {
        {.p = 0.0, .body = makecol(0, 0, 0), .head = makecol(0, 0, 0), .face = makecol(0, 0, 0)},
        {.p = 0.5, .body = makecol(127, 127, 127), .head = makecol(64, 0, 64), .face = makecol(32, 0, 32)},
        {.p = 0.98, .body = makecol(249, 249, 249), .head = makecol(125, 0, 125), .face = makecol(62, 0, 62)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        person_fade(e) = c.p;
        draw(person_appear_kind, 100);
        ASSERT_EQ(recorded_poly_count(), 4);
        EXPECT_EQ(recorded_poly(0).colour, c.body);
        EXPECT_EQ(recorded_poly(1).colour, c.head);
        EXPECT_EQ(recorded_poly(2).colour, c.face);
        EXPECT_EQ(recorded_poly(3).colour, c.body) << "the glint fades as the body does";
        expect_point(vertex(0, 2), 103, 404, "the standing body");
        // Six recorded points make a closed five-sided polygon, one side fewer than the standing
        // head.
        EXPECT_EQ(recorded_poly(1).poly.count, 6u) << "five-sided head";
        expect_point(vertex(1, 0), 100, 397, "head's top vertex");
        EXPECT_EQ(recorded_poly(2).poly.count, 6u);
        expect_point(centre(3), 100 - 3 * kDiag, 401 - 3 * kDiag, "a larger glint further out");
        // The glint's first vertex lies one unit down and to the left of its centre, so its radius
        // is 1.
        expect_point(vertex(3, 0), 100 - 3 * kDiag - kDiag, 401 - 3 * kDiag + kDiag, "glint radius 1");
    }
}

}  // namespace
