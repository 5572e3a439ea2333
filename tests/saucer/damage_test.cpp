// The saucer's hits, its crippled fall and wreck, the explosion and the next saucer, and the
// departure at the end of the game, played on the game screen tick by tick.
#include "effects/effects.h"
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

#include <gtest/gtest.h>

#include <cmath>

#include <allegro.h>

namespace {

// A fresh game on the game screen, with helpers for hitting the saucer and waiting for the next.
class Damage : public SaucerGame {
protected:
    // A hit square on the saucer's centre.
    static int hit() { return saucer_hit_by(saucer.x, saucer.y, 1); }

    // Ticks until the saucer has been replaced by a fresh one, at most limit; -1 when it was not.
    static int ticks_until_next_saucer(int limit)
    {
        const int t = scenario_tick_until([] { return saucer.damage == 0; }, limit);
        return saucer.damage == 0 ? t : -1;
    }
};

TEST_F(Damage, AHitNeedsTheCirclesToMeetAndASaucerThatIsNotImmune)
{
    struct Case {
        const char* name;
        double px, py, pr;
        int immune;
        int result;
    };
    const Case cases[] = {
        {"square on", 2000, 200, 1, 0, -1},
        {"circles just touching", 2025, 200, 5, 0, -1},
        {"just apart", 2025.1, 200, 5, 0, 0},
        {"above, out of reach", 2000, 170, 9, 0, 0},
        {"immune", 2000, 200, 1, kTrue, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fly_level(2000, 200);
        saucer.immune = c.immune;
        EXPECT_EQ(saucer_hit_by(c.px, c.py, c.pr), c.result);
        EXPECT_EQ(saucer.damage, c.result ? 1 : 0);
        EXPECT_EQ(flash_timer, c.result ? 10 : 0);
    }
}

// Each hit: its sample, the shards thrown at the point of impact, and what it leaves.
TEST_F(Damage, EachHitBreaksOffItsOwnPieces)
{
    struct Case {
        int damage_before;
        Sample sample;
        int shard_colour_entry;
        int shards, two_tone;
    };
    const Case cases[] = {
        {0, SFX_SAUCEHIT, kPaletteSaucerHull, 7, 9},
        {1, SFX_HIT2, 30, 10, 5},   // entry 30 (128, 0, 128): the dome goes
        {2, SFX_HIT2, 0, 0, 0},     // the third hit: no shards, the explosion follows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage_before);
        fresh();
        fly_level(2000, 200);
        saucer.damage = c.damage_before;
        ASSERT_EQ(hit(), -1);
        EXPECT_EQ(saucer.damage, c.damage_before + 1);
        EXPECT_EQ(fake_voices_play_count(c.sample), 1);
        EXPECT_EQ(count_shards(palette[c.shard_colour_entry]), c.shards);
        EXPECT_EQ(count_kind(front_pool, shard_two_tone_kind), c.two_tone);
        EXPECT_GT(count_kind(front_pool, ring_kind), 0);   // the hit flash
        EXPECT_LE(std::abs(saucer.tilt), 5.0);
        const bool dying = c.damage_before == 2;
        EXPECT_EQ(saucer.immune != 0, dying);
        EXPECT_EQ(saucer.death_timer, dying ? 20 : 0);
    }
}

TEST_F(Damage, AHitOnALandedSaucerKnocksItsGearInAndItBouncesOffTheGround)
{
    saucer.ramp = 50;
    saucer.ramp_hold = 60;
    saucer.sink = 0.3;
    ASSERT_EQ(hit(), -1);
    EXPECT_EQ(saucer.gear, 0);
    EXPECT_EQ(saucer.ramp, 0);
    EXPECT_EQ(saucer.ramp_hold, 0);
    EXPECT_EQ(saucer.sink, 0.0);
    EXPECT_EQ(saucer.landed, 0);
    EXPECT_EQ(saucer.vy, 1.2);

    // Without its gear its lowest point is 7.5 x 1.5 below the centre instead of 22.5, so it
    // hangs 11.25 units above the ground and drops onto it nine ticks later, still faster
    // than a hard impact.
    const int t = scenario_tick_until([] { return fake_voices_play_count(SFX_BOUNCE) > 0; }, 20);
    ASSERT_EQ(fake_voices_play_count(SFX_BOUNCE), 1);
    EXPECT_EQ(t, 9);   // 1.2 per tick, plus 0.015 more each tick: 10.02 after 8, 11.34 after 9
    EXPECT_LT(saucer.vy, 0);
    EXPECT_GT(count_kind(mid_pool, dirt_kind), 0);
    EXPECT_EQ(saucer.wreck_timer, 399);
    EXPECT_EQ(saucer.damage, 1);
}

TEST_F(Damage, ACrippledSaucerIsReplaced400TicksAfterItsFirstGroundContact)
{
    fly_level(2000, 300);
    ASSERT_EQ(hit(), -1);
    scenario_tick_until([] { return saucer.wreck_timer != 0; }, 200);
    ASSERT_EQ(saucer.wreck_timer, 399);
    const double bounce_speed = saucer.vy - 0.015;
    EXPECT_LT(bounce_speed, 0);

    // A second hit on the wreck starts no new timer.
    scenario_tick(50);
    ASSERT_EQ(saucer_hit_by(saucer.x, saucer.y, 1), -1);
    EXPECT_EQ(saucer.damage, 2);
    EXPECT_EQ(saucer.wreck_timer, 349);

    scenario_tick(348);
    EXPECT_EQ(saucer.damage, 2);
    scenario_tick();
    EXPECT_EQ(saucer.damage, 0);
    EXPECT_EQ(saucer.x, 4400.0);
}

TEST_F(Damage, PassengersOfACrippledWreckAreLostWhenItsTimerReaches200)
{
    people_alive = 10;
    saucer.aboard = 3;
    saucer.damage = 1;
    saucer.gear = 0;
    saucer.landed = 0;
    saucer.wreck_timer = 203;
    scenario_tick(2);
    EXPECT_EQ(saucer.aboard, 3);
    scenario_tick();
    EXPECT_EQ(saucer.aboard, 0);
    EXPECT_EQ(people_lost, 3);
    EXPECT_EQ(people_alive, 7);
}

TEST_F(Damage, TheThirdHitExplodesTwentyTicksLaterAndTheNextSaucerFollows)
{
    fly_level(2000, 200);
    saucer.damage = 2;
    saucer.aboard = 2;
    people_alive = 5;
    ASSERT_EQ(hit(), -1);
    EXPECT_EQ(saucer_out_of_play(), 1);
    EXPECT_EQ(saucer_hit_by(saucer.x, saucer.y, 1), 0);   // immune from now on

    scenario_tick(9);
    EXPECT_EQ(saucer.damage, 3);
    EXPECT_EQ(saucer.aboard, 2);
    scenario_tick();   // the first burst, 10 ticks before the end
    EXPECT_EQ(saucer.damage, 4);
    EXPECT_EQ(people_lost, 2);
    EXPECT_EQ(people_alive, 3);
    const double x = saucer.x;
    const double y = saucer.y;

    scenario_tick(9);
    EXPECT_EQ(fake_voices_play_count(SFX_ASPLODE), 0);
    scenario_tick();
    ASSERT_EQ(fake_voices_play_count(SFX_ASPLODE), 1);
    for (const FakePlay& p : fake_voices_plays()) {
        if (p.sample == SFX_ASPLODE) {
            EXPECT_EQ(fake_voice(p.voice).priority, 192);
        }
    }
    EXPECT_EQ(saucer.x, x);   // destroyed: it no longer moves
    EXPECT_EQ(saucer.y, y);

    EXPECT_EQ(ticks_until_next_saucer(300), 199);
}

// The explosion leaves at most 200 ticks of wreck, whatever timer ran before it.
TEST_F(Damage, AfterTheExplosionTheNextSaucerComesWithin200Ticks)
{
    struct Case {
        int wreck_timer_at_hit;
        int ticks_after_explosion;
    };
    for (const Case& c : {Case{0, 199}, Case{350, 199}, Case{100, 80}}) {
        SCOPED_TRACE(c.wreck_timer_at_hit);
        fresh();
        fly_level(2000, 200);
        saucer.damage = 2;
        saucer.wreck_timer = c.wreck_timer_at_hit;
        ASSERT_EQ(hit(), -1);
        scenario_tick(20);
        ASSERT_EQ(fake_voices_play_count(SFX_ASPLODE), 1);
        EXPECT_EQ(ticks_until_next_saucer(400), c.ticks_after_explosion);
    }
}

// ENTER or KEY_TILDE (any joystick button) brings the next saucer at once, but only once the
// wreck timer runs.
TEST_F(Damage, EnterCutsTheWreckTimerShort)
{
    struct Case {
        const char* name;
        int scancode, character;
        int wreck_timer;
        bool replaced;
    };
    const Case cases[] = {
        {"enter", KEY_ENTER, 13, 150, true},
        {"joystick button", KEY_TILDE, '`', 150, true},
        {"another key", KEY_SPACE, ' ', 150, false},
        {"enter before the timer runs", KEY_ENTER, 13, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        fly_level(2000, 200);
        saucer.damage = 1;
        saucer.wreck_timer = c.wreck_timer;
        scenario_tick(3);
        scenario_type(c.scancode, c.character);
        scenario_tick();
        EXPECT_EQ(saucer.damage == 0, c.replaced);
    }
}

TEST_F(Damage, ACrippledSaucerTrailsSmokeMoreOftenWithTwoHits)
{
    struct Case {
        int damage;
        int puffs;   // in ticks 0 to 33 of the clock
    };
    for (const Case& c : {Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.damage);
        fresh();
        fly_level(2000, 50);
        saucer.damage = c.damage;
        scenario_tick(34);
        EXPECT_EQ(count_kind(front_pool, smoke_kind), c.puffs);
        EXPECT_EQ(saucer.wreck_timer, 0);
    }
}

TEST_F(Damage, OutOfPlayWhenDestroyedOrImmune)
{
    struct Case {
        int damage, immune, expected;
    };
    const Case cases[] = {{0, 0, 0}, {2, 0, 0}, {4, 0, 1}, {0, kTrue, 1}, {3, kTrue, 1}};
    for (const Case& c : cases) {
        saucer.damage = c.damage;
        saucer.immune = c.immune;
        EXPECT_EQ(saucer_out_of_play(), c.expected) << c.damage << " " << c.immune;
    }
}

TEST_F(Damage, RandomPointsFollowThePenHeadings)
{
    struct Case {
        double heading, distance, dx, dy;
    };
    const Case cases[] = {{0, 10, 0, -10}, {90, 10, 10, 0}, {180, 4, 0, 4}, {-90, 3, -3, 0}};
    fly_level(1000, 200);
    for (const Case& c : cases) {
        double px = 0;
        double py = 0;
        saucer_random_point(c.heading, c.distance, &px, &py);
        EXPECT_NEAR(px, 1000 + c.dx, 1e-6) << c.heading;
        EXPECT_NEAR(py, 200 + c.dy, 1e-6) << c.heading;
    }
}

TEST_F(Damage, ADamagedSaucerDoesNotDepart)
{
    for (int damage = 1; damage <= 4; ++damage) {
        fresh();
        saucer.damage = damage;
        saucer_begin_exit();
        EXPECT_EQ(saucer.exit_phase, 0) << damage;
        EXPECT_EQ(saucer.immune, 0) << damage;
        EXPECT_NE(saucer.landed, 0) << damage;
    }
}

// It first swings towards the middle of the world while it grows to scale 8, then shoots
// off towards its own end while it shrinks, and "finish" sounds once as it vanishes.
TEST_F(Damage, TheDepartureSwingsToTheMiddleThenLeavesForItsOwnEnd)
{
    struct Case {
        double x;
        double exit_dir;
    };
    for (const Case& c : {Case{3000, 0.06}, Case{1000, -0.06}}) {
        SCOPED_TRACE(c.x);
        fresh();
        saucer.x = c.x;
        saucer_begin_exit();
        EXPECT_EQ(saucer.exit_dir, c.exit_dir);
        EXPECT_EQ(saucer.exit_phase, 1);
        EXPECT_NE(saucer.immune, 0);
        EXPECT_EQ(saucer.landed, 0);
        scenario_hold_buttons(BUTTON_LEFT | BUTTON_UP | BUTTON_FIRE_LEFT);   // ignored

        scenario_tick();
        EXPECT_NEAR(saucer.vx, -2.25 * c.exit_dir, 1e-12);
        scenario_tick_until([] { return saucer.exit_phase != 1; }, 1000);
        ASSERT_EQ(saucer.exit_phase, 2);
        EXPECT_EQ(saucer.scale, 8.0);
        EXPECT_LT(saucer.vx * c.exit_dir, 0);   // still heading for the middle
        scenario_tick_until([] { return saucer.exit_phase != 2; }, 1000);
        ASSERT_EQ(saucer.exit_phase, 3);
        EXPECT_LT(saucer.scale, 0.5);
        EXPECT_GT(saucer.vx * c.exit_dir, 0);   // leaving for its own end
        EXPECT_EQ(fake_voices_play_count(SFX_FINISH), 1);
        EXPECT_EQ(saucer_engine_voice, kNoVoice);
        scenario_tick(100);
        EXPECT_EQ(fake_voices_play_count(SFX_FINISH), 1);
        EXPECT_EQ(saucer_engine_voice, kNoVoice);
        for (const Shot& s : shots)
            EXPECT_EQ(s.life, 0);
        scenario_release_all();
    }
}

}  // namespace
