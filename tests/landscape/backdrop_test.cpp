// The backdrop: sky and ground, the far skyline, the hills, the clouds' drift and wrap,
// and the same landscape from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "sortie/camera.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

// Palette entries the layers are drawn in; polys_of picks layers out by matching recorded colours
// against these, so they must stay distinct from each other and from the flash colour.
constexpr int kSkyEntry = 11;
constexpr int kGroundEntry = 13;
constexpr int kSkylineEntry = 18;
constexpr int kNearHillEntry = 19;
constexpr int kMiddleHillEntry = 20;

// Each test starts from seed 4242 with a fresh game, a recording pen so every fill can be
// inspected, unit output scale, no flash, and zoom 1 at scroll 0.
class Backdrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        rng_seed = 4242;
        game_reset();
        recording_pen_start();
        view_set_output_scale(1.0, 1.0);
        flash_timer = 0;
        view_at(1.0, 0.0);
    }
    // Clearing the flash here keeps a flashing test from recolouring the sky and ground of the
    // next one.
    void TearDown() override { flash_timer = 0; }

    // Zoom, the matching band and a scroll position, as the game screen's draw leaves them.
    static void view_at(double z, double scroll)
    {
        zoom = z;
        zoom_apply();
        // The band grows with zoom: zoom 3 gives 240 x 2 = 480, which is where the sky's top
        // corner lands in the first test.
        band_top = 240.0 * (zoom - 1.0);
        scroll_x = scroll;
    }
};

// Returns pointers in draw order, so front() and back() are the first and last fills of that
// colour.
std::vector<const PolyBuffer*> polys_of(int entry)
{
    std::vector<const PolyBuffer*> found;
    for (int i = 0; i < recorded_poly_count(); ++i) {
        if (recorded_poly(i).colour == palette[entry])
            found.push_back(&recorded_poly(i).poly);
    }
    return found;
}

