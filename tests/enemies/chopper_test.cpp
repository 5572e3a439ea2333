// The chopper: waking and spinning up in its hangar, the climb out, its steering pulses and
// brains, the belly gun, hits, the burning fall and the relaunch, and its drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/effects.h"
#include "enemies/chopper.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "saucer/saucer_fixture.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/difficulty.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "support/scenario.h"
#include "world/entity.h"
#include "world/rng.h"

namespace {

constexpr double kHangarX = 1400.0;

// The game screen with the saucer held wherever a test puts it, and the hangar at 1400.
class ChopperGame : public SaucerGame {
protected:
    void SetUp() override { fresh_game(); }

    void fresh_game()
    {
        fresh();
        chopper.hangar_x = kHangarX;
    }

    // Held still and whole: the installations and the chopper's own bullets may strike it,
    // but these tests are about the chopper, so the saucer is never crippled.
    static void hold_saucer(double x, double y)
    {
        fly_level(x, y);
        saucer.vx = 0.0;
        saucer.vy = 0.0;
        saucer.damage = 0;
        saucer.death_timer = 0;
        saucer.wreck_timer = 0;
        saucer.immune = 0;
    }

    // n ticks of the game with the saucer held still at (x, y).
    static void run_with_saucer_at(double x, double y, int n)
    {
        for (int i = 0; i < n; ++i) {
            hold_saucer(x, y);
            scenario_tick();
        }
    }

    // A launched chopper past its spin-up and out of its hangar, hovering at (x, y).
    static void flying_at(double x, double y)
    {
        chopper_launch();
        chopper.spin_up = 0;
        chopper.left_hangar = 1;
        chopper.x = x;
        chopper.y = y;
        chopper.brain = chopper_brain;
    }

