// The saucer's guns: firing order and cooldown, launch geometry, strikes, the fizzle,
// the missiles' hit test and the drawing of a shot.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/effects.h"
#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "saucer_fixture.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"
#include "support/scenario.h"
#include "world/entity.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

struct Point {
    double x, y;
};

int live_shots()
{
    int n = 0;
    for (const Shot& s : shots)
        n += s.life > 0;
    return n;
}

// A saucer hovering at mid height in the middle of the world, with no input held.
class ShotsTest : public ::testing::Test {
protected:
    InputScript script{};

    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        palette_build();
        settings_defaults();
        input_use_script(&script);
        buttons = 0;
        rng_seed = 12345;
        pools_reset();
        saucer_reset();
        fly_level(2000.0, 200.0);
        scroll_x = 1680.0;
        centre_x = 2000.0;
    }

    void TearDown() override { input_use_script(nullptr); }
};

TEST_F(ShotsTest, FullSlotsBlockFiringWithoutStartingTheCooldown)
{
    for (Shot& s : shots) {
        s.gun = 1;
        s.life = 100;
        s.x = 100.0;
        s.y = 100.0;
    }
    shots_fire(1);
    EXPECT_EQ(gun_cooldown[1], 0);
    EXPECT_EQ(saucer.gun_flash[1], 0);

    // The first slot to free up is taken at once.
    shots[17].life = 0;
    shots_fire(1);
    EXPECT_EQ(gun_cooldown[1], 25);
    EXPECT_EQ(shots[17].life, 200);
    EXPECT_EQ(saucer.gun_flash[1], 8);
}

TEST_F(ShotsTest, CoolingGunDoesNotFire)
{
    shots_fire(2);
    shots_update();
    shots_fire(2);
    EXPECT_EQ(live_shots(), 1);
    EXPECT_EQ(gun_cooldown[2], 24);
}

struct LaunchCase {
    const char* name;
    int gun;
    double tilt, vx, vy;
    double heading;   // expected
    double muzzle;    // distance from the centre at scale 1.5
    double speed;
};

TEST_F(ShotsTest, LaunchGeometry)
{
    const LaunchCase cases[] = {
        {"left level", 1, 0.0, 0.0, 0.0, -90.0, 41.5, 6.0},
        {"right tilted", 2, 10.0, 1.0, -0.5, 100.0, 41.5, 6.0},
        {"left tilted back", 1, -30.0, -2.0, 0.0, -120.0, 41.5, 6.0},
        {"bottom hovering", 0, 5.0, 0.0, 0.0, 180.0, 31.0, 4.0},
        {"bottom at full speed right", 0, 0.0, 3.5, -1.0, 159.0, 31.0, 4.0},
        {"bottom at full speed left", 0, 0.0, -3.5, 0.0, 201.0, 31.0, 4.0},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        shots_clear();
        saucer.tilt = c.tilt;
        saucer.vx = c.vx;
        saucer.vy = c.vy;
        shots_fire(c.gun);
        const Shot& s = shots[0];
        double h = c.heading * kDegToRad;
        EXPECT_EQ(s.gun, c.gun);
        EXPECT_EQ(s.life, 200);
        EXPECT_EQ(s.age, 0);
        EXPECT_NEAR(s.heading, c.heading, 1e-9);
        EXPECT_NEAR(s.x, 2000.0 + c.muzzle * std::sin(h), 1e-6);
        EXPECT_NEAR(s.y, 200.0 - c.muzzle * std::cos(h), 1e-6);
        EXPECT_NEAR(s.vx, c.speed * std::sin(h) + c.vx, 1e-6);
        EXPECT_NEAR(s.vy, -c.speed * std::cos(h) + c.vy, 1e-6);
        EXPECT_EQ(saucer.gun_flash[c.gun], 8);
        EXPECT_EQ(gun_cooldown[c.gun], 25);
    }
}

TEST_F(ShotsTest, GunFlashAndCooldownCountDown)
{
    shots_fire(0);
    for (int i = 0; i < 8; ++i)
        shots_update();
    EXPECT_EQ(saucer.gun_flash[0], 0);
    EXPECT_EQ(gun_cooldown[0], 17);
    for (int i = 0; i < 17; ++i)
        shots_update();
    EXPECT_EQ(gun_cooldown[0], 0);
    EXPECT_EQ(saucer.gun_flash[0], 0);
}