TEST_F(Backdrop, SkyAndGroundFillTheBand)
{
    // At zoom 3 band_top is 480, so the sky spans y 480 to 960 and is 1920 wide, and the ground
    // starts at 480 + 370 = 850, the same ground line the skyline and clouds stand on.
    view_at(3.0, 500.0);
    backdrop_draw();
    ASSERT_GE(recorded_poly_count(), 2);
    const PolyBuffer& sky = recorded_poly(0).poly;
    const PolyBuffer& ground = recorded_poly(1).poly;
    EXPECT_EQ(recorded_poly(0).colour, palette[kSkyEntry]);
    EXPECT_EQ(recorded_poly(1).colour, palette[kGroundEntry]);
    ASSERT_EQ(sky.count, 4u);
    ASSERT_EQ(ground.count, 4u);
    EXPECT_DOUBLE_EQ(sky.points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(sky.points[0].y, 480.0);
    EXPECT_DOUBLE_EQ(sky.points[2].x, 1920.0);
    EXPECT_DOUBLE_EQ(sky.points[2].y, 960.0);
    EXPECT_DOUBLE_EQ(ground.points[0].y, 850.0);
    EXPECT_DOUBLE_EQ(ground.points[2].y, 960.0);
}

TEST_F(Backdrop, FarSkylineScrollsAtOneFifthAndGrowsWithTheFarLayer)
{
    struct Case {
        double zoom, scroll;
        double start_x;   // first vertex
        double end_x;     // the last vertex: 943 units long, drawn half as large again, times k
        double top_y;     // the highest point: 101 units up
        double base_y;
    };
    // The far layer's factor at zoom 7 is (7 - 1) x 0.38333 + 1 = 3.3, the same shrink the far
    // cloud row uses.
    const double k7 = 6.0 * 0.3833333333333333 + 1.0;
    // Scroll 3840 moves the skyline left by a fifth, 768. At zoom 7 the baseline is 240 x 6 + 370
    // = 1810. Lengths are raw units times 1.5: 943 becomes 1414.5 and 101 becomes 151.5, then
    // times k.
    const Case cases[] = {
        {.zoom = 1, .scroll = 0, .start_x = 0, .end_x = 1414.5, .top_y = 370 - 151.5, .base_y = 370},
        {.zoom = 1, .scroll = 3840, .start_x = -768, .end_x = -768 + 1414.5, .top_y = 370 - 151.5, .base_y = 370},
        {.zoom = 7, .scroll = 0, .start_x = 0, .end_x = 1414.5 * k7, .top_y = 1810 - 151.5 * k7, .base_y = 1810},
    };
    for (const Case& c : cases) {
        view_at(c.zoom, c.scroll);
        recording_filler_clear();
        backdrop_draw();
        std::vector<const PolyBuffer*> skyline = polys_of(kSkylineEntry);
        ASSERT_EQ(skyline.size(), 30u) << "31 steps, one of them a gap";
        EXPECT_NEAR(skyline.front()->points[0].x, c.start_x, 0.002) << "zoom " << c.zoom << " scroll " << c.scroll;
        EXPECT_NEAR(skyline.front()->points[0].y, c.base_y, 0.002);
        const PolyBuffer* last = skyline.back();
        EXPECT_NEAR(last->points[3].x, c.end_x, 0.01) << "zoom " << c.zoom;
        EXPECT_NEAR(last->points[3].y, c.base_y, 0.002) << "each step ends on the baseline";
        // The highest point is the smallest y over every vertex of every step, starting from the
        // baseline.
        double top = c.base_y;
        for (const PolyBuffer* p : skyline) {
            for (unsigned i = 0; i < p->count; ++i)
                top = std::min(top, p->points[i].y);
        }
        EXPECT_NEAR(top, c.top_y, 0.01) << "zoom " << c.zoom;
    }
}

TEST_F(Backdrop, SkylineGapLeavesFiftyUnitsUnfilled)
{
    // At zoom 1 and scroll 0, k is 1 and nothing is shifted, so step x values are the raw units
    // times 1.5.
    backdrop_draw();
    std::vector<const PolyBuffer*> skyline = polys_of(kSkylineEntry);
    ASSERT_EQ(skyline.size(), 30u);
    // Step 23 ends at x 413 (times 1.5); the next filled step starts 50 further on.
    EXPECT_NEAR(skyline[22]->points[3].x, 413 * 1.5, 0.002);
    EXPECT_NEAR(skyline[23]->points[0].x, 463 * 1.5, 0.002);
}

// Zoomed out, each layer's hills move apart and grow by its own factor k, less than the world
// shrinks, while the start of the row keeps its parallax.
TEST_F(Backdrop, HillsStandOnTheirLayersBaselines)
{
    struct Case {
        int entry;
        int first, count;
        double parallax, ground;
        double shrink;   // k = (zoom - 1) x shrink + 1
    };
    const Case cases[] = {
        {.entry = kMiddleHillEntry, .first = 0, .count = kMiddleHills, .parallax = 0.25, .ground = 375,
         .shrink = 0.3},
        {.entry = kNearHillEntry, .first = kMiddleHills, .count = kNearHills, .parallax = 1.0 / 3.0,
         .ground = 382, .shrink = 0.22333333333333336},
    };
    for (double z : {1.0, 4.0}) {
        view_at(z, 1000.0);
        recording_filler_clear();
        backdrop_draw();
        for (const Case& c : cases) {
            // At zoom 4 the middle layer's k is 3 x 0.3 + 1 = 1.9 and the near layer's is 3 x
            // 0.22333 + 1 = 1.67; at zoom 1 both are 1.
            const double k = (z - 1.0) * c.shrink + 1.0;
            std::vector<const PolyBuffer*> quads = polys_of(c.entry);
            // Each hill is drawn as kHillPoints quads, so hill n's first quad is at index n x
            // kHillPoints.
            ASSERT_EQ(quads.size(), static_cast<size_t>(c.count * kHillPoints)) << "entry " << c.entry;
            double sum = 0.0;
            for (int n = 0; n < c.count; ++n) {
                const Hill& h = hills[c.first + n];
                // The running sum includes the current hill's own spacing, so even the first hill
                // stands one spacing in. For example, a first middle hill with spacing 400 at zoom
                // 1 starts at (400 - 1000) x 0.25 = -150.
                sum += k * h.spacing;
                double start_x = (sum - 1000.0) * c.parallax;
                double base_y = band_top + h.lift + c.ground;
                const PolyBuffer& q = *quads[n * kHillPoints];
                SCOPED_TRACE(testing::Message() << "zoom " << z << ", hill " << c.first + n);
                // The first quad runs from the base at the start x up to the hill's first point;
                // the last quad comes back to the base at its last point.
                EXPECT_NEAR(q.points[0].x, start_x, 0.002);
                EXPECT_NEAR(q.points[0].y, base_y, 0.002);
                EXPECT_NEAR(q.points[2].x, start_x + k * h.points[0].x, 0.002);
                EXPECT_NEAR(q.points[2].y, base_y - k * h.points[0].y, 0.002);
                const PolyBuffer& last = *quads[n * kHillPoints + kHillPoints - 1];
                EXPECT_NEAR(last.points[3].x, start_x + k * h.points[3].x, 0.01);
                EXPECT_NEAR(last.points[3].y, base_y, 0.01);
            }
        }
    }
}

TEST_F(Backdrop, HillShapesKeepToTheirRanges)
{
    struct Range {
        int lo, hi;
    };
    struct Case {
        int first, count;
        Range step_x, rise;
    };
    const Case cases[] = {
        {.first = 0, .count = kMiddleHills, .step_x = {20, 39}, .rise = {7, 13}},
        {.first = kMiddleHills, .count = kNearHills, .step_x = {30, 59}, .rise = {8, 15}},
    };
    // Accepts a value only if it lies in the range and is a whole number.
    auto within = [](double v, Range r) { return v >= r.lo && v <= r.hi && v == static_cast<int>(v); };
    // Only hills_generate is called, so the hills alone are regenerated for each seed, including a
    // large one.
    for (uint32_t seed : {1u, 77u, 123456u, 0xfffffffu}) {
        rng_seed = seed;
        hills_generate();
        for (const Case& c : cases) {
            for (int n = c.first; n < c.first + c.count; ++n) {
                const Hill& h = hills[n];
                const HillPoint* p = h.points;
                // Spacing and lift have the same limits in both layers; only the step widths and
                // rises differ.
                EXPECT_TRUE(h.spacing >= 320 && h.spacing <= 960) << "hill " << n;
                EXPECT_TRUE(h.lift >= -2 && h.lift <= 2) << "hill " << n;
                // Every x step is positive, so the profile always runs rightwards.
                EXPECT_TRUE(within(p[0].x, c.step_x)) << "hill " << n;
                EXPECT_TRUE(within(p[1].x - p[0].x, c.step_x)) << "hill " << n;
                EXPECT_TRUE(within(p[2].x - p[1].x, c.step_x)) << "hill " << n;
                EXPECT_TRUE(within(p[3].x - p[2].x, c.step_x)) << "hill " << n;
                // The profile rises twice, peaks at the second point, falls by one rise to the
                // third, and returns to height 0 at the fourth.
                EXPECT_TRUE(within(p[0].y, c.rise)) << "hill " << n;
                EXPECT_TRUE(within(p[1].y - p[0].y, c.rise)) << "hill " << n;
                EXPECT_TRUE(within(p[1].y - p[2].y, c.rise)) << "hill " << n;
                EXPECT_EQ(p[3].y, 0.0) << "hill " << n;
            }
        }
    }
}

TEST_F(Backdrop, CloudsDriftRightByRowAndWrapIntoTheirStartRange)
{
    struct Case {
        int cloud;           // record index
        double wrap_x;
        double drift;        // per tick
        double start_lo, start_hi;
        double height_lo, height_hi;
    };
    // Rows further back drift slower, wrap further right, restart further left and sit lower.
    const Case cases[] = {
        {.cloud = 0, .wrap_x = 7038.08, .drift = 0.6, .start_lo = -1375, .start_hi = -375, .height_lo = 90,
         .height_hi = 110},
        {.cloud = 5, .wrap_x = 6406.4, .drift = 0.75, .start_lo = -2000, .start_hi = -1500, .height_lo = 160,
         .height_hi = 190},
        {.cloud = 8, .wrap_x = 5756.8, .drift = 1.0, .start_lo = -3500, .start_hi = -3000, .height_lo = 280,
         .height_hi = 340},
    };
    for (const Case& c : cases) {
        Cloud& cloud = clouds[c.cloud];
        // Reaching the wrap line exactly is not past it.
        cloud.x = c.wrap_x - c.drift;
        // One drift brings x to exactly the wrap line, and the cloud stays there.
        clouds_update();
        EXPECT_NEAR(cloud.x, c.wrap_x, 1e-9) << "cloud " << c.cloud;
        // The restart position, height and shape are random, so the wrap is repeated 20 times to
        // exercise the ranges.
        for (int tries = 0; tries < 20; ++tries) {
            cloud.x = c.wrap_x;
            // 90 is set so that a reset of the turn shows up.
            cloud.turn[0] = 90.0;
            clouds_update();
            EXPECT_GE(cloud.x, c.start_lo) << "cloud " << c.cloud;
            EXPECT_LE(cloud.x, c.start_hi) << "cloud " << c.cloud;
            EXPECT_GE(cloud.y, c.height_lo) << "cloud " << c.cloud;
            EXPECT_LE(cloud.y, c.height_hi) << "cloud " << c.cloud;
            EXPECT_EQ(cloud.turn[0], cloud.spin[0]) << "a new shape starts unturned, then turns once";
        }
    }
}

TEST_F(Backdrop, CloudPuffsTurnInAlternateDirections)
{
    for (const Cloud& c : clouds) {
        // Each cloud's first puff spins by at most 0.025 per tick. Every later puff spins by the
        // same amount the other way, and each puff has 7 to 9 sides.
        EXPECT_LE(std::abs(c.spin[0]), 0.025);
        for (int i = 1; i < kCloudPuffs; ++i)
            EXPECT_EQ(c.spin[i], -c.spin[i - 1]);
        for (int i = 0; i < kCloudPuffs; ++i) {
            EXPECT_GE(c.sides[i], 7);
            EXPECT_LE(c.sides[i], 9);
        }
    }
    // A snapshot of cloud 3's turns, to check that one update adds each puff's spin exactly once.
    double before[kCloudPuffs];
    std::memcpy(before, clouds[3].turn, sizeof before);
    clouds_update();
    for (int i = 0; i < kCloudPuffs; ++i)
        EXPECT_DOUBLE_EQ(clouds[3].turn[i], before[i] + clouds[3].spin[i]);
}

// A cloud sits at (x k - scroll_x) / divisor and k y above the ground line, where k is its
// layer's zoom factor; its puffs grow by k too (and by half as much again in the far layer).
TEST_F(Backdrop, CloudRowsAreDrawnInTheirLayersAtTheirParallax)
{
    struct Case {
        int entry;
        int cloud;          // the first cloud of the row
        int puffs_drawn;    // clouds of the row times five
        double divisor;
        double shrink;      // k = (zoom - 1) x shrink + 1
        double pen_factor;  // the far layer's shapes are half as large again
    };
    // At zoom 4 the factors k are 2.15 (far), 1.9 (middle) and 1.67 (near).
    const Case cases[] = {
        {.entry = 17, .cloud = 0, .puffs_drawn = 25, .divisor = 5.0, .shrink = 0.3833333333333333,
         .pen_factor = 1.5},
        {.entry = 16, .cloud = 5, .puffs_drawn = 15, .divisor = 4.0, .shrink = 0.3, .pen_factor = 1.0},
        {.entry = 15, .cloud = 8, .puffs_drawn = 10, .divisor = 3.0, .shrink = 0.22333333333333336,
         .pen_factor = 1.0},
    };
    for (double z : {1.0, 4.0}) {
        view_at(z, 2000.0);
        for (const Case& c : cases) {
            const Cloud& cloud = clouds[c.cloud];
            // For example, a middle-row cloud at x 1000 at zoom 4 sits at (1000 x 1.9 - 2000) / 4
            // = -25, before its puff offset.
            const double k = (z - 1.0) * c.shrink + 1.0;
            recording_filler_clear();
            backdrop_draw();
            std::vector<const PolyBuffer*> puffs = polys_of(c.entry);
            SCOPED_TRACE(testing::Message() << "zoom " << z << ", entry " << c.entry);
            ASSERT_EQ(puffs.size(), static_cast<size_t>(c.puffs_drawn));
            // The first puff's centre: the average of its distinct vertices.
            const PolyBuffer& p = *puffs[0];
            double cx = 0.0;
            double cy = 0.0;
            // Only the first sides[0] vertices are summed, leaving out any closing repeat.
            for (int i = 0; i < cloud.sides[0]; ++i) {
                cx += p.points[i].x;
                cy += p.points[i].y;
            }
            cx /= cloud.sides[0];
            cy /= cloud.sides[0];
            const double scale = c.pen_factor * k;
            // The first puff's centre lies one scaled radius right of the cloud's x, and its
            // scaled lift above the cloud's height.
            EXPECT_NEAR(cx, (cloud.x * k - 2000.0) / c.divisor + cloud.radius[0] * scale, 0.01);
            EXPECT_NEAR(cy, band_top + 370.0 - k * cloud.y - cloud.lift[0] * scale, 0.01);
        }
    }
}

TEST_F(Backdrop, FlashingColoursSkyAndGroundOnly)
{
    // With flash_timer 8, both sky and ground take palette entry 7 in place of 11 and 13. Every
    // other layer is still drawn in full, as the counts by its own entry show.
    flash_timer = 8;   // magenta
    backdrop_draw();
    EXPECT_EQ(recorded_poly(0).colour, palette[7]);
    EXPECT_EQ(recorded_poly(1).colour, palette[7]);
    EXPECT_EQ(polys_of(kSkylineEntry).size(), 30u);
    EXPECT_EQ(polys_of(kMiddleHillEntry).size(), static_cast<size_t>(kMiddleHills * kHillPoints));
    EXPECT_EQ(polys_of(kNearHillEntry).size(), static_cast<size_t>(kNearHills * kHillPoints));
    // The three cloud rows together must draw every puff of every cloud.
    EXPECT_EQ(polys_of(15).size() + polys_of(16).size() + polys_of(17).size(),
              static_cast<size_t>(kCloudCount * kCloudPuffs));
}

TEST_F(Backdrop, SameSeedGivesTheSameHillsAndClouds)
{
    rng_seed = 2024;
    game_reset();
    // memcpy and memcmp compare the raw bytes of the whole arrays, so every field must match
    // exactly.
    Hill first_hills[kHillCount];
    Cloud first_clouds[kCloudCount];
    std::memcpy(first_hills, hills, sizeof hills);
    std::memcpy(first_clouds, clouds, sizeof clouds);

    rng_seed = 2025;
    game_reset();
    // Only the hills are checked for a change with the new seed; the clouds are compared only for
    // equality on reseeding.
    EXPECT_NE(std::memcmp(first_hills, hills, sizeof hills), 0);

    rng_seed = 2024;
    game_reset();
    EXPECT_EQ(std::memcmp(first_hills, hills, sizeof hills), 0);
    EXPECT_EQ(std::memcmp(first_clouds, clouds, sizeof clouds), 0);
}

TEST_F(Backdrop, DrawingSetsUpAGameWhenNoneExists)
{
    // Clearing the flag and moving cloud 0 far left lets the test see whether backdrop_draw
    // rebuilt the game: the new layout leaves cloud 0 at x 0 or more.
    game_initialised = 0;
    clouds[0].x = -99999.0;
    backdrop_draw();
    EXPECT_NE(game_initialised, 0);
    EXPECT_GE(clouds[0].x, 0.0);
}

}  // namespace