    static int chopper_sounds(Sample s) { return fake_voices_play_count(s); }
};

class ChopperHardGame : public ChopperGame {
protected:
    void game_settings() override { settings[SET_DIFFICULTY].value = DIFFICULTY_HARD; }
};

TEST_F(ChopperGame, TakesItsRowOfTheDifficultyTable)
{
    struct Case {
        int difficulty;
        int wake_level;
        double spin_up, max_vx, max_vy, accel, rotor_speed;
        int gun_interval;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, 3, 2000, 1.5, 0.75, 0.025, 13.0, 150},
        {DIFFICULTY_NORMAL, 3, 1500, 2.0, 1.0, 0.025, 16.5, 50},
        {DIFFICULTY_HARD, 1, 1000, 3.0, 1.5, 0.05, 18.0, 50},
        {DIFFICULTY_IMPOSSIBLE, 1, 500, 3.0, 1.5, 0.05, 18.0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        settings[SET_DIFFICULTY].value = c.difficulty;
        game_reset();
        EXPECT_EQ(chopper_wake_level(), c.wake_level);
        EXPECT_EQ(chopper_spin_up, c.spin_up);
        EXPECT_EQ(chopper_max_vx, c.max_vx);
        EXPECT_EQ(chopper_max_vy, c.max_vy);
        EXPECT_EQ(chopper_accel, c.accel);
        EXPECT_EQ(chopper_rotor_speed, c.rotor_speed);
        EXPECT_EQ(chopper_gun_interval, c.gun_interval);
        // The chopper is not out yet.
        EXPECT_FALSE(chopper.active);
        EXPECT_TRUE(chopper_in_hangar());
    }
}

TEST_F(ChopperGame, DefaultsAndFlightSetterKeepTheHangarAndPickTheAcceleration)
{
    const double hangar = chopper.hangar_x;
    chopper_set_flight(3.0, 18.0);
    chopper_set_wake_level(4);
    chopper_launch();
    chopper.station_dx = 77.0;
    chopper_defaults();
    EXPECT_EQ(chopper.hangar_x, hangar);
    EXPECT_FALSE(chopper.active);
    EXPECT_EQ(chopper.station_dx, 0.0);
    EXPECT_EQ(chopper_wake_level(), 0);
    EXPECT_EQ(chopper.brain, &chopper_first_brain);
    EXPECT_EQ(chopper_max_vx, 2.0);
    EXPECT_EQ(chopper_max_vy, 1.0);
    EXPECT_EQ(chopper_rotor_speed, 16.5);
    // The acceleration is only ever changed by the flight setter.
    EXPECT_EQ(chopper_accel, 0.05);

    struct Case {
        double max_vx, accel;
    };
    for (const Case& c : {Case{1.5, 0.025}, Case{2.0, 0.025}, Case{2.01, 0.05}}) {
        chopper_set_flight(c.max_vx, 10.0);
        EXPECT_EQ(chopper_accel, c.accel) << c.max_vx;
        EXPECT_EQ(chopper_max_vy, c.max_vx / 2.0);
    }
}

// Hard: wake level 1, 1000 ticks of spin-up.
TEST_F(ChopperHardGame, WakesAtItsLevelSpinsUpUnseenAndClimbsOutOfItsHangar)
{
    const double hangar = chopper.hangar_x;
    centre_x = hangar;   // within earshot
    alert_set(0);
    EXPECT_FALSE(chopper.active);
    alert_raise();
    ASSERT_EQ(alert_level, 1);
    ASSERT_TRUE(chopper.active);
    EXPECT_EQ(chopper.x, hangar);
    EXPECT_EQ(chopper.y, 395.0);
    EXPECT_EQ(chopper.spin_up, 1000);

    // The engine winds up from near silence while shots pass through the chopper.
    for (int t = 0; t < 1000; ++t) {
        ASSERT_EQ(chopper_hit(chopper.x, chopper.y, 0.0), 0) << t;
        run_with_saucer_at(hangar + 300.0, 250.0, 1);
        ASSERT_EQ(chopper.x, hangar);
        ASSERT_EQ(chopper.y, 395.0);
    }
    EXPECT_EQ(chopper.spin_up, 0);
    ASSERT_EQ(fake_voices_play_count(SFX_CHOPPER), 1);
    FakePlay start{};
    for (const FakePlay& p : fake_voices_plays()) {
        if (p.sample == SFX_CHOPPER)
            start = p;
    }
    EXPECT_LE(start.frequency, 2);   // 1/1000 of the full pitch
    std::vector<int> freqs;
    for (const FakeVoiceCall& call : fake_voices_log()) {
        if (call.op == FAKE_SET_FREQUENCY && call.voice == start.voice)
            freqs.push_back(call.value);
    }
    ASSERT_EQ(freqs.size(), 999u);
    for (size_t i = 1; i < freqs.size(); ++i)
        ASSERT_GE(freqs[i], freqs[i - 1]) << i;
    // The full pitch factor at the hangar floor with hard's rotor speed 18.
    const double pf = 0.25 * 20.0 / 415.0 + 18.0 / 16.5;
    EXPECT_NEAR(freqs.back(), 22050 * pf, 1.0);

    // It rises straight up and counts as out of the hangar from the tick it starts above 350.
    int ticks = 0;
    while (!chopper.left_hangar && ticks < 1000) {
        const double y_before = chopper.y;
        EXPECT_TRUE(chopper_in_hangar());
        double rx = 0, ry = 0, ra = 0;
        EXPECT_EQ(chopper_radar(&rx, &ry, &ra), 0);
        run_with_saucer_at(hangar + 300.0, 250.0, 1);
        EXPECT_EQ(chopper.left_hangar != 0, y_before < 350.0) << y_before;
        EXPECT_EQ(chopper.x, hangar);
        ++ticks;
    }
    ASSERT_TRUE(chopper.left_hangar);
    EXPECT_LT(chopper.y, 350.0);
    EXPECT_FALSE(chopper_in_hangar());
    double rx = 0, ry = 0, ra = 0;
    EXPECT_NE(chopper_radar(&rx, &ry, &ra), 0);
    EXPECT_EQ(rx, chopper.x);
    EXPECT_EQ(ry, chopper.y);
    EXPECT_EQ(ra, chopper.tilt);
    // Once out, a shot brings it down.
    EXPECT_EQ(chopper_hit(chopper.x, chopper.y, 0.0), -1);
}

TEST_F(ChopperGame, WakesOnlyAtExactlyItsLevel)
{
    chopper_set_wake_level(3);
    for (int level : {0, 1, 2, 4}) {
        chopper_alert(level);
        EXPECT_FALSE(chopper.active) << level;
    }
    chopper_alert(3);
    EXPECT_TRUE(chopper.active);
}

// One tick of behaviour from a given state: which pulse each axis got.
TEST_F(ChopperGame, BehaviourPulsesFirstRequestPerAxisWins)
{
    struct Case {
        const char* name;
        double x, y;           // the chopper
        double sx, sy;         // the saucer
        int immune;            // the saucer out of play
        double station_dx, station_dy;
        int h, v;              // -1 left/up, +1 right/down, 0 none
    };
    const Case cases[] = {
        // Patrol around x 3840 +- 160 at height 240 when the saucer is beyond 1280 or out of play.
        {"patrol, right of home, low", 4000.5, 240.5, 2700, 300, 0, 0, -60, -1, -1},
        {"patrol, at the right edge of home", 4000, 240.5, 2700, 300, 0, 0, -60, 0, -1},
        {"patrol, at the left edge of home", 3680, 240, 5000, 300, 0, 0, -60, 0, 1},
        {"patrol, left of home, high", 3679.5, 100, 5000, 300, 0, 0, -60, 1, 1},
        {"patrol: saucer 1280.5 away", 2000, 200, 3280.5, 200, 0, 200, -60, 1, 1},
        {"patrol: saucer out of play", 2000, 200, 2100, 300, kTrue, 200, -60, 1, 1},
        // Hunting within 1280: towards the station.
        {"hunt: saucer exactly 1280 away", 3280, 200, 2000, 200, 0, 200, -60, -1, -1},
        {"hunt: right of the station, below it", 2250, 250, 2000, 300, 0, 200, -60, -1, -1},
        {"hunt: exactly on the station", 2200, 240, 2000, 300, 0, 200, -60, -1, 1},
        {"hunt: left of the station, above it", 2150, 230, 2000, 300, 0, 200, -60, 1, 1},
        {"hunt: more than 320 right, station further", 2320.5, 260, 2000, 300, 0, 400, -60, -1, -1},
        {"hunt: 320 right, station further", 2320, 260, 2000, 300, 0, 400, -60, 1, -1},
        // Edge guards come first and win their axis.
        {"beyond the right edge", 4490, 200, 4400, 300, 0, 300, -60, -1, 1},
        {"beyond the left edge", -10, 200, 100, 300, 0, -300, -60, 1, 1},
        {"above the top", 2000, -5, 2000, 300, 0, -50, -400, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_game();
        game_clock = 1;   // not a tick of a new plan
        flying_at(c.x, c.y);
        chopper.station_dx = c.station_dx;
        chopper.station_dy = c.station_dy;
        chopper.gun_angle = 0.0;
        hold_saucer(c.sx, c.sy);
        saucer.immune = c.immune;
        chopper.vx = 0.0;
        chopper.vy = 0.0;
        chopper.tilt = 0.0;
        chopper_behaviour();
        EXPECT_DOUBLE_EQ(chopper.vx, c.h * chopper_accel);
        EXPECT_DOUBLE_EQ(chopper.vy, c.v * chopper_accel);
        EXPECT_DOUBLE_EQ(chopper.tilt, c.h * 0.3);
        EXPECT_EQ(chopper.h_steered != 0, c.h != 0);
        EXPECT_EQ(chopper.v_steered != 0, c.v != 0);
    }
}

TEST_F(ChopperGame, FirstBrainPicksAStationAndGivesNoPulse)
{
    std::vector<double> seen_dy;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        chopper_defaults();
        flying_at(2000, 200);
        chopper.brain = chopper_first_brain;
        chopper.vx = chopper.vy = 0.0;
        hold_saucer(2100, 300);
        game_clock = 1;
        rng_seed = seed;
        // The draws in order: the altitude, the distance, the side.
        uint32_t s = seed;
        const double altitudes[3] = {-240, -120, -60};
        const double dy = altitudes[rng_next(&s) % 3];
        const double d = rng_range(&s, 320.0f, 160.0f);
        const double dx = d * rng_sign(&s);

        chopper_behaviour();
        EXPECT_EQ(chopper.brain, &chopper_brain);
        EXPECT_EQ(chopper.station_dy, dy);
        EXPECT_EQ(chopper.station_dx, dx);
        EXPECT_GE(std::fabs(chopper.station_dx), 160.0);
        EXPECT_LE(std::fabs(chopper.station_dx), 320.0);
        EXPECT_EQ(rng_seed, s);
        EXPECT_EQ(chopper.vx, 0.0);
        EXPECT_EQ(chopper.vy, 0.0);
        seen_dy.push_back(dy);
    }
    for (double dy : {-240.0, -120.0, -60.0})
        EXPECT_NE(std::find(seen_dy.begin(), seen_dy.end(), dy), seen_dy.end()) << dy;
}

// Every 256 ticks of the game clock a new plan: an altitude, then one draw in four a new
// side station, else one in four a pass right over the saucer.
TEST_F(ChopperGame, BrainMakesANewPlanEvery256Ticks)
{
    int side = 0;
    int pass = 0;
    int kept = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        flying_at(2000, 200);
        chopper.station_dx = 111.0;
        chopper.station_dy = -60.0;
        hold_saucer(2100, 300);
        game_clock = 512;
        rng_seed = seed;
        uint32_t s = seed;
        const double altitudes[3] = {-240, -120, -60};
        double dy = altitudes[rng_next(&s) % 3];
        double dx = 111.0;
        if (rng_next(&s) % 4 == 0) {
            const double d = rng_range(&s, 320.0f, 160.0f);
            dx = d * rng_sign(&s);
            ++side;
        } else if (rng_next(&s) % 4 == 0) {
            dx = rng_range(&s, -80.0f, 80.0f);
            dy = -180.0;
            ++pass;
        } else {
            ++kept;
        }
        chopper_brain(-100.0, 0.0);
        EXPECT_EQ(chopper.station_dy, dy);
        EXPECT_EQ(chopper.station_dx, dx);
        EXPECT_EQ(rng_seed, s);
    }
    EXPECT_GT(side, 0);
    EXPECT_GT(pass, 0);
    EXPECT_GT(kept, 0);

