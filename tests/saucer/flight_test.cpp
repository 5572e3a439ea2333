// The saucer's flight: reset, controls, gear, walls and ceiling, and every kind of ground
// contact, played on the game screen tick by tick with scripted keys.
#include "effects/effects.h"
#include "gfx/view.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "saucer_fixture.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "world/entity.h"
#include "world/rng.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <allegro.h>

namespace {

// A fresh game on the game screen with the auto-zoom off, so that only the keys move the zoom.
class Flight : public SaucerGame {
protected:
    void game_settings() override { settings[SET_AUTOZOOM].value = 0; }

    static void tick(int n = 1) { scenario_tick(n); }

    static void hold(int scancode, bool down = true) { scenario_input().held[scancode] = down; }

    // Level flight with the gear in, high enough that the gear stays in.
    static void fly_at(double x, double y, double vx = 0, double vy = 0)
    {
        fly_level(x, y);
        saucer.bottom = 7.5;
        saucer.vx = vx;
        saucer.vy = vy;
    }
};

TEST_F(Flight, ResetPutsAFreshSaucerOnTheGroundAtTheStart)
{
    saucer.x = 100;
    saucer.vy = -2;
    saucer.damage = 3;
    saucer.cheated = kTrue;
    saucer.aboard = 5;
    saucer.exit_phase = 2;
    saucer.scale = 6;
    shots[4].life = 50;
    zoom_rate = 0.002;

    saucer_reset();

    EXPECT_EQ(saucer.x, 4400.0);
    EXPECT_EQ(saucer.y, 387.5);
    EXPECT_EQ(saucer.y + saucer.bottom * saucer.scale, kSaucerGroundLine);
    EXPECT_EQ(saucer.vx, 0.0);
    EXPECT_EQ(saucer.vy, 0.0);
    EXPECT_EQ(saucer.scale, 1.5);
    EXPECT_EQ(saucer.bottom, 15.0);
    EXPECT_NE(saucer.landed, 0);
    EXPECT_EQ(saucer.gear, 75);
    EXPECT_EQ(saucer.damage, 0);
    EXPECT_NE(saucer.cheated, 0) << "a debug key marks the game, not one saucer";
    EXPECT_EQ(saucer.aboard, 0);
    EXPECT_EQ(saucer.exit_phase, 0);
    EXPECT_EQ(saucer.engine_pitch, 1.0f);
    EXPECT_EQ(shots[4].life, 0);
    EXPECT_EQ(zoom_rate, -0.00025);
    EXPECT_EQ(saucer_engine_voice, kNoVoice);
}

TEST_F(Flight, StandingStillOnTheGroundStaysPut)
{
    tick(50);
    EXPECT_EQ(saucer.x, 4400.0);
    EXPECT_EQ(saucer.y, 387.5);
    EXPECT_NE(saucer.landed, 0);
    EXPECT_EQ(saucer.gear, 75);
    EXPECT_EQ(saucer.sink, 0.0);
}

// What one tick of held controls does to a saucer at rest, by its state.
TEST_F(Flight, ControlsDependOnLandedAndDamage)
{
    struct Case {
        const char* name;
        bool landed;
        int damage;
        int keys[3];
        double dvx, dvy, tilt;
        int shots_fired;
    };
    const Case cases[] = {
        {"left alone thrusts and tilts left", false, 0, {KEY_LEFT}, -0.06, 0, -0.8, 0},
        {"right alone thrusts and tilts right", false, 0, {KEY_RIGHT}, 0.06, 0, 0.8, 0},
        {"left and right together do nothing", false, 0, {KEY_LEFT, KEY_RIGHT}, 0, 0, 0, 0},
        {"up rises", false, 0, {KEY_UP}, 0, -0.06, 0, 0},
        {"down sinks", false, 0, {KEY_DOWN}, 0, 0.06, 0, 0},
        {"three guns fire together", false, 0, {KEY_X, KEY_Z, KEY_C}, 0, 0, 0, 3},
        {"landed: no sideways thrust and no guns", true, 0, {KEY_LEFT, KEY_Z}, 0, 0, 0, 0},
        {"landed: up lifts off", true, 0, {KEY_UP}, 0, -0.06, 0, 0},
        {"crippled: nothing answers, it falls", false, 1, {KEY_UP, KEY_LEFT, KEY_Z}, 0, 0.015, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        saucer.landed = c.landed ? kTrue : 0;
        saucer.damage = c.damage;
        if (!c.landed)
            fly_at(2000, 200);
        const double y0 = saucer.y;
        for (int k : c.keys)
            if (k)
                hold(k);
        tick();
        EXPECT_NEAR(saucer.vx, c.dvx, 1e-12);
        EXPECT_NEAR(saucer.vy, c.dvy, 1e-12);
        EXPECT_NEAR(saucer.tilt, c.tilt, 1e-12);
        EXPECT_NEAR(saucer.y, y0 + c.dvy - (c.damage ? 0.015 : 0), 1e-9);
        int live = 0;
        for (const Shot& s : shots)
            live += s.life > 0;
        EXPECT_EQ(live, c.shots_fired);
        if (c.landed && c.dvy < 0) {
            EXPECT_EQ(saucer.landed, 0);
        }
    }
}

TEST_F(Flight, BothSideKeysHeldLetTheTiltRelaxAndTheSpeedDecay)
{
    fly_at(2000, 200, 1.0);
    saucer.tilt = 2.0;
    hold(KEY_LEFT);
    hold(KEY_RIGHT);
    const double tilts[] = {1.2, 0.4, 0.0, 0.0};
    for (int t = 0; t < 4; ++t) {
        tick();
        EXPECT_EQ(thrust_x, 0);
        EXPECT_NEAR(saucer.tilt, tilts[t], 1e-12) << "tick " << t;
        EXPECT_NEAR(saucer.vx, 1.0 - 0.01 * (t + 1), 1e-12) << "tick " << t;
    }
    saucer.tilt = -2.0;
    tick();
    EXPECT_NEAR(saucer.tilt, -1.2, 1e-12);
}

TEST_F(Flight, SpeedAndTiltStopAtTheirLimits)
{
    fly_at(2000, 200, 3.48, -2.48);
    saucer.tilt = 29.5;
    hold(KEY_RIGHT);
    hold(KEY_UP);
    tick();
    EXPECT_EQ(saucer.vx, 3.5);
    EXPECT_EQ(saucer.vy, -2.5);
    EXPECT_EQ(saucer.tilt, 30.0);
}

TEST_F(Flight, ACrippledSaucerFallsWithoutASpeedLimitAndKeepsItsTilt)
{
    fly_at(2000, 100, 0, 2.49);
    saucer.damage = 1;
    saucer.tilt = 12;
    tick(10);
    EXPECT_NEAR(saucer.vy, 2.49 + 10 * 0.015, 1e-9);
    EXPECT_EQ(saucer.tilt, 12.0);
    // High up it keeps its horizontal speed; low over the ground (y 395 on) it drags.
    for (double y : {394.0, 396.0}) {
        fly_at(2000, y, 1.0, 0);
        tick();
        EXPECT_NEAR(saucer.vx, y < 395 ? 1.0 : 0.98, 1e-12) << y;
    }
}

TEST_F(Flight, WallsStopTheSaucerAtTheWorldEdges)
{
    struct Case {
        double x, vx, x_after, vx_after;
    };
    const Case cases[] = {
        {62, -3, 60, 0},
        {4418, 3, 4420, 0},
        {100, -3, 97, -2.99},   // far from the wall: only the drift
        {4300, 3, 4303, 2.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        fresh();
        fly_at(c.x, 200, c.vx);
        tick();
        EXPECT_NEAR(saucer.x, c.x_after, 1e-9);
        EXPECT_NEAR(saucer.vx, c.vx_after, 1e-12);
    }
}

TEST_F(Flight, TheCeilingStopsARisingSaucer)
{
    fly_at(2000, 23, 0, -2);
    hold(KEY_UP);
    tick();
    EXPECT_EQ(saucer.y, 22.5);
    EXPECT_EQ(saucer.vy, 0.0);
    tick();
    EXPECT_EQ(saucer.y, 22.5);
}

// Whether the gear moves out (+1) or in (-1) in one step, and the lowest point it gives.
TEST_F(Flight, GearExtendsOnlyWhenHighLevelAndSlow)
{
    struct Case {
        const char* name;
        double y, tilt, vx;
        int damage, gear, gear_after;
    };
    const Case cases[] = {
        {"hovering high", 300, 0, 0, 0, 0, 1},
        {"just above 24.75 from the ground", 385.2, 0, 0, 0, 0, 1},
        {"within 24.75 of the ground", 385.25, 0, 0, 0, 0, 0},
        {"already moving, it goes on lower", 395, 0, 0, 0, 10, 11},
        {"too high up", 284, 0, 0, 0, 10, 9},
        {"tilt 10 is still fine", 300, -10, 0, 0, 10, 11},
        {"tilted past 10", 300, 10.5, 0, 0, 10, 9},
        {"vx 2 is still fine", 300, 0, -2, 0, 10, 11},
        {"faster than 2", 300, 0, 2.1, 0, 10, 9},
        {"crippled", 300, 0, 0, 1, 10, 9},
        {"fully down stays down", 300, 0, 0, 0, 75, 75},
        {"retracted stays in", 300, 0, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fly_at(2000, c.y, c.vx);
        saucer.tilt = c.tilt;
        saucer.damage = c.damage;
        saucer.gear = c.gear;
        saucer_gear_step();
        EXPECT_EQ(saucer.gear, c.gear_after);
        const double g = c.gear_after / 75.0;
        EXPECT_NEAR(saucer.bottom, 7.5 * (g + 1) + 7.5 * g * std::fabs(c.tilt) / 30, 1e-12);
    }
}

TEST_F(Flight, TheLowestPointFollowsTheGearAndTilt)
{
    fly_at(2000, 300);
    saucer.gear = 74;
    saucer.tilt = 0;
    saucer_gear_step();
    EXPECT_EQ(saucer.bottom, 15.0);
    saucer.tilt = 30;
    saucer.vx = 3;   // stops the gear coming further, so it starts in
    saucer_gear_step();
    EXPECT_NEAR(saucer.bottom, 7.5 * (74 / 75.0 + 1) + 7.5 * 74 / 75.0, 1e-12);
}

TEST_F(Flight, AnExtendingGearRetractsWhenTheSaucerTiltsTooFar)
{
    fly_at(2000, 300);
    tick(20);
    EXPECT_EQ(saucer.gear, 20);
    hold(KEY_RIGHT);   // 0.8 of tilt per tick: past 10 after 13 ticks
    tick(13);
    EXPECT_GT(saucer.tilt, 10);
    EXPECT_LT(saucer.gear, 33);
    const int gear = saucer.gear;
    tick();
    EXPECT_EQ(saucer.gear, gear - 1);
}

// A hard impact without the gear: who is damaged and how it bounces.
TEST_F(Flight, HardImpactsCrashOnlyAtFullSpeed)
{
    struct Case {
        const char* name;
        int damage_before;
        double vx;
        int damage_after;
        bool shards;
        double vy_after;   // bounce, then one tick of drift
    };
    const double vy = 2.0;
    const Case cases[] = {
        {"intact at full speed: crashes", 0, 3.5, 1, true, -0.4 * vy + 0.015},
        {"intact and slower: bounces", 0, 3.0, 0, false, -0.75 * vy - 0.15 * 3.0 + 0.01},
        {"intact, full speed leftwards", 0, -3.5, 1, true, -0.4 * vy + 0.015},
        {"crippled: crash effects, weak bounce", 1, 1.0, 1, true, -0.4 * vy + 0.015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fly_at(2000, 398.0, c.vx, vy);   // the lowest point reaches 410 this tick
        saucer.damage = c.damage_before;
        tick();
        EXPECT_EQ(saucer.damage, c.damage_after);
        EXPECT_NEAR(saucer.vy, c.vy_after, 1e-12);
        EXPECT_EQ(saucer.y, kSaucerGroundLine - 7.5 * 1.5);
        EXPECT_EQ(count_kind(front_pool, shard_kind) > 0, c.shards);
        EXPECT_GT(count_kind(front_pool, spark_kind), 0);
        EXPECT_EQ(fake_voices_play_count(SFX_BOUNCE), 1);
        // A crippled saucer's wreck timer starts at 400 and has counted this tick.
        EXPECT_EQ(saucer.wreck_timer, c.damage_after ? 399 : 0);
        // The sky flashes for 10 ticks, one of them already gone by the end of the tick.
        const bool crashed = c.damage_before == 0 && c.damage_after == 1;
        EXPECT_EQ(fake_voices_play_count(SFX_SAUCEHIT), crashed ? 1 : 0);
        EXPECT_EQ(flash_timer, crashed ? 9 : 0);
    }
}

// An impact without the gear: sparks above 0.05 of vertical speed, a clod of dirt for every
// third of a unit, and above 0.25 a scorch mark and the bounce sound, lower the harder it hits.
TEST_F(Flight, ImpactEffectsAndTheBounceSoundGrowWithTheVerticalSpeed)
{
    struct Case {
        double vy;
        int sparks;      // aimed sparks, in the front pool
        int clods;       // 3 x vy, truncated
        int scorches;    // the crash of a crippled saucer (above 1.25) leaves a second one
        int bounces;
        int frequency;
    };
    const Case cases[] = {
        {0.04, 0, 0, 0, 0, 0},      // too soft for anything
        {0.2, 4, 0, 0, 0, 0},       // too soft for a sound
        {1.0, 4, 3, 1, 1, 1600},    // 2000 - 400 x 1.0
        {2.5, 4, 7, 2, 1, 1000},
        {3.0, 4, 9, 2, 1, 950},     // 800 would be too low: held at 950
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        fresh();
        fly_at(2000, 398.76 - c.vy, 0, c.vy);   // the lowest point reaches 410 this tick
        saucer.damage = 1;                      // no speed limit while crippled
        tick();
        ASSERT_EQ(fake_voices_play_count(SFX_BOUNCE), c.bounces);
        for (const FakePlay& p : fake_voices_plays()) {
            if (p.sample == SFX_BOUNCE) {
                EXPECT_EQ(p.frequency, c.frequency);
            }
        }
        // The crash adds cyan sparks of full blue; the aimed ones start pale yellow (blue 128).
        int aimed = 0;
        for (const Entity* e = front_pool.active_head; e; e = e->next)
            aimed += e->kind == &spark_kind && e->fval[2] < 200.0f;
        EXPECT_EQ(aimed, c.sparks);
        EXPECT_EQ(count_kind(mid_pool, dirt_kind), c.clods);
        EXPECT_EQ(count_kind(mid_pool, scorch_kind), c.scorches);
    }
}

TEST_F(Flight, ASlowTouchdownLandsAndTheSinkDecays)
{
    struct Case {
        double vy;
        int land_sounds;
    };
    for (const Case& c : {Case{0.8, 0}, Case{1.5, 1}}) {
        SCOPED_TRACE(c.vy);
        fresh();
        fly_at(4000, 387.5 - c.vy + 0.1, 0.2, c.vy);
        saucer.gear = 75;
        tick();
        EXPECT_NE(saucer.landed, 0);
        EXPECT_EQ(saucer.y, 387.5);
        EXPECT_EQ(saucer.vy, 0.0);
        EXPECT_NEAR(saucer.vx, 0.18, 1e-12);   // 0.01 on the gear and 0.01 of drift
        EXPECT_NEAR(saucer.sink, c.vy, 1e-12);
        EXPECT_EQ(fake_voices_play_count(SFX_LAND), c.land_sounds);
        for (int t = 1; t <= 4; ++t) {
            tick();
            EXPECT_NEAR(saucer.sink, c.vy - 0.15 * t, 1e-9) << "tick " << t;
        }
        tick(20);
        EXPECT_EQ(saucer.sink, 0.0);
        EXPECT_EQ(fake_voices_play_count(SFX_LAND), c.land_sounds);
    }
}

TEST_F(Flight, TouchingDownTooFastSkidsAndTilts)
{
    fly_at(4000, 387.5 - 0.5 + 0.1, 1.0, 0.5);
    saucer.gear = 75;
    double vx = 1.0;
    double tilt = 0;
    for (int t = 0; t < 4; ++t) {
        tick();
        ASSERT_EQ(saucer.gear, 75) << "tick " << t;
        EXPECT_NEAR(saucer.y + saucer.bottom * saucer.scale, kSaucerGroundLine, 1e-9);
        EXPECT_EQ(saucer.landed, 0);
        // The tilt relaxes by 0.8 in the control step, then the skid adds 3 x vx.
        tilt = std::max(0.0, tilt - 0.8) + 3 * vx;
        vx -= 0.02;
        EXPECT_NEAR(saucer.tilt, tilt, 1e-9) << "tick " << t;
        EXPECT_NEAR(saucer.vx, vx, 1e-9) << "tick " << t;
        EXPECT_EQ(saucer.vy, 0.0);
    }
    // Ticks 0 and 2 of the clock throw sparks; tick 0 also sounds the skid.
    EXPECT_EQ(fake_voices_play_count(SFX_SKID), 1);
    EXPECT_EQ(count_kind(front_pool, spark_kind), 4);
    EXPECT_EQ(fake_voices_play_count(SFX_LAND), 0);
}

TEST_F(Flight, ThrustWhileSkiddingOnlyLosesTheGroundFriction)
{
    fly_at(4000, 387.5 - 0.5 + 0.1, 1.0, 0.5);
    saucer.gear = 75;
    hold(KEY_RIGHT);
    tick();
    EXPECT_NEAR(saucer.vx, 1.0 + 0.06 - 0.01, 1e-12);
}

TEST_F(Flight, LiftingOffClearsLandedAndTheSink)
{
    saucer.sink = 0.5;
    saucer.ramp_hold = 40;
    hold(KEY_UP);
    tick();
    EXPECT_EQ(saucer.landed, 0);
    EXPECT_EQ(saucer.sink, 0.0);
    EXPECT_EQ(saucer.ramp_hold, 0);
    EXPECT_LT(saucer.y, 387.5);
    tick(30);
    EXPECT_LT(saucer.y, 387.5 - 20);
    EXPECT_EQ(saucer.gear, 75);   // low over the ground the gear stays down
}

// Hold D and type a capital letter.
TEST_F(Flight, DebugKeysNeedTheModifierAndACapital)
{
    struct Case {
        const char* name;
        bool modifier;
        int scancode;
        char typed;
        bool immune, cheated, all_accounted;
    };
    // With nobody remaining, the end checks later in the same tick start the departure,
    // which makes the saucer immune.
    const Case cases[] = {
        {"D + I: immune", true, KEY_I, 'I', true, true, false},
        {"D + R: everyone not lost is saved, and the saucer departs", true, KEY_R, 'R', true, true, true},
        {"I without D", false, KEY_I, 'I', false, false, false},
        {"D + lower-case i", true, KEY_I, 'i', false, false, false},
        {"D + another capital", true, KEY_Q, 'Q', false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        people_lost = 5;
        hold(KEY_D, c.modifier);
        scenario_type(c.scancode, c.typed);
        tick();
        EXPECT_EQ(saucer.immune != 0, c.immune);
        EXPECT_EQ(saucer.cheated != 0, c.cheated);
        EXPECT_EQ(people_remaining() == 0, c.all_accounted);
        EXPECT_EQ(saucer.exit_phase == 1, c.all_accounted);
        EXPECT_EQ(people_lost, 5);
    }
}

TEST_F(Flight, TheFirstHeldZoomKeyActsEveryTick)
{
    struct Case {
        const char* name;
        int keys[2];
        double zoom_after;   // after two ticks, from zoom 2
    };
    const Case cases[] = {
        {"page up widens", {KEY_PGUP}, 2.04},
        {"page down narrows", {KEY_PGDN}, 1.96},
        {"insert", {KEY_INSERT}, 7 * 0.286},
        {"delete", {KEY_DEL}, 3.5},
        {"home", {KEY_HOME}, 1},
        {"end", {KEY_END}, 7},
        {"backspace", {KEY_BACKSPACE}, 7 * 0.17},
        {"page up before end", {KEY_END, KEY_PGUP}, 2.04},
        {"insert before backspace", {KEY_BACKSPACE, KEY_INSERT}, 7 * 0.286},
        {"none", {0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        zoom = 2;
        zoom_apply();
        for (int k : c.keys)
            if (k)
                hold(k);
        tick(2);
        EXPECT_NEAR(zoom, c.zoom_after, 1e-9);
        EXPECT_NEAR(view_w, 640 * c.zoom_after, 1e-6);
    }
}

}  // namespace
