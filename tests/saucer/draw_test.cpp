// The saucer's picture, checked through the polygons it fills: what is drawn at each stage
// of damage, where the hull lands on screen, the ramp, the legs, the lights and the flashes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "saucer_fixture.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

struct Point {
    double x, y;
};

// A level saucer with its centre drawn at view (100, 200), scale 1.5, gear in, flying.
class SaucerDrawTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        palette_build();
        settings_defaults();
        pen_reset();
        pen_set_mirror_y(1);
        view_set_output_scale(1.0, 1.0);
        recording_filler_install();
        saucer_reset();
        fly_level(1000.0, 200.0);
        scroll_x = 900.0;
        band_top = 0.0;
        game_clock = 0;
    }

    static std::vector<const RecordedPoly*> polys_where(int colour, unsigned vertices = 0)
    {
        std::vector<const RecordedPoly*> found;
        for (int i = 0; i < recorded_poly_count(); ++i) {
            const RecordedPoly& p = recorded_poly(i);
            if (p.colour == colour && (vertices == 0 || p.poly.count == vertices))
                found.push_back(&p);
        }
        return found;
    }

    static std::vector<const RecordedPoly*> polys_with(unsigned vertices)
    {
        std::vector<const RecordedPoly*> found;
        for (int i = 0; i < recorded_poly_count(); ++i)
            if (recorded_poly(i).poly.count == vertices)
                found.push_back(&recorded_poly(i));
        return found;
    }

    static Point vertex(const RecordedPoly& p, int i) { return {p.poly.points[i].x, p.poly.points[i].y}; }

    static Point midpoint(const RecordedPoly& p, int a, int b)
    {
        return {(p.poly.points[a].x + p.poly.points[b].x) / 2, (p.poly.points[a].y + p.poly.points[b].y) / 2};
    }

    // Centre of a regular polygon whose last vertex repeats the first.
    static Point centre(const RecordedPoly& p)
    {
        Point c{0, 0};
        unsigned n = p.poly.count - 1;
        for (unsigned i = 0; i < n; ++i) {
            c.x += p.poly.points[i].x / n;
            c.y += p.poly.points[i].y / n;
        }
        return c;
    }

    // The foot lights: small hexagons below the saucer's centre (the glint is above it).
    static std::vector<const RecordedPoly*> foot_lights()
    {
        std::vector<const RecordedPoly*> found;
        for (const RecordedPoly* p : polys_with(7))
            if (centre(*p).y > 200.0)
                found.push_back(p);
        return found;
    }
};

TEST_F(SaucerDrawTest, DomeOnlyWhileHitLessThanTwiceAndNothingOnceDestroyed)
{
    struct {
        int damage;
        bool dome;
        bool drawn;
    } const cases[] = {{0, true, true}, {1, true, true}, {2, false, true}, {3, false, true}, {4, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage);
        recording_filler_clear();
        saucer.damage = c.damage;
        saucer_draw();
        EXPECT_EQ(polys_where(palette[30]).size(), c.dome ? 1u : 0u);   // dome
        EXPECT_EQ(polys_where(palette[29]).size(), c.dome ? 1u : 0u);   // glint
        EXPECT_EQ(polys_where(palette[34]).size(), c.drawn ? 1u : 0u);  // lower hull
        if (!c.drawn) {
            EXPECT_EQ(recorded_poly_count(), 0);
        }
    }
}