    // Between plans nothing is drawn.
    rng_seed = 99;
    game_clock = 257;
    chopper_brain(-100.0, 0.0);
    EXPECT_EQ(rng_seed, 99u);
}

TEST_F(ChopperGame, FlightDragClampTiltAndTheFallingBounce)
{
    struct Case {
        const char* name;
        int falling, h_steered, v_steered;
        double y, vx, vy, tilt;
        double want_y, want_vx, want_vy, want_tilt;
    };
    const Case cases[] = {
        {"drag on both axes", 0, 0, 0, 200, 0.5, -0.5, 10, 199.5, 0.49, -0.49, 9.7},
        {"drag stops at zero", 0, 0, 0, 200, 0.005, -0.01, 0.2, 199.99, 0.0, 0.0, 0.0},
        {"no drag on steered axes", 0, -1, -1, 200, 0.5, -0.5, 10, 199.5, 0.5, -0.5, 10},
        {"speeds clamped", 0, -1, -1, 200, 2.5, -1.5, 30, 198.5, 2.0, -1.0, 25},
        {"tilt clamped only after a pulse", 0, -1, 0, 200, 0, 0, -30, 200, 0, 0, -25},
        {"sinking onto the floor", 0, 0, 0, 395, 0, 0.5, 0, 395, 0, -0.115, 0},
        {"falling: gravity, no drag, no clamp", -1, 0, 0, 200, 5, 3, 40, 203.03, 5, 3.03, 40},
        {"falling: a quarter of the speed off the ground", -1, 0, 0, 394, 2, 1.97, 40, 395, 0.5, -0.5, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flying_at(2000, c.y);
        chopper.falling = c.falling;
        chopper.h_steered = c.h_steered;
        chopper.v_steered = c.v_steered;
        chopper.vx = c.vx;
        chopper.vy = c.vy;
        chopper.tilt = c.tilt;
        chopper_flight();
        EXPECT_NEAR(chopper.y, c.want_y, 1e-9);
        EXPECT_NEAR(chopper.vx, c.want_vx, 1e-9);
        EXPECT_NEAR(chopper.vy, c.want_vy, 1e-9);
        EXPECT_NEAR(chopper.tilt, c.want_tilt, 1e-9);
    }
}

// The gun's pivot hangs 12 under the body; the saucer straight below it is at gun angle 0,
// level to the right of it at 90.
TEST_F(ChopperGame, GunSwingsTwoDegreesAndFiresOnlyOnTarget)
{
    struct Case {
        const char* name;
        double sx, sy;       // the saucer; the chopper hovers at (2000, 200)
        double tilt, gun;
        int cooldown;
        double want_gun;
        int want_cooldown;
        int fired;
    };
    const Case cases[] = {
        {"on target, ready", 2000, 300, 0, 0, 0, 0, 50, 1},
        {"within the dead band", 2000, 300, 0, 1, 0, 1, 50, 1},
        {"just outside the dead band", 2000, 300, 0, 1.5, 0, -0.5, 50, 1},
        {"on target, cooling down", 2000, 300, 0, 0, 7, 0, 6, 0},
        {"29.9 off: swings and cools down", 2000, 300, 0, 29.9, 7, 27.9, 6, 0},
        {"30 off: swings, the cooldown stands", 2000, 300, 0, 30, 7, 28, 7, 0},
        {"30 off the other way", 2000, 300, 0, -30, 0, -28, 0, 0},
        // The saucer 100 from the centre straight along the body's axis tilted by 10.
        {"leaning: the gun angle is relative to the body", 1982.635, 298.481, 10, 0, 0, 0, 50, 1},
        {"the same saucer, not leaning: 11 off", 1982.635, 298.481, 0, 0, 0, -2, 50, 1},
        {"beyond the gun's reach: clamped", 1800, 12, 0, -99, 3, -100, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_game();
        centre_x = 2000;
        flying_at(2000, 200);
        chopper.tilt = c.tilt;
        chopper.gun_angle = c.gun;
        chopper.gun_cooldown = c.cooldown;
        hold_saucer(c.sx, c.sy);
        chopper_aim_and_fire();
        EXPECT_NEAR(chopper.gun_angle, c.want_gun, 1e-9);
        EXPECT_EQ(chopper.gun_cooldown, c.want_cooldown);
        EXPECT_EQ(fake_voices_play_count(SFX_DRONEGUN), c.fired);
    }

    // The muzzle, 15 from the pivot along the barrel, follows the swing.
    struct Muzzle {
        double sx, sy, tilt, gun;
        double mx, my;
    };
    for (const Muzzle& m : {Muzzle{2300, 212, 0, 90, 2015, 212}, Muzzle{2000, 300, 0, 0, 2000, 227},
                            Muzzle{1700, 212, 0, -90, 1985, 212}}) {
        flying_at(2000, 200);
        chopper.tilt = m.tilt;
        chopper.gun_angle = m.gun;
        hold_saucer(m.sx, m.sy);
        chopper_aim_and_fire();
        EXPECT_NEAR(chopper.gun_angle, m.gun, 1e-9);
        EXPECT_NEAR(chopper.muzzle_x, m.mx, 1e-6);
        EXPECT_NEAR(chopper.muzzle_y, m.my, 1e-6);
    }
}

// The gun aims and fires only at a saucer less than 640 away in x; the brain still hunts it
// from farther off.
TEST_F(ChopperGame, TheGunReachesLessThan640)
{
    struct Case {
        const char* name;
        double dx;
        double gun;   // on target along the pivot's level
        bool fires;
    };
    const Case cases[] = {
        {"639.9 to the right", 639.9, 90, true},
        {"639.9 to the left", -639.9, -90, true},
        {"640 to the right", 640, 90, false},
        {"640 to the left", -640, -90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_game();
        centre_x = 2000;
        flying_at(2000, 200);
        chopper.gun_angle = c.gun;
        chopper.gun_cooldown = 0;
        chopper.muzzle_x = 0;
        hold_saucer(2000 + c.dx, 212);   // level with the gun's pivot, 12 below the body
        chopper_update();
        EXPECT_EQ(fake_voices_play_count(SFX_DRONEGUN), c.fires ? 1 : 0);
        EXPECT_EQ(chopper.muzzle_x != 0, c.fires) << "the muzzle is refreshed only while aiming";
    }
}

TEST_F(ChopperGame, HitNeedsALaunchedChopperOutOfSpinUpWithinFifteen)
{
    struct Case {
        const char* name;
        int active, spin_up;
        double px, py, pr;
        int result;
    };
    const Case cases[] = {
        {"square on", -1, 0, 2000, 200, 0, -1},
        {"circles just touching", -1, 0, 2015, 200, 0, -1},
        {"just apart", -1, 0, 2015.1, 200, 0, 0},
        {"a wider shot reaches further", -1, 0, 2000, 220, 5, -1},
        {"one tick of spin-up left", -1, 1, 2000, 200, 0, 0},
        {"not launched", 0, 0, 2000, 200, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_game();
        flying_at(2000, 200);
        chopper.active = c.active;
        chopper.spin_up = c.spin_up;
        EXPECT_EQ(chopper_hit(c.px, c.py, c.pr), c.result);
        EXPECT_EQ(chopper.falling != 0, c.result != 0);
        EXPECT_EQ(chopper.fall_timer, c.result ? 100 : 0);
        EXPECT_EQ(count_shards(palette[51]), c.result ? 7 : 0);
    }
}

// A further hit cuts the fall short to 10 ticks; within the last 10 it changes nothing, and
// every hit counts.
TEST_F(ChopperGame, FurtherHitsCutTheFallShort)
{
    struct Case {
        int fall_timer, want;
    };
    for (const Case& c : {Case{60, 10}, Case{11, 10}, Case{10, 10}, Case{5, 5}}) {
        SCOPED_TRACE(c.fall_timer);
        fresh_game();
        flying_at(2000, 200);
        chopper.falling = -1;
        chopper.fall_timer = c.fall_timer;
        EXPECT_EQ(chopper_hit(2000, 200, 0), -1);
        EXPECT_EQ(chopper.fall_timer, c.want);
        EXPECT_EQ(count_shards(palette[51]), 0);
    }
}

// Shot down, it falls burning for 100 ticks, blows up, and is back in its hangar spinning up;
// a second hit at fall_timer 60 blows it up 10 ticks later.
TEST_F(ChopperGame, FallsAfterAHitAndIsRelaunchedFromItsHangar)
{
    struct Case {
        int second_hit_at;   // fall_timer of a second hit, 0 for none
        int ticks;           // from the first hit to the blast
    };
    for (const Case& c : {Case{0, 100}, Case{60, 50}}) {
        SCOPED_TRACE(c.second_hit_at);
        fresh_game();
        centre_x = 2000;
        flying_at(2000, 200);
        chopper.vx = 1.0;
        chopper.rotor_speed = 16.5;
        ASSERT_EQ(chopper_hit(2000, 200, 0), -1);
        int t = 0;
        double last_rotor = chopper.rotor_speed;
        while (chopper.falling && t < 200) {
            if (chopper.fall_timer == c.second_hit_at) {
                EXPECT_EQ(chopper_hit(chopper.x, chopper.y, 0), -1);
            }
            run_with_saucer_at(2000, 100, 1);
            ++t;
            if (chopper.falling) {
                // The rotor winds down and the chopper sinks, never below the floor.
                EXPECT_LE(chopper.rotor_speed, last_rotor);
                EXPECT_LE(chopper.y, 395.0);
                last_rotor = chopper.rotor_speed;
            }
        }
        EXPECT_EQ(t, c.ticks);
        EXPECT_EQ(fake_voices_play_count(SFX_EXPL4), 1);
        EXPECT_TRUE(chopper.active);
        EXPECT_EQ(chopper.fall_timer, 0);
        EXPECT_EQ(chopper.x, chopper.hangar_x);
        EXPECT_EQ(chopper.y, 395.0);
        EXPECT_EQ(chopper.spin_up, static_cast<int>(chopper_spin_up));
        EXPECT_TRUE(chopper_in_hangar());
        EXPECT_EQ(chopper.rotor_speed, chopper_rotor_speed);
        EXPECT_EQ(chopper_hit(chopper.x, chopper.y, 0), 0);
    }
}

// Smoke and pops while more than 15 ticks are left, on ticks where the clock is a multiple
// of 16; debris at 8 and 4.
TEST_F(ChopperGame, FallSmokesOnEverySixteenthTickAndBreaksUpAtEightAndFour)
{
    flying_at(2000, 200);
    chopper_hit(2000, 200, 0);
    centre_x = 2000;
    int pops = 0;
    std::vector<int> debris_at;
    while (chopper.falling) {
        const int before = fake_voices_play_count(SFX_EXPL5);
        const int shards_before = count_shards(palette[51]);
        const int timer = chopper.fall_timer - 1;   // what this tick lowers it to
        const int clock = game_clock;               // the clock the tick runs under
        scenario_tick();
        const int popped = fake_voices_play_count(SFX_EXPL5) - before;
        EXPECT_EQ(popped, timer > 15 && clock % 16 == 0 ? 1 : 0) << timer;
        pops += popped;
        if (count_shards(palette[51]) > shards_before)
            debris_at.push_back(timer);
    }
    EXPECT_GE(pops, 5);
    EXPECT_EQ(debris_at, (std::vector<int>{8, 4}));
}

TEST_F(ChopperGame, EverySideShotOnItPaysFiveHundred)
{
    centre_x = 2000;
    flying_at(2000, 200);
    for (int n = 1; n <= 3; ++n) {
        Shot& shot = shots[n];
        shot = Shot{.gun = 1, .x = chopper.x, .y = chopper.y, .vx = 0, .vy = 0, .life = 100, .heading = 90, .age = 0};
        run_with_saucer_at(1700, 100, 1);
        EXPECT_EQ(score, 500 * n);
        EXPECT_EQ(hits, n);
    }
    EXPECT_TRUE(chopper.falling);
}

TEST_F(ChopperGame, SortieChangeSendsALaunchedChopperBackToItsHangar)
{
    chopper_restart();
    EXPECT_FALSE(chopper.active);

    flying_at(1000, 100);
    chopper.falling = -1;
    chopper.fall_timer = 40;
    chopper.station_dx = 250;
    chopper.gun_cooldown = 17;
    chopper_restart();
    EXPECT_TRUE(chopper.active);
    EXPECT_FALSE(chopper.falling);
    EXPECT_EQ(chopper.x, chopper.hangar_x);
    EXPECT_EQ(chopper.y, 395.0);
    EXPECT_EQ(chopper.spin_up, static_cast<int>(chopper_spin_up));
    EXPECT_FALSE(chopper.left_hangar);
    // What it had planned and its gun's cooldown carry over.
    EXPECT_EQ(chopper.station_dx, 250);
    EXPECT_EQ(chopper.gun_cooldown, 17);
    EXPECT_EQ(chopper.brain, &chopper_brain);
}

TEST_F(ChopperGame, LaunchPointsTheGunTowardsTheSaucer)
{
    struct Case {
        double hangar, saucer_x, x, gun;
    };
    for (const Case& c : {Case{1000, 1200, 1000, 90}, Case{1000, 1000, 1000, -90}, Case{0, 3000, 2240, 90},
                          Case{-1, 100, 2240, -90}}) {
        chopper.hangar_x = c.hangar;
        saucer.x = c.saucer_x;
        chopper_launch();
        EXPECT_EQ(chopper.x, c.x);
        EXPECT_EQ(chopper.gun_angle, c.gun);
    }
}

// Hunting the saucer within 1280: it takes station beside or above it and shoots.
TEST_F(ChopperGame, HuntsNearTheSaucerAndShoots)
{
    centre_x = 2000;
    flying_at(1500, 250);
    chopper.brain = chopper_first_brain;
    run_with_saucer_at(2000, 300, 3000);
    EXPECT_LT(std::fabs(chopper.x - 2000), 420.0);
    EXPECT_LT(chopper.y, 300.0);
    EXPECT_GT(fake_voices_play_count(SFX_DRONEGUN), 10);
}

// Far from the saucer it patrols around 3840 +- 160 at height 240, whatever its station.
TEST_F(ChopperGame, PatrolsAroundItsHomePointWhenTheSaucerIsFar)
{
    flying_at(2200, 100);
    chopper.station_dx = -300;
    chopper.station_dy = -240;
    run_with_saucer_at(600, 300, 4000);
    double lo = 1e9, hi = -1e9, ylo = 1e9, yhi = -1e9;
    for (int t = 0; t < 1500; ++t) {
        run_with_saucer_at(600, 300, 1);
        lo = std::fmin(lo, chopper.x);
        hi = std::fmax(hi, chopper.x);
        ylo = std::fmin(ylo, chopper.y);
        yhi = std::fmax(yhi, chopper.y);
    }
    EXPECT_GT(lo, 3840 - 160 - 120);
    EXPECT_LT(hi, 3840 + 160 + 120);
    EXPECT_GT(ylo, 200);
    EXPECT_LT(yhi, 280);
    EXPECT_EQ(fake_voices_play_count(SFX_DRONEGUN), 0);
}

// Drawing: two rotors with their blades split around the mast, the body, the gun, the belly.
class ChopperDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_start();
        recording_pen_start();
        scroll_x = 1000;
        band_top = 0;
        chopper_defaults();
        chopper_launch();
        chopper.x = 1320;
        chopper.y = 200;
    }
};

TEST_F(ChopperDraw, DrawsTwoRotorsAroundTheMastThenTheBody)
{
    chopper.rotor_phase = 0;
    chopper.tilt = 0;
    chopper.gun_angle = 0;
    chopper_draw();
    std::vector<int> colours;
    for (int i = 0; i < recorded_poly_count(); ++i)
        colours.push_back(recorded_poly(i).colour);
    const std::vector<int> want = {palette[49], palette[49], palette[52], palette[52], palette[49], palette[48],
                                   palette[49], palette[48], palette[50], palette[51], palette[53], palette[54],
                                   palette[48]};
    EXPECT_EQ(colours, want);
    // At phase 0 rotor B (15 up the mast) is seen full length: its front blade reaches from
    // 3 to 33 right of the mast, with no glint.
    const RecordedPoly& spike = recorded_poly(6);
    EXPECT_NEAR(spike.poly.points[2].x, 320 + 33, 1e-6);
    EXPECT_NEAR(spike.poly.points[2].y, 200 - 15, 1e-6);
    const RecordedPoly& glint = recorded_poly(7);
    EXPECT_NEAR(glint.poly.points[2].x, glint.poly.points[0].x, 1e-6);
    // The belly hangs under the centre; the gun points straight down.
    const RecordedPoly& gun = recorded_poly(11);
    EXPECT_NEAR(gun.poly.points[2].y, 200 + 9 + 3.5 + 15, 1e-6);
    EXPECT_EQ(pen.index, 0);

    // Nothing before it is launched.
    recording_filler_clear();
    chopper.active = 0;
    chopper_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
}

// Which blade is behind the mast: the back blade of each rotor comes first, without glint.
TEST_F(ChopperDraw, BackBladeSwapsSidesEveryHalfTurn)
{
    struct Case {
        double phase;
        double back_a_tip;   // x offset of rotor A's back blade tip from the mast
    };
    // Rotor A's projection is sin(phase) * 30 and its tip 33 * p from the mast.
    for (const Case& c : {Case{45, -33 * std::sin(45 * M_PI / 180)}, Case{135, 33 * std::sin(135 * M_PI / 180)},
                          Case{225, 33 * std::sin(225 * M_PI / 180)}, Case{315, -33 * std::sin(315 * M_PI / 180)}}) {
        SCOPED_TRACE(c.phase);
        recording_filler_clear();
        chopper.rotor_phase = c.phase;
        chopper_draw();
        EXPECT_NEAR(recorded_poly(0).poly.points[2].x, 320 + c.back_a_tip, 1e-3);
        EXPECT_NEAR(recorded_poly(0).poly.points[2].y, 200 - 10, 1e-3);
    }
}

TEST_F(ChopperDraw, HangarFlashesWithTheSkyAndIsCulledBeyondItsWingTips)
{
    chopper.hangar_x = 1400;
    flash_timer = 0;
    hangar_draw();
    std::vector<int> colours;
    for (int i = 0; i < recorded_poly_count(); ++i)
        colours.push_back(recorded_poly(i).colour);
    const std::vector<int> want = {palette[21], palette[23], palette[13], palette[22],
                                   palette[26], palette[25], palette[24], palette[27]};
    EXPECT_EQ(colours, want);
    // The pit reaches 10 below the ground line at 402.
    EXPECT_NEAR(recorded_poly(2).poly.points[2].y, 412, 1e-6);
    EXPECT_EQ(pen.index, 0);

    recording_filler_clear();
    flash_timer = 5;
    hangar_draw();
    ASSERT_EQ(recorded_poly_count(), 8);
    EXPECT_NE(recorded_poly(2).colour, palette[13]);
    EXPECT_EQ(recorded_poly(3).colour, palette[22]);
    flash_timer = 0;

    struct Case {
        double hangar_x;
        bool drawn;
    };
    // The wing tips reach 62 either side, and two pixels more (two units here) count for the
    // rounding of a vertex onto the view's first column.
    for (const Case& c : {Case{1000 - 64, true}, Case{1000 - 64.5, false}, Case{1000 + 640 + 64, true},
                          Case{1000 + 640 + 64.5, false}, Case{0, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.hangar_x);
        recording_filler_clear();
        chopper.hangar_x = c.hangar_x;
        hangar_draw();
        EXPECT_EQ(recorded_poly_count() > 0, c.drawn);
    }
}

}  // namespace