// One update of a shot placed by hand: where it ends, whether it is still live, and the
// burst it leaves. Every burst puts its scorch, dirt and flash in the middle pool; a side
// shot's sparks go there too, a bottom shot's to the front, over the road.
struct StrikeCase {
    const char* name;
    int gun;
    double y, vy;
    int live_after;
    double y_after;
    int mid_sparks, front_sparks;
};

TEST_F(ShotsTest, GroundAndRoadLevels)
{
    const StrikeCase cases[] = {
        {"side shot just above the ground", 1, 400.0, 4.9, 1, 404.9, 0, 0},
        {"side shot reaching the ground", 2, 400.0, 5.0, 0, 405.0, 3, 0},
        {"side shot below the ground is pulled back", 1, 404.0, 3.0, 0, 405.0, 3, 0},
        {"bottom shot passes the ground line", 0, 400.0, 5.0, 1, 405.0, 0, 0},
        {"bottom shot just above the road", 0, 430.0, 4.9, 1, 434.9, 0, 0},
        {"bottom shot reaching the road", 0, 431.0, 4.0, 0, 435.0, 0, 3},
        {"bottom shot below the road is pulled back", 0, 433.0, 4.0, 0, 435.0, 0, 3},
    };
    for (const StrikeCase& c : cases) {
        SCOPED_TRACE(c.name);
        shots_clear();
        pools_reset();
        // Far from the saucer, so its splash cannot touch it.
        shots[0] = Shot{.gun = c.gun, .x = 500.0, .y = c.y, .vx = 0.0, .vy = c.vy, .life = 50, .heading = 180.0, .age = 0};
        shots_update();
        EXPECT_EQ(shots[0].life > 0, c.live_after != 0);
        EXPECT_NEAR(shots[0].y, c.y_after, 1e-9);
        EXPECT_EQ(count_kind(mid_pool, spark_kind), c.mid_sparks);
        EXPECT_EQ(count_kind(front_pool, spark_kind), c.front_sparks);
        const int bursts = c.live_after ? 0 : 1;
        EXPECT_EQ(count_kind(mid_pool, scorch_kind), bursts);
        EXPECT_EQ(count_kind(mid_pool, flash_kind), bursts);
        EXPECT_EQ(count_kind(mid_pool, dirt_kind), 5 * bursts);
    }
    EXPECT_EQ(saucer.damage, 0);
}

TEST_F(ShotsTest, BottomShotFliesThroughTheAirUntilTheRoad)
{
    saucer.y = 100.0;
    shots_fire(0);
    const double start_y = shots[0].y;   // 131
    int ticks = 0;
    while (shots[0].life > 0 && ticks < 200) {
        shots_update();
        ++ticks;
    }
    // 4 units a tick from y 131: the road at 435 is reached on the 76th tick.
    EXPECT_EQ(ticks, static_cast<int>(std::ceil((435.0 - start_y) / 4.0)));
    EXPECT_DOUBLE_EQ(shots[0].y, 435.0);
    EXPECT_EQ(saucer.damage, 0);
}

TEST_F(ShotsTest, SideShotFizzlesAfterTwoHundredTicks)
{
    saucer.y = 100.0;
    shots_fire(2);
    for (int i = 0; i < 199; ++i)
        shots_update();
    ASSERT_EQ(shots[0].life, 1);
    EXPECT_EQ(count_kind(front_pool, ring_kind), 0);

    shots_update();
    EXPECT_EQ(shots[0].life, 0);
    EXPECT_EQ(shots[0].age, 200);
    EXPECT_NEAR(shots[0].x, 2041.5 + 200 * 6.0, 1e-6);
    // The fizzle is a ring where the shot ended.
    ASSERT_EQ(count_kind(front_pool, ring_kind), 1);
    const Entity* ring = nullptr;
    for (const Entity* e = front_pool.active_head; e; e = e->next)
        if (e->kind == &ring_kind)
            ring = e;
    EXPECT_DOUBLE_EQ(ring->x, shots[0].x);
    EXPECT_DOUBLE_EQ(ring->y, shots[0].y);

    // A freed slot is left alone afterwards.
    shots_update();
    EXPECT_EQ(shots[0].life, 0);
    EXPECT_EQ(count_kind(front_pool, ring_kind), 1);
}

