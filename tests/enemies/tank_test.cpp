// The tank: where it enters, hunting and loitering, the arm and its shells, the hit, the death
// sequence and the return, the engine voice and the picture.
#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "ground_fixture.h"
#include "shell/screen_state.h"
#include "shell/shell.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "world/entity.h"
#include "world/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

class TankGame : public GroundGame {
protected:
    // A whole tank standing at x with its arm upright and settled, ready to fire.
    static void place_tank(double x)
    {
        tank.active = -1;
        tank.x = x;
        tank.y = 425;
        tank.speed = 0;
        tank.drive = 0;
        tank.dying = 0;
        tank.reload = 0;
        tank.arm = 0;
        tank.arm_target = 0;
        tank.turning = 0;
        tank.arm_sin = 0;
        tank.tip_x = 0;
        tank.tip_y = 16;
        tank.strut_angle = 0;
        tank.scale = 1.25;
    }

    static int shells_fired() { return fake_voices_play_count(SFX_TANKGUN); }
};

TEST_F(TankGame, ItEntersFromBeyondTheEdgeFartherFromTheSaucer)
{
    struct Case {
        const char* name;
        double saucer_x;
        double start_x;
        double drive;
    };
    const Case cases[] = {
        {"saucer on the right", 3000, -160, 1},
        {"saucer just right of the middle", 2240.5, -160, 1},
        {"saucer in the middle", 2240, 4640, -1},
        {"saucer on the left", 500, 4640, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(c.saucer_x, 100);
        tank_reset();
        EXPECT_EQ(tank.x, c.start_x);
        EXPECT_EQ(tank.y, 425);
        EXPECT_EQ(tank.speed, 0);
        EXPECT_EQ(tank.scale, 1.25);
        EXPECT_EQ(tank.arm, 90);
        EXPECT_NE(tank.active, 0);
        // Forced towards the world until it is inside, whatever the saucer does.
        tick();
        EXPECT_EQ(tank.drive, c.drive);
        EXPECT_EQ(tank.speed, 0.025 * c.drive);
        int ticks = scenario_tick_until([] { return tank.x >= 0 && tank.x <= 4480; }, 1000);
        EXPECT_LT(ticks, 1000);
        EXPECT_EQ(std::fabs(tank.speed), tank_max_speed);
    }
}

TEST_F(TankGame, ItHuntsFromAfarAndLoitersWithin240)
{
    struct Case {
        const char* name;
        double offset;   // tank x minus saucer x
        int out_of_range;
        double drive;    // after one tick, when hunting
    };
    const Case cases[] = {
        {"241 to the right: hunts leftwards", 241, -1, -1},
        {"240 to the right: loiters", 240, 0, 0},
        {"200 to the left: loiters", -200, 0, 0},
        {"240 to the left: loiters", -240, 0, 0},
        {"241 to the left: hunts rightwards", -241, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000, 100);
        place_tank(2000 + c.offset);
        game_clock = 1;   // no shuffle in this tick
        tick();
        EXPECT_EQ(tank.out_of_range, c.out_of_range);
        EXPECT_EQ(tank.drive, c.drive);
    }
}

TEST_F(TankGame, ALoiteringTankChangesItsMindOnlyEvery64Ticks)
{
    pin(2000, 100);
    place_tank(2100);
    std::vector<double> seen;
    int changes = 0;
    for (int i = 0; i < 64 * 40; ++i) {
        double before = tank.drive;
        int clock = game_clock;
        tick();
        if (tank.out_of_range)
            place_tank(2100);   // it wandered off; bring it back for the next tick
        else if (tank.drive != before) {
            changes += 1;
            EXPECT_EQ(clock % 64, 0) << "changed at clock " << clock;
            seen.push_back(tank.drive);
        }
    }
    EXPECT_GT(changes, 5);
    // It starts, stops and reverses.
    for (double d : {-1.0, 0.0, 1.0})
        EXPECT_NE(std::find(seen.begin(), seen.end(), d), seen.end()) << d;
}

// The one draw of a loitering tank, value by value: 0 stops, 1 drives right, 2 left, 3 and 4
// carry on.
TEST_F(TankGame, ALoiteringTanksDrawStopsTurnsRightTurnsLeftOrCarriesOn)
{
    struct Case {
        int draw;
        double drive_before, drive_after;
    };
    const Case cases[] = {
        {0, 1.0, 0.0}, {1, -1.0, 1.0}, {2, 1.0, -1.0}, {3, 1.0, 1.0}, {4, -1.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        uint32_t seed = 1;
        for (;; ++seed) {
            uint32_t probe = seed;
            if (rng_next(&probe) % 5 == c.draw)
                break;
        }
        pin(2000, 100);
        place_tank(2100);
        tank.drive = c.drive_before;
        game_clock = 128;
        rng_seed = seed;
        tank_update();
        uint32_t once = seed;
        rng_next(&once);
        EXPECT_EQ(rng_seed, once);   // one draw, no more
        EXPECT_EQ(tank.drive, c.drive_after);
    }
}

TEST_F(TankGame, ItFiresOnlyAtASaucerLowInTheSky)
{
    struct Case {
        const char* name;
        double saucer_y;
        bool fires;
    };
    const Case cases[] = {
        {"high", 100, false},
        {"at 160", 160, false},
        {"just above 165", 164.99, false},
        {"at 165", 165, true},
        {"lower still", 250, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2100, c.saucer_y);
        place_tank(2000);
        game_clock = 1;
        fake_voices_clear();
        tick();
        // The settled arm aims at once; a shell leaves in that same tick when it may fire.
        EXPECT_EQ(shells_fired(), c.fires ? 1 : 0);
        EXPECT_EQ(tank.reload, c.fires ? tank_fire_interval : 0);
        EXPECT_EQ(count_kind(front_pool, flak_shell_kind), c.fires ? 1 : 0);
        // The arm tracks the saucer either way: towards a point 165 high above its x.
        EXPECT_NE(tank.turning, 0);
        double expected = (std::atan2(100.0, 425 - 165) / 0.017453292522222223) * 0.5;
        EXPECT_NEAR(tank.arm_target, expected, 1e-3);
    }
}

TEST_F(TankGame, ShotsFollowTheFireIntervalWhileTheArmAimsEveryOtherTick)
{
    // A settled arm aims on every other tick (aim, then a one-tick swing onto the same target),
    // so a reload that ends on a swing tick waits one more.
    struct Case {
        int interval;
        int spacing;
    };
    const Case cases[] = {{50, 50}, {125, 126}, {200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        fresh();
        // Straight above the tank its shells rise no higher than 367.5 and miss it.
        pin(2000, 300);
        place_tank(2000);
        tank_set_fire_interval(c.interval);
        game_clock = 1;
        std::vector<int> shot_ticks;
        for (int t = 0; t < 4 * c.spacing + 1; ++t) {
            int before = shells_fired();
            tick();
            tank.x = 2000;   // keep it below the saucer; it may shuffle
            tank.speed = 0;
            if (shells_fired() != before)
                shot_ticks.push_back(t);
        }
        ASSERT_EQ(shot_ticks.size(), 5u);
        EXPECT_EQ(shot_ticks[0], 0);
        for (size_t i = 1; i < shot_ticks.size(); ++i)
            EXPECT_EQ(shot_ticks[i] - shot_ticks[i - 1], c.spacing);
    }
}

TEST_F(TankGame, TheArmSwingsHalfADegreeATickWithinThirty)
{
    // The saucer far to the left: the arm swings from +30 to -30 in 120 ticks.
    pin(500, 100);
    place_tank(3000);
    tank.arm = 30;
    tick(119);
    EXPECT_EQ(tank.arm_target, -30);
    EXPECT_DOUBLE_EQ(tank.arm, -29.5);
    tick();
    EXPECT_EQ(tank.arm, -30);
    tick(10);
    EXPECT_EQ(tank.arm, -30);
    EXPECT_NEAR(tank.arm_sin, -0.5, 1e-6);
    EXPECT_NEAR(tank.tip_x, -25, 1e-4);
    EXPECT_EQ(tank.tip_y, 16);
    EXPECT_NEAR(tank.strut_angle, std::atan2(-25.0, 16.0) / 0.017453292522222223, 1e-3);

    // Aiming never leaves the +-30 range, wherever the saucer is.
    for (double dx : {-239.0, -60.0, 0.0, 60.0, 239.0}) {
        SCOPED_TRACE(dx);
        pin(2000 + dx, 100);
        place_tank(2000);
        game_clock = 1;
        tick();
        EXPECT_LE(std::fabs(tank.arm_target), 30);
    }
}

TEST_F(TankGame, TheRoadShotReachesThirtyEitherSideOfAWholeTank)
{
    struct Case {
        const char* name;
        double shot_x, reach;
        int dying;    // its state before the shot
        int active;
        int result;
    };
    const Case cases[] = {
        {"dead centre", 2000, 0, 0, -1, -1},
        {"30 to the right", 2030, 0, 0, -1, -1},
        {"30 to the left", 1970, 0, 0, -1, -1},
        {"30.5 to the right", 2030.5, 0, 0, -1, 0},
        {"40 away with reach 10", 2040, 10, 0, -1, -1},
        {"already dying", 2000, 0, 20, -1, 0},
        {"not yet set up", 2000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        place_tank(2000);
        tank.dying = c.dying;
        tank.active = c.active;
        pools_reset();
        EXPECT_EQ(tank_hit(c.shot_x, c.reach), c.result);
        EXPECT_EQ(tank.dying, c.result ? 50 : c.dying);
        EXPECT_EQ(count_kind(front_pool, shard_two_tone_kind) + count_kind(front_pool, shard_kind),
                  c.result ? 10 : 0);
    }
}

TEST_F(TankGame, ADyingTankBurnsFiftyTicksThenComesBackFromTheFarEdge)
{
    pin(3000, 100);
    place_tank(2000);
    tank.speed = 1.0;
    ASSERT_EQ(tank_hit(2000, 0), -1);
    EXPECT_EQ(tank_hit(2000, 0), 0);   // a second hit is ignored
    fake_voices_clear();
    pools_reset();
    game_clock = 0;

    int big_blasts = 0;
    int shells = 0;
    for (int t = 1; t < 50; ++t) {
        int pops_before = count_kind(front_pool, ring_warm_kind);
        tick();
        EXPECT_EQ(tank.dying, 50 - t);
        // Whole but burning: it rolls to a stop, neither aims nor fires.
        shells += count_kind(front_pool, flak_shell_kind);
        if (tank.dying == 9 || tank.dying == 6 || tank.dying == 3)
            big_blasts += count_kind(front_pool, ring_warm_kind) > pops_before;
    }
    EXPECT_EQ(shells, 0);
    EXPECT_EQ(tank.speed, 0);
    EXPECT_NEAR(tank.x, 2000 + 0.025 * (39 * 40 / 2), 1e-9);   // 0.975 down to 0 by 0.025 a tick
    EXPECT_EQ(big_blasts, 3);
    // Small blasts on every eighth tick while 26 to 49 ticks are left: clocks 0, 8 and 16.
    EXPECT_EQ(fake_voices_play_count(SFX_EXPL2), 3);
    EXPECT_EQ(fake_voices_play_count(SFX_EXPL3), 0);
    int brown = 0;
    for (const Entity* e = front_pool.active_head; e; e = e->next)
        brown += e->kind == &shard_kind && e->ival[1] == palette[46];
    EXPECT_EQ(brown, 15);

    tick();
    EXPECT_EQ(tank.dying, 0);
    EXPECT_EQ(tank.x, -160);   // the saucer is on the right half
    EXPECT_EQ(fake_voices_play_count(SFX_EXPL3), 1);
    const FakePlay& boom = fake_voices_last_play();
    EXPECT_GE(boom.frequency, 1000);
    EXPECT_LT(boom.frequency, 1200);
    EXPECT_EQ(fake_voice(boom.voice).priority, 160);
    EXPECT_EQ(count_kind(back_pool, scorch_kind), 1);
    EXPECT_EQ(first_of(back_pool, scorch_kind)->y, 450);
}

// With nothing to drive for, the tank rolls to a stop by 0.025 a tick and stops at zero
// rather than rolling back the other way.
TEST_F(TankGame, FrictionStopsAtZeroWithoutOvershooting)
{
    struct Case {
        double speed, after;
    };
    for (const Case& c : {Case{0.01, 0}, Case{-0.01, 0}, Case{0.025, 0}, Case{-0.025, 0}, Case{0.03, 0.005},
                          Case{-0.03, -0.005}, Case{0, 0}}) {
        SCOPED_TRACE(c.speed);
        place_tank(2000);
        tank.speed = c.speed;
        saucer.immune = -1;   // out of play: the tank keeps its wish to stand still
        tank_update();
        EXPECT_NEAR(tank.speed, c.after, 1e-12);
        EXPECT_NEAR(tank.x, 2000 + c.after, 1e-12);
    }
}

// A blast of the burning tank lands where the pen goes from the tank's reference point,
// turned to a heading drawn first and sent out by a distance drawn second: a small blast's
// pop (size 1) and a big blast's, whose size is drawn after the shards and the smoke.
TEST_F(TankGame, BlastPointsAreWalkedWithThePenHeadingDrawnFirst)
{
    struct Case {
        const char* name;
        int dying;       // before the tick; lowered first
        int clock;
        double pop_lo, pop_hi;
    };
    const Case cases[] = {
        {"small blast", 40, 8, 1, 1},
        {"big blast", 10, 1, 2, 3},
    };
    for (uint32_t seed : {1u, 777u, 424242u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            place_tank(2000.3);
            tank.dying = c.dying;
            game_clock = c.clock;
            pools_reset();
            // A drawing left the pen scaled and mirrored: the blast must not care.
            pen_set_scale(2.5);
            pen_set_mirror_x(1);
            rng_seed = seed;
            tank_update();
            EXPECT_EQ(pen.scale, 2.5);
            EXPECT_EQ(pen.mirror_x, -1.0);
            pen_set_scale(1);
            pen_set_mirror_x(0);

            uint32_t draws = seed;
            const double heading = rng_next(&draws) % 360;
            const double distance = rng_range(&draws, 2, 40);
            pen_move_to(tank.x, tank.y);
            pen_set_heading(heading);
            pen_forward(distance);
            const Entity* pop = first_of(front_pool, ring_warm_kind);
            ASSERT_NE(pop, nullptr);
            EXPECT_EQ(pop->x, pen_x());
            EXPECT_EQ(pop->y, pen_y());
            EXPECT_GE(pop->dval[0], c.pop_lo);
            EXPECT_LE(pop->dval[0], c.pop_hi);
        }
    }
}

TEST_F(TankGame, TheEngineRunsWithTheTankAndStopsWhenTheGameIsLeft)
{
    pin(2000, 100);
    place_tank(1900);
    tank.speed = 1.5;
    tick();
    ASSERT_GE(tank_voice, 0);
    const FakeVoice& engine = fake_voice(tank_voice);
    EXPECT_EQ(engine.sample, SFX_TANK);
    EXPECT_TRUE(engine.alive);
    int voice = tank_voice;
    scenario_switch(&none_screen);
    EXPECT_EQ(tank_voice, -1);
    EXPECT_TRUE(fake_voice(voice).stopped);
}

TEST_F(TankGame, TheTankIsDrawnFromLauncherToBodyAndWithoutItsLauncherWhileDying)
{
    const int p41 = palette[41], p42 = palette[42], p43 = palette[43], p45 = palette[45],
              p46 = palette[46], p47 = palette[47];
    const std::vector<int> wheels_and_plate = {p41, p41, p41, p41, p41, p41, p41, p41, p41, p41, p41, p47};
    const std::vector<int> hubs_and_body = {p42, p43, p42, p43, p42, p43, p42, p43, p42, p43, p42, p43, p45, p46};

    struct Case {
        const char* name;
        int dying;
        std::vector<int> top;   // before the wheels
    };
    const Case cases[] = {
        {"whole", 0, {p47, p47, p47, p46, p45, p46}},
        {"dying: the rail only", 30, {p47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_pen_start();
        band_top = 0;
        scroll_x = 1700;
        place_tank(2000);
        tank.y = 425;
        tank.arm = 0;
        tank.arm_sin = 0;
        tank.tip_x = 0;
        tank.tip_y = 16;
        tank.strut_angle = 0;
        tank.wheel_phase = 0;
        tank.scale = 1.25;
        tank.dying = c.dying;
        tank_draw();
        std::vector<int> expected = c.top;
        expected.insert(expected.end(), wheels_and_plate.begin(), wheels_and_plate.end());
        expected.insert(expected.end(), hubs_and_body.begin(), hubs_and_body.end());
        EXPECT_EQ(recorded_colours(), expected);
        EXPECT_EQ(pen_scale(), 1.0);   // restored

        // The hull plate, drawn at 1.25 around the reference point (300, 425).
        const RecordedPoly& plate = recorded_poly(static_cast<int>(c.top.size()) + 11);
        const double plate_points[][2] = {{-31, -11}, {-31, -18}, {-21, -25}, {21, -25}, {31, -18}, {31, -11}};
        ASSERT_EQ(plate.poly.count, 6u);
        for (unsigned i = 0; i < 6; ++i) {
            EXPECT_NEAR(plate.poly.points[i].x, 300 + 1.25 * plate_points[i][0], 1e-3) << i;
            EXPECT_NEAR(plate.poly.points[i].y, 425 - 1.25 * plate_points[i][1], 1e-3) << i;
        }
        // The first road wheel: a pentagon of radius 9 around (6, 20 down), unturned, so its
        // first corner lies 9 to the left of its centre.
        const RecordedPoly& wheel = recorded_poly(static_cast<int>(c.top.size()));
        EXPECT_NEAR(wheel.poly.points[0].x, 300 + 1.25 * (6 - 9), 1e-3);
        EXPECT_NEAR(wheel.poly.points[0].y, 425 + 1.25 * 20, 1e-3);
        // The left side's first wheel sits at the centre.
        const RecordedPoly& centre = recorded_poly(static_cast<int>(c.top.size()) + 5);
        double cx = 0;
        for (unsigned i = 0; i < 5; ++i)
            cx += centre.poly.points[i].x / 5;
        EXPECT_NEAR(cx, 300, 1e-3);
    }

    // Off the view by more than 65 x 1.25, and two pixels (two units here) for the rounding,
    // it draws nothing.
    recording_pen_start();
    scroll_x = 2000 + 83.25 + 0.5;
    tank_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
    scroll_x = 2000 + 83.25;
    tank_draw();
    EXPECT_GT(recorded_poly_count(), 0);
}

TEST_F(TankGame, TheArmTipAndTurretFollowTheArm)
{
    recording_pen_start();
    band_top = 0;
    scroll_x = 1700;
    place_tank(2000);
    tank.arm = 30;
    tank.arm_sin = 0.5;
    tank.tip_x = 25;
    tank.tip_y = 16;
    tank.strut_angle = std::atan2(25.0, 16.0) / 0.017453292522222223;
    tank.scale = 1.25;
    tank_draw();
    // The hexagon's centre at the tip, (25, 16 up) scaled.
    const RecordedPoly& hex = recorded_poly(0);
    ASSERT_EQ(hex.poly.count, 7u);
    double cx = 0, cy = 0;
    for (unsigned i = 0; i < 6; ++i) {
        cx += hex.poly.points[i].x / 6;
        cy += hex.poly.points[i].y / 6;
    }
    EXPECT_NEAR(cx, 300 + 1.25 * 25, 1e-3);
    EXPECT_NEAR(cy, 425 - 1.25 * 16, 1e-3);
    // The strut: 4 wide at the tip, 5 wide at its foot (7.5, 7 up).
    const RecordedPoly& strut = recorded_poly(1);
    ASSERT_EQ(strut.poly.count, 4u);
    auto dist = [](const PolyPoint& a, const PolyPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); };
    EXPECT_NEAR(dist(strut.poly.points[0], strut.poly.points[1]), 4 * 1.25, 1e-3);
    EXPECT_NEAR(dist(strut.poly.points[2], strut.poly.points[3]), 5 * 1.25, 1e-3);
    EXPECT_NEAR((strut.poly.points[2].x + strut.poly.points[3].x) / 2, 300 + 1.25 * 7.5, 1e-3);
    EXPECT_NEAR((strut.poly.points[2].y + strut.poly.points[3].y) / 2, 425 - 1.25 * 7, 1e-3);
    // The turret's top slides against the lean: its base from -11.5 to 6.5, 11 up.
    const RecordedPoly& top = recorded_poly(3);
    EXPECT_NEAR(top.poly.points[0].x, 300 + 1.25 * -11.5, 1e-3);
    EXPECT_NEAR(top.poly.points[3].x, 300 + 1.25 * 6.5, 1e-3);
    EXPECT_NEAR(top.poly.points[1].y, 425 - 1.25 * 14, 1e-3);
}

}  // namespace