TEST_F(SaucerDrawTest, GearInDrawsDomeBandsAndHullInOrder)
{
    saucer_draw();
    const int expected[] = {palette[30], palette[31], palette[29], palette[28],
                            palette[32], palette[34], palette[33]};
    ASSERT_EQ(recorded_poly_count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(recorded_poly(i).colour, expected[i]) << "polygon " << i;

    // The rim: (-12, 2.5), (-20, 0), (20, 0), (12, 2.5) from the centre, times 1.5.
    const RecordedPoly& rim = recorded_poly(6);
    const Point rim_points[] = {{82, 196.25}, {70, 200}, {130, 200}, {118, 196.25}};
    ASSERT_EQ(rim.poly.count, 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(vertex(rim, i).x, rim_points[i].x, 1e-9) << "vertex " << i;
        EXPECT_NEAR(vertex(rim, i).y, rim_points[i].y, 1e-9) << "vertex " << i;
    }
}

TEST_F(SaucerDrawTest, PlacedByScrollBandSinkAndScale)
{
    struct {
        const char* name;
        double scroll, band, sink, scale, pen_scale;
        Point rim_left;   // the rim's (-20, 0) point
    } const cases[] = {
        {"plain", 900, 0, 0, 1.5, 1.0, {70, 200}},
        {"zoomed out band", 900, 240, 0, 1.5, 1.0, {70, 440}},
        {"scrolled", 800, 0, 0, 1.5, 1.0, {170, 200}},
        {"sunk on touchdown", 900, 0, 2, 1.5, 1.0, {70, 203}},
        {"departing, grown", 900, 0, 0, 6.0, 1.0, {-20, 200}},
        {"pen already scaled", 900, 0, 0, 1.5, 0.5, {85, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recording_filler_clear();
        scroll_x = c.scroll;
        band_top = c.band;
        saucer.sink = c.sink;
        saucer.scale = c.scale;
        pen_set_scale(c.pen_scale);
        saucer_draw();
        auto rims = polys_where(palette[33], 4);
        ASSERT_EQ(rims.size(), 1u);
        EXPECT_NEAR(vertex(*rims[0], 1).x, c.rim_left.x, 1e-9);
        EXPECT_NEAR(vertex(*rims[0], 1).y, c.rim_left.y, 1e-9);
        EXPECT_DOUBLE_EQ(pen_scale(), c.pen_scale);
    }
}

TEST_F(SaucerDrawTest, HullTurnsWithTheTilt)
{
    saucer.tilt = 30.0;
    saucer_draw();
    auto hulls = polys_where(palette[34]);
    ASSERT_EQ(hulls.size(), 1u);
    // The keel, 8 below the centre along the heading, swings left and down.
    Point keel = vertex(*hulls[0], 1);
    EXPECT_NEAR(keel.x, 100 - 12 * std::sin(30 * kDegToRad), 1e-3);
    EXPECT_NEAR(keel.y, 200 + 12 * std::cos(30 * kDegToRad), 1e-3);
    // The dome rises 7.5 along the tilt, but its glint sits 9.75 up and to the left of the
    // dome's centre whatever the tilt (the light comes from one side).
    auto glints = polys_where(palette[29]);
    ASSERT_EQ(glints.size(), 1u);
    const Point dome{100 + 7.5 * std::sin(30 * kDegToRad), 200 - 7.5 * std::cos(30 * kDegToRad)};
    Point glint = centre(*glints[0]);
    EXPECT_NEAR(glint.x, dome.x - 9.75 * std::sin(35 * kDegToRad), 2e-3);
    EXPECT_NEAR(glint.y, dome.y - 9.75 * std::cos(35 * kDegToRad), 2e-3);
}

TEST_F(SaucerDrawTest, RampLengthFollowsItsExtension)
{
    struct {
        int gear, ramp;
        bool drawn;
        double length;   // on screen, at scale 1.5
    } const cases[] = {{75, 0, true, 0.0}, {75, 25, true, 9.0}, {75, 50, true, 18.0}, {0, 50, false, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " ramp " << c.ramp);
        recording_filler_clear();
        saucer.gear = c.gear;
        saucer.ramp = c.ramp;
        saucer_draw();
        auto ramps = polys_where(palette[35], 4);
        ASSERT_EQ(ramps.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        // Hanging straight down from the centre: 30 wide at the hull, 15 at its foot.
        Point top = midpoint(*ramps[0], 0, 1);
        Point foot = midpoint(*ramps[0], 2, 3);
        EXPECT_NEAR(top.x, 100, 1e-9);
        EXPECT_NEAR(top.y, 200, 1e-9);
        EXPECT_NEAR(foot.y - top.y, c.length, 1e-9);
        EXPECT_NEAR(std::fabs(vertex(*ramps[0], 1).x - vertex(*ramps[0], 0).x), 30.0, 1e-9);
    }
}

// Just out of the housing each leg lies folded across the underside towards the other
// side; fully down, each points down and outwards.
TEST_F(SaucerDrawTest, LegsFoldedWhenTheGearStartsAndSpreadWhenDown)
{
    struct {
        int gear;
        double sink;
        double right_heading;   // of the right leg's upper part; the left mirrors it
    } const cases[] = {{1, 0.0, 260.0 - 130.0 / 75.0}, {75, 0.0, 130.0}, {75, 2.0, 130.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear << " sink " << c.sink);
        recording_filler_clear();
        saucer.gear = c.gear;
        saucer.sink = c.sink;
        saucer_draw();
        // Upper and lower part of the left leg, then of the right one.
        auto legs = polys_where(palette[38], 4);
        ASSERT_EQ(legs.size(), 4u);
        const double h = c.right_heading * kDegToRad;
        struct {
            const RecordedPoly* upper;
            double side;
        } const sides[] = {{legs[0], -1.0}, {legs[2], 1.0}};
        for (const auto& s : sides) {
            Point hip = midpoint(*s.upper, 0, 1);
            Point knee = midpoint(*s.upper, 2, 3);
            // The hips stay put while the body sinks on touchdown.
            EXPECT_NEAR(hip.x, 100 + 12 * s.side, 1e-3);
            EXPECT_NEAR(hip.y, 203, 1e-3);
            // Every pen position is rounded to 0.001, so allow a few thousandths.
            EXPECT_NEAR(knee.x - hip.x, 11.25 * std::sin(h) * s.side, 3e-3);
            EXPECT_NEAR(knee.y - hip.y, -11.25 * std::cos(h), 3e-3);
        }
    }
}

TEST_F(SaucerDrawTest, StrutFootShowsOnlyWhenTheGearIsWellOut)
{
    struct {
        int gear;
        unsigned lights;   // the two side feet, plus the strut's when it points downward
    } const cases[] = {{75, 3}, {40, 2}, {5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gear " << c.gear);
        recording_filler_clear();
        saucer.gear = c.gear;
        saucer_draw();
        EXPECT_EQ(foot_lights().size(), c.lights);
    }
}

TEST_F(SaucerDrawTest, FootLightsBlinkFasterInFlight)
{
    struct {
        int landed;
        int clock;
        bool dark;
    } const cases[] = {
        {0, 0, false}, {0, 8, true}, {0, 16, false}, {0, 24, true},
        {kTrue, 8, false}, {kTrue, 16, true}, {kTrue, 24, true}, {kTrue, 32, false},
    };
    saucer.gear = 75;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "landed " << c.landed << " clock " << c.clock);
        recording_filler_clear();
        saucer.landed = c.landed;
        game_clock = c.clock;
        saucer_draw();
        auto lights = foot_lights();
        ASSERT_EQ(lights.size(), 3u);
        for (const RecordedPoly* p : lights)
            EXPECT_EQ(p->colour, palette[c.dark ? 38 : 28]);
    }
}

TEST_F(SaucerDrawTest, GunFlashesFadeFromGreenToWhite)
{
    struct {
        int gun, timer;
        int white;      // the red and blue components
        Point at;       // on screen
        double radius;
    } const cases[] = {
        {2, 8, 0, {130, 200}, 10.5},
        {1, 1, 223, {70, 200}, 1.3125},
        {0, 4, 127, {100, 201.5}, 5.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gun " << c.gun << " timer " << c.timer);
        recording_filler_clear();
        saucer.gun_flash[0] = saucer.gun_flash[1] = saucer.gun_flash[2] = 0;
        saucer.gun_flash[c.gun] = c.timer;
        saucer_draw();
        auto stars = polys_with(6);
        ASSERT_EQ(stars.size(), 1u);
        EXPECT_EQ(stars[0]->colour, makecol(c.white, 255, c.white));
        Point mid = centre(*stars[0]);
        EXPECT_NEAR(mid.x, c.at.x, 1e-3);
        EXPECT_NEAR(mid.y, c.at.y, 1e-3);
        EXPECT_NEAR(std::hypot(vertex(*stars[0], 0).x - mid.x, vertex(*stars[0], 0).y - mid.y), c.radius, 2e-3);
    }
}

TEST_F(SaucerDrawTest, VanishingBurstLeavesTheGameRandomSequenceAlone)
{
    saucer.exit_phase = 2;
    saucer_draw();
    EXPECT_TRUE(polys_where(makecol(0, 255, 255)).empty());

    recording_filler_clear();
    saucer.exit_phase = 3;
    rng_seed = 4242;
    saucer_draw();
    EXPECT_EQ(rng_seed, 4242u);
    // Five spikes 50 long from the centre, times the saucer's scale.
    auto spikes = polys_where(makecol(0, 255, 255), 4);
    ASSERT_EQ(spikes.size(), 5u);
    for (const RecordedPoly* p : spikes) {
        Point tip = vertex(*p, 2);
        EXPECT_NEAR(std::hypot(tip.x - 100, tip.y - 200), 75.0, 2e-3);
    }
}

}  // namespace