TEST_F(ShotsTest, OwnShotStrikingTheGroundBesideTheSaucerDamagesIt)
{
    // Hovering low and tilted back: the left gun points down at the ground beside it.
    saucer.y = 390.0;
    saucer.tilt = -30.0;
    shots_fire(1);
    shots_update();

    ASSERT_EQ(shots[0].life, 0);
    EXPECT_DOUBLE_EQ(shots[0].y, 405.0);
    EXPECT_LT(shots[0].x, saucer.x);
    EXPECT_EQ(saucer.damage, 1);
    // Thrown up by 1.5, and tilted away from the strike by 10 to 20 (give or take the
    // hit's own jolt of up to 5).
    EXPECT_DOUBLE_EQ(saucer.vy, -1.5);
    EXPECT_GE(saucer.tilt, -30.0 + 10.0 - 5.0);
    EXPECT_LE(saucer.tilt, -30.0 + 20.0 + 5.0);
    // Both bursts: the small one, then the big one thrown in front of the saucer (5 sparks,
    // after the 5 of the hit's own sparks).
    EXPECT_EQ(count_kind(mid_pool, spark_kind), 3);
    EXPECT_EQ(count_kind(front_pool, spark_kind), 5 + 5);
    EXPECT_EQ(count_kind(mid_pool, flash_kind), 2);
    EXPECT_EQ(count_kind(mid_pool, scorch_kind), 2);
}

TEST_F(ShotsTest, ShotStrikingTheGroundFarFromTheSaucerLeavesItAlone)
{
    saucer.y = 300.0;
    saucer.tilt = -30.0;
    shots_fire(1);
    for (int i = 0; i < 60 && shots[0].life > 0; ++i)
        shots_update();
    ASSERT_EQ(shots[0].life, 0);
    EXPECT_DOUBLE_EQ(shots[0].y, 405.0);
    EXPECT_EQ(saucer.damage, 0);
    EXPECT_DOUBLE_EQ(saucer.vy, 0.0);
    EXPECT_DOUBLE_EQ(saucer.tilt, -30.0);
}

struct HitTestCase {
    const char* name;
    int gun;
    double px, py, pr;
    int expected;
};

TEST_F(ShotsTest, MissileHitTest)
{
    const HitTestCase cases[] = {
        {"side shot inside the radius", 1, 103.0, 104.0, 6.0, -1},
        {"side shot exactly at the radius", 2, 103.0, 104.0, 5.0, -1},
        {"side shot just outside", 1, 103.0, 104.0, 4.99, 0},
        {"bottom shot is never hit", 0, 100.0, 100.0, 50.0, 0},
    };
    for (const HitTestCase& c : cases) {
        SCOPED_TRACE(c.name);
        shots_clear();
        shots[0] = Shot{.gun = c.gun, .x = 100.0, .y = 100.0, .vx = 0, .vy = 0, .life = 50, .heading = 0, .age = 0};
        EXPECT_EQ(shots_hit_test(c.px, c.py, c.pr), c.expected);
        EXPECT_EQ(shots[0].life, c.expected ? 0 : 50);
    }
}

TEST_F(ShotsTest, MissileHitTestTakesTheFirstLiveSideShot)
{
    shots[0] = Shot{.gun = 0, .x = 100, .y = 100, .vx = 0, .vy = 0, .life = 50, .heading = 0, .age = 0};
    shots[1] = Shot{.gun = 1, .x = 100, .y = 100, .vx = 0, .vy = 0, .life = 0, .heading = 0, .age = 0};
    shots[2] = Shot{.gun = 2, .x = 101, .y = 100, .vx = 0, .vy = 0, .life = 50, .heading = 0, .age = 0};
    shots[3] = Shot{.gun = 1, .x = 100, .y = 100, .vx = 0, .vy = 0, .life = 50, .heading = 0, .age = 0};
    EXPECT_EQ(shots_hit_test(100, 100, 2), -1);
    EXPECT_EQ(shots[0].life, 50);
    EXPECT_EQ(shots[2].life, 0);
    EXPECT_EQ(shots[3].life, 50);
}

// On the game screen with the real controls: lift off, then hold all three fire keys.
TEST(ShotsScenario, AllThreeGunsFireInOneTickThenEveryTwentyFiveTicks)
{
    scenario_start();
    scenario_switch(&game_screen);
    scenario_hold_buttons(BUTTON_UP);
    scenario_tick(20);
    scenario_release_all();
    ASSERT_FALSE(saucer.landed);
    ASSERT_EQ(live_shots(), 0);

    scenario_hold_buttons(BUTTON_FIRE_LEFT | BUTTON_FIRE_RIGHT | BUTTON_FIRE_DOWN);
    scenario_tick();
    // The right gun first, then the left, then the bottom one.
    EXPECT_EQ(shots[0].gun, 2);
    EXPECT_EQ(shots[1].gun, 1);
    EXPECT_EQ(shots[2].gun, 0);
    EXPECT_EQ(live_shots(), 3);

    // A shot launched in a tick has been moved once by its end: age 1.
    for (int tick = 1; tick <= 60; ++tick) {
        scenario_tick();
        int launched = 0;
        for (const Shot& s : shots)
            launched += s.life > 0 && s.age == 1;
        EXPECT_EQ(launched, tick % 25 == 0 ? 3 : 0) << "tick " << tick;
    }
    scenario_release_all();
    scenario_switch(&none_screen);
}

class ShotsDrawTest : public ShotsTest {
protected:
    void SetUp() override
    {
        ShotsTest::SetUp();
        pen_reset();
        pen_set_mirror_y(1);
        view_set_output_scale(1.0, 1.0);
        recording_filler_install();
        scroll_x = 900.0;
        band_top = 0.0;
    }
};

TEST_F(ShotsDrawTest, SideShotIsAThinDiamondTrailingTheTip)
{
    struct {
        double scroll, band;
        Point tip;   // on screen
    } const cases[] = {{900, 0, {100, 200}}, {950, 240, {50, 440}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scroll " << c.scroll << " band " << c.band);
        recording_filler_clear();
        scroll_x = c.scroll;
        band_top = c.band;
        shots[0] = Shot{.gun = 2, .x = 1000, .y = 200, .vx = 6, .vy = 0, .life = 50, .heading = 90, .age = 0};
        shots_draw();
        ASSERT_EQ(recorded_poly_count(), 1);
        const RecordedPoly& p = recorded_poly(0);
        ASSERT_EQ(p.poly.count, 4u);
        // Flying right: 14 back and 2 to either side, and the tail 28 behind the tip.
        const Point offsets[4] = {{0, 0}, {-14, -2}, {-28, 0}, {-14, 2}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(p.poly.points[i].x, c.tip.x + offsets[i].x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(p.poly.points[i].y, c.tip.y + offsets[i].y, 1e-9) << "vertex " << i;
        }
    }
}

TEST_F(ShotsDrawTest, ColourFlickersEveryFourTicks)
{
    struct {
        int age;
        int palette_index;
    } const cases[] = {{0, 40}, {3, 40}, {4, 39}, {7, 39}, {8, 40}, {12, 39}};
    for (const auto& c : cases) {
        recording_filler_clear();
        shots_clear();
        shots[0] = Shot{.gun = 1, .x = 1000, .y = 200, .vx = 0, .vy = 0, .life = 50, .heading = 0, .age = c.age};
        shots_draw();
        ASSERT_EQ(recorded_poly_count(), 1);
        EXPECT_EQ(recorded_poly(0).colour, palette[c.palette_index]) << "age " << c.age;
    }
    EXPECT_NE(palette[39], palette[40]);
}

TEST_F(ShotsDrawTest, BottomShotGrowsTowardsTheRoadAndTheScaleIsRestored)
{
    struct {
        double y;
        double scale;   // with the step scale 1 before drawing
    } const cases[] = {{0.0, 1.0}, {217.5, 1.2625}, {435.0, 1.525}};
    for (const auto& c : cases) {
        recording_filler_clear();
        shots_clear();
        shots[0] = Shot{.gun = 0, .x = 1000, .y = c.y, .vx = 0, .vy = 4, .life = 50, .heading = 180, .age = 0};
        shots_draw();
        ASSERT_EQ(recorded_poly_count(), 1);
        const PolyBuffer& poly = recorded_poly(0).poly;
        // Pointing down: the far end trails 28 units, scaled, above the tip.
        EXPECT_NEAR(poly.points[0].y - poly.points[2].y, 28.0 * c.scale, 1e-3) << "y " << c.y;
        EXPECT_DOUBLE_EQ(pen_scale(), 1.0);
    }
}

TEST_F(ShotsDrawTest, FreeSlotsAreNotDrawn)
{
    shots[3] = Shot{.gun = 1, .x = 1000, .y = 200, .vx = 0, .vy = 0, .life = 0, .heading = 0, .age = 0};
    shots[4] = Shot{.gun = 1, .x = 1000, .y = 200, .vx = 0, .vy = 0, .life = -3, .heading = 0, .age = 0};
    shots_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
}

}  // namespace
