// The jets: waking, entering from either side, flying and attacking, gun bursts and missiles,
// the afterburner, hits on the two circles, the fall, the wait and the next pass, and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "ground_fixture.h"
#include "saucer/saucer.h"
#include "saucer/saucer_fixture.h"
#include "saucer/shots.h"
#include "shell/settings.h"
#include "shell/shell.h"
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

// The game screen with the saucer held wherever a test puts it.
class JetGame : public SaucerGame {
protected:
    static void hold_saucer(double x, double y)
    {
        fly_level(x, y);
        saucer.vx = 0.0;
        saucer.vy = 0.0;
    }

    // A whole jet in level flight at (x, y) heading dir, weapons ready.
    static Jet& flying(int i, double x, double y, int dir)
    {
        Jet& jet = jets[i];
        jet = Jet{};
        jet.active = -1;
        jet.x = x;
        jet.y = y;
        jet.dir = dir;
        jet.speed = 3.0;
        jet.burst = jet_burst;
        return jet;
    }

    // Ticks of jet_update with the saucer held at (x, y); the ticks at which it fired a round
    // and launched a missile.
    static void run(Jet& jet, double sx, double sy, int n, std::vector<int>* rounds, std::vector<int>* launches)
    {
        for (int t = 0; t < n; ++t) {
            hold_saucer(sx, sy);
            const int r = fake_voices_play_count(SFX_DRONEGUN);
            const int m = fake_voices_play_count(SFX_SAMSHOT);
            jet_update(jet);
            game_clock += 1;
            if (rounds && fake_voices_play_count(SFX_DRONEGUN) > r)
                rounds->push_back(t);
            if (launches && fake_voices_play_count(SFX_SAMSHOT) > m)
                launches->push_back(t);
        }
    }
};

TEST_F(JetGame, TakesItsRowOfTheDifficultyTable)
{
    struct Case {
        int difficulty;
        int wakes[kJetCount];
        int missile_level, missiles, reload, burst, interval, pause, respawn;
    };
    const Case cases[] = {
        {DIFFICULTY_EASY, {-1, 5, -1}, -1, 2, 200, 2, 100, 200, 3000},
        {DIFFICULTY_NORMAL, {-1, 5, 7}, 6, 2, 200, 3, 25, 125, 2000},
        {DIFFICULTY_HARD, {6, 2, 3}, 4, 4, 200, 4, 20, 125, 1500},
        {DIFFICULTY_IMPOSSIBLE, {4, 2, 3}, 4, 4, 50, 4, 20, 125, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        settings[SET_DIFFICULTY].value = c.difficulty;
        game_reset();
        for (int i = 0; i < kJetCount; ++i)
            EXPECT_EQ(jet_wake_level(i), c.wakes[i]) << i;
        EXPECT_EQ(jets_missile_level, c.missile_level);
        EXPECT_EQ(jet_missiles, c.missiles);
        EXPECT_EQ(jet_missile_reload, c.reload);
        EXPECT_EQ(jet_burst, c.burst);
        EXPECT_EQ(jet_gun_interval, c.interval);
        EXPECT_EQ(jet_gun_pause, c.pause);
        EXPECT_EQ(jet_respawn_delay, c.respawn);
        EXPECT_FALSE(jets_missiles_enabled);
        for (const Jet& jet : jets)
            EXPECT_FALSE(jet.active);
    }
}

// Hard: jet 1 wakes at 2, jet 2 at 3, missiles from 4, jet 0 at 6.
TEST_F(JetGame, WakeLevelsThroughTheAlert)
{
    settings[SET_DIFFICULTY].value = DIFFICULTY_HARD;
    game_reset();
    struct Step {
        int level;
        bool active[kJetCount];
        int missiles[kJetCount];
        bool enabled;
    };
    const Step steps[] = {
        {1, {false, false, false}, {0, 0, 0}, false},
        {2, {false, true, false}, {0, 0, 0}, false},
        {3, {false, true, true}, {0, 0, 0}, false},
        {4, {false, true, true}, {0, 0, 0}, true},
        {5, {false, true, true}, {0, 0, 0}, true},
        {6, {true, true, true}, {4, 0, 0}, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.level);
        alert_cooldown = 0;
        alert_raise();
        ASSERT_EQ(alert_level, s.level);
        for (int i = 0; i < kJetCount; ++i) {
            EXPECT_EQ(jets[i].active != 0, s.active[i]) << i;
            EXPECT_EQ(jets[i].missiles, s.missiles[i]) << i;
        }
        EXPECT_EQ(jets_missiles_enabled != 0, s.enabled);
    }
    // The next pass of an early jet is armed.
    jets_restart();
    EXPECT_EQ(jets[1].missiles, 4);
    EXPECT_EQ(jets[2].missiles, 4);
}

TEST_F(JetGame, EntersFromASideBeyondTheWorld)
{
    struct Case {
        const char* name;
        int dir_before;
        double saucer_x;
        int dir;
        double x_lo, x_hi;
    };
    const Case cases[] = {
        {"first pass, saucer right of the middle", 0, 2240.5, 1, -1600, -1280},
        {"first pass, saucer at the middle", 0, 2240, -1, 5760, 6080},
        {"left the world to the left", -1, 4400, 1, -1600, -1280},
        {"left the world to the right", 1, 100, -1, 5760, 6080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed : {1u, 7u, 99u}) {
            Jet& jet = jets[0];
            jet = Jet{};
            jet.dir = c.dir_before;
            jet.respawn_wait = 33;
            jet.dying = 5;
            jet.escaping = -1;
            jet.vy = 1.0;
            jet.speed = 6.0;
            jet.gun_cooldown = 9;
            saucer.x = c.saucer_x;
            rng_seed = seed;
            jet_enter(jet);
            EXPECT_EQ(jet.dir, c.dir);
            EXPECT_GE(jet.x, c.x_lo);
            EXPECT_LE(jet.x, c.x_hi);
            EXPECT_LE(jet.y, 0.0);
            EXPECT_GT(jet.y, -120.0);
            EXPECT_EQ(jet.speed, 3.0);
            EXPECT_EQ(jet.vy, 0.0);
            EXPECT_TRUE(jet.active);
            EXPECT_FALSE(jet.escaping);
            EXPECT_EQ(jet.gun_cooldown, 0);
            EXPECT_EQ(jet.burst, jet_burst);
            EXPECT_EQ(jet.dying, 0);
            EXPECT_EQ(jet.respawn_wait, 33);
        }
    }
}

TEST_F(JetGame, EntryLoadsMissilesOnlyOnceEnabledAndKeepsUnfiredOnes)
{
    struct Case {
        int enabled, carried, want;
    };
    for (const Case& c : {Case{0, 3, 0}, Case{-1, 0, 2}, Case{-1, 1, 1}}) {
        jets_missiles_enabled = c.enabled;
        jets[0].missiles = c.carried;
        jet_enter(jets[0]);
        EXPECT_EQ(jets[0].missiles, c.want) << c.enabled << " " << c.carried;
    }
}

// One tick from a given state: the vertical steering.
TEST_F(JetGame, ClimbsDivesSinksAndPullsOut)
{
    struct Case {
        const char* name;
        double y, vy, saucer_x, saucer_y;
        double want_vy;
    };
    const Case cases[] = {
        {"far: sinks into the band", 100, 0, 4000, 300, 0.005},
        {"far: 0.2 per tick is kept", 100, 0.2, 4000, 300, 0.2},
        {"far: at 120 no more sinking", 120, 0.1, 4000, 300, 0.1},
        {"far: eased above the ground", 361, 0.2, 4000, 300, (0.2 - 0.005) * 0.975},
        {"far: at 360 not yet eased", 360, 0.2, 4000, 300, 0.2},
        {"near: dives to the saucer below", 200, 0, 2000, 250, 0.02},
        {"near: no diving below 300", 310, 0, 2000, 350, 0},
        {"near: at 300 no more diving", 300, 0, 2000, 350, 0},
        {"near: dives just above 300", 299, 0, 2000, 350, 0.02},
        {"near: level within 10", 260, 0.5, 2000, 250, 0.5 * 0.97},
        {"near: climbs to the saucer above", 260.5, 0, 2000, 250, -0.02},
        {"near: dive limited to 2", 200, 1.99, 2000, 250, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        Jet& jet = flying(0, 1500, c.y, -1);
        jet.vy = c.vy;
        jet.gun_cooldown = 100;   // no firing in the way
        hold_saucer(c.saucer_x, c.saucer_y);
        saucer.y = c.saucer_y;
        jet_update(jet);
        EXPECT_NEAR(jet.vy, c.want_vy, 1e-12);
        EXPECT_NEAR(jet.y, c.y + c.want_vy, 1e-9);
        EXPECT_EQ(jet.x, 1497);
    }
}

// A falling jet is eased above the ground like a flying one, after its gravity.
TEST_F(JetGame, AFallingJetPullsOutAboveTheGroundToo)
{
    struct Case {
        double y, vy, want_vy;
    };
    for (const Case& c : {Case{370, 1, (1.015 - 0.005) * 0.975}, Case{361, 0.5, (0.515 - 0.005) * 0.975},
                          Case{360, 1, 1.015}, Case{370, -0.5, -0.485}}) {
        SCOPED_TRACE(c.y);
        fresh();
        Jet& jet = flying(0, 1500, c.y, 1);
        jet.dying = 100;
        jet.vy = c.vy;
        game_clock = 1;   // no smoke in the way
        hold_saucer(2000, 250);
        jet_update(jet);
        EXPECT_NEAR(jet.vy, c.want_vy, 1e-12);
    }
}

// Every active jet offers its position to the auto-zoom after its tick.
TEST_F(JetGame, EveryActiveJetFeedsTheAutoZoom)
{
    settings[SET_AUTOZOOM].value = 1;
    hold_saucer(2000, 250);
    jets_reset();
    Jet& near = flying(0, 2300, 100, 1);
    Jet& far = flying(2, 1200, 100, -1);
    view_focus_reset();
    jets_update();
    EXPECT_EQ(focus_x, far.x) << "the farther of the two within reach";
    EXPECT_EQ(focus_dist, std::fabs(2000 - far.x));

    far.active = 0;
    view_focus_reset();
    jets_update();
    EXPECT_EQ(focus_x, near.x);
}

TEST_F(JetGame, PitchFollowsTheFlightPath)
{
    struct Case {
        double speed, vy, pitch;
    };
    for (const Case& c : {Case{3, 0, 0}, Case{3, -2, 9.462}, Case{3, 2, -9.462}, Case{6, -2, 4.764}}) {
        Jet& jet = flying(0, -1000, 100, 1);   // far: no steering
        jet.speed = c.speed;
        jet.vy = c.vy;
        hold_saucer(4000, 300);
        jets_missiles_enabled = 0;
        jet.y = 200;   // below 120, above 360: vy is left alone
        jet_update(jet);
        EXPECT_NEAR(jet.pitch, c.pitch, 0.001) << c.speed << " " << c.vy;
        double x, y, angle;
        int left = 0;
        ASSERT_NE(jet_radar(0, &x, &y, &angle, &left), 0);
        EXPECT_EQ(angle, jet.pitch);
        EXPECT_EQ(left, 0);
    }
}

// A burst is jet_burst rounds with jet_gun_interval ticks of cooldown between them, then
// jet_gun_pause; the cooldown runs out on the tick before the next round.
TEST_F(JetGame, GunBurstRhythm)
{
    struct Case {
        int burst, interval, pause;
        std::vector<int> rounds;
    };
    const Case cases[] = {
        {3, 25, 125, {0, 26, 52, 178, 204, 230}},
        {4, 20, 125, {0, 21, 42, 63, 189, 210}},
        {2, 100, 200, {0, 101, 302}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burst);
        fresh();
        jets_set_burst(c.burst);
        jets_set_gun_interval(c.interval);
        jets_set_gun_pause(c.pause);
        // Flying away from the saucer, from 200 off to 920 off.
        Jet& jet = flying(0, 1000, 250, -1);
        centre_x = 1000;
        std::vector<int> rounds;
        std::vector<int> launches;
        run(jet, 1200, 250, 340, &rounds, &launches);
        EXPECT_EQ(std::vector<int>(rounds.begin(), rounds.begin() + std::min(rounds.size(), c.rounds.size())),
                  c.rounds);
        EXPECT_TRUE(launches.empty());
    }
}

// Beyond 240 a launch comes first; it pauses the weapons for the reload (the gun pause after
// the last missile) and the gun waits for that pause.
// A pitched jet fires along its flight path with the pitch counted twice: its weapons point
// further up (or down) than its nose. The bullet leaves the muzzle 50 ahead along the axis
// at speed 5; the missile leaves 5 below the centre at the jet's speed, rising with half of
// the jet's climb plus half a unit.
TEST_F(JetGame, WeaponsFireAlongThePitchCountedTwice)
{
    struct Case {
        int dir;
        double pitch;
    };
    for (const Case& c : {Case{1, 10}, Case{-1, 10}, Case{1, -7.5}, Case{-1, -7.5}}) {
        SCOPED_TRACE("dir " + std::to_string(c.dir) + ", pitch " + std::to_string(c.pitch));
        const double heading = c.dir * 90 - 2 * c.dir * c.pitch;
        const double h = heading * M_PI / 180;

        // The gun: the saucer 200 ahead, level with the jet.
        fresh();
        pools_reset();
        Jet& gunner = flying(0, 1500, 250, c.dir);
        gunner.pitch = c.pitch;
        hold_saucer(1500 + c.dir * 200, 250);
        jet_update(gunner);
        const Entity* bullet = first_of(front_pool, bullet_kind);
        ASSERT_NE(bullet, nullptr);
        EXPECT_NEAR(bullet->vx, 5 * std::sin(h), 1e-6);
        EXPECT_NEAR(bullet->vy, -5 * std::cos(h), 1e-6);
        const double p = c.pitch * M_PI / 180;
        EXPECT_NEAR(bullet->x, 1500 + c.dir * 50 * std::cos(p), 1e-3);
        EXPECT_NEAR(bullet->y, 250 - 50 * std::sin(p), 1e-3);

        // The missile: the saucer 600 ahead.
        fresh();
        pools_reset();
        jets_missiles_enabled = -1;
        Jet& launcher = flying(0, 1500, 250, c.dir);
        launcher.pitch = c.pitch;
        launcher.missiles = 2;
        hold_saucer(1500 + c.dir * 600, 250);
        jet_update(launcher);
        const Entity* missile = first_of(front_pool, jet_missile_kind);
        ASSERT_NE(missile, nullptr);
        EXPECT_NEAR(missile->angle, heading, 1e-12);
        EXPECT_NEAR(missile->vx, 3 * std::sin(h), 1e-6);
        EXPECT_NEAR(missile->vy, -3 * std::cos(h) + 0.5, 1e-6);
    }
}

TEST_F(JetGame, MissilesOnlyBeyond240)
{
    struct Case {
        const char* name;
        double dx;
        int missiles;
        int launched, fired;
        int missiles_after, cooldown;
    };
    const Case cases[] = {
        {"exactly 240: the gun", 240, 2, 0, 1, 2, 25},
        {"240.5: a missile, more left", 240.5, 2, 1, 0, 1, 200},
        {"240.5: the last missile", 240.5, 1, 1, 0, 0, 125},
        {"240.5 without missiles: the gun", 240.5, 0, 0, 1, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        centre_x = 1000;
        Jet& jet = flying(0, 1000, 250, -1);
        jet.missiles = c.missiles;
        run(jet, 1000 + c.dx, 250, 1, nullptr, nullptr);
        EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), c.launched);
        EXPECT_EQ(fake_voices_play_count(SFX_DRONEGUN), c.fired);
        EXPECT_EQ(jet.missiles, c.missiles_after);
        EXPECT_EQ(jet.gun_cooldown, c.cooldown);
    }

    // Two missiles 201 ticks apart, then after the pause the gun.
    fresh();
    centre_x = 1000;
    Jet& jet = flying(0, 2000, 250, -1);
    jet.missiles = 2;
    std::vector<int> rounds;
    std::vector<int> launches;
    for (int t = 0; t < 360; ++t) {
        hold_saucer(jet.x - 500, 250);   // always 500 ahead
        const int r = fake_voices_play_count(SFX_DRONEGUN);
        const int m = fake_voices_play_count(SFX_SAMSHOT);
        jet_update(jet);
        if (fake_voices_play_count(SFX_DRONEGUN) > r)
            rounds.push_back(t);
        if (fake_voices_play_count(SFX_SAMSHOT) > m)
            launches.push_back(t);
    }
    EXPECT_EQ(launches, (std::vector<int>{0, 201}));
    ASSERT_FALSE(rounds.empty());
    EXPECT_EQ(rounds[0], 327);
}

TEST_F(JetGame, HoldsFireWhileTheSaucerIsOutOfPlay)
{
    centre_x = 1000;
    Jet& jet = flying(0, 1000, 200, -1);
    jet.missiles = 2;
    saucer.immune = kTrue;
    for (int t = 0; t < 300; ++t) {
        saucer.x = 1300;
        saucer.y = 250;
        jet_update(jet);
    }
    EXPECT_EQ(fake_voices_play_count(SFX_DRONEGUN), 0);
    EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), 0);
    EXPECT_EQ(jet.missiles, 2);
    // It still steered towards the saucer's height.
    EXPECT_GT(jet.y, 230);
}

TEST_F(JetGame, AfterburnerWithin80)
{
    struct Case {
        double dx;
        int escaping;
    };
    for (const Case& c : {Case{80, 0}, Case{79.5, -1}, Case{-79.5, -1}, Case{-80, 0}}) {
        SCOPED_TRACE(c.dx);
        fresh();
        centre_x = 1000;
        Jet& jet = flying(0, 1000, 250, 1);
        jet.gun_cooldown = 50;
        run(jet, 1000 + c.dx, 250, 1, nullptr, nullptr);
        EXPECT_EQ(jet.escaping, c.escaping);
        EXPECT_EQ(fake_voices_play_count(SFX_BURN), c.escaping ? 1 : 0);
    }
}

// A whole pass: in from the left, over the saucer with the afterburner, up to speed 6 and out
// at 6720, then back in from the right.
TEST_F(JetGame, PassesOverTheSaucerLeavesAndComesBack)
{
    Jet& jet = jets[0];
    saucer.x = 3000;
    jet_enter(jet);
    ASSERT_EQ(jet.dir, 1);
    centre_x = 3000;
    int ticks = 0;
    double top_speed = 0;
    while (jet.dir == 1 && ticks < 5000) {
        hold_saucer(3000, 250);
        scenario_tick();
        top_speed = std::fmax(top_speed, jet.speed);
        ++ticks;
    }
    ASSERT_EQ(jet.dir, -1);
    EXPECT_EQ(fake_voices_play_count(SFX_BURN), 1);
    EXPECT_EQ(top_speed, 6.0);
    EXPECT_GE(jet.x, 5760 - 3);
    EXPECT_LE(jet.x, 6080);
    EXPECT_EQ(jet.speed, 3.0);
    EXPECT_FALSE(jet.escaping);
}

// Two circles of radius 20 centred 20 to either side of the centre along the jet's axis.
TEST_F(JetGame, HitOnEitherOfTwoCirclesAlongTheAxis)
{
    struct Case {
        const char* name;
        double pitch;
        int dir;
        double px, py;
        int hit;
    };
    const double c30 = std::cos(30 * M_PI / 180);
    const double s30 = std::sin(30 * M_PI / 180);
    const Case cases[] = {
        {"centre", 0, 1, 1000, 200, -1},
        {"tail circle's far edge", 0, 1, 960, 200, -1},
        {"beyond the tail", 0, 1, 959.9, 200, 0},
        {"nose circle's far edge", 0, 1, 1040, 200, -1},
        {"beyond the nose", 0, 1, 1040.1, 200, 0},
        {"above the middle, between the circles", 0, 1, 1000, 182, 0},
        {"above the tail circle", 0, 1, 980, 180, -1},
        {"climbing: along the raised axis", 30, 1, 1000 + 39.9 * c30, 200 - 39.9 * s30, -1},
        {"climbing: where a level nose would be", 30, 1, 1040, 200, 0},
        {"flying left, climbing", 30, -1, 1000 - 39.9 * c30, 200 - 39.9 * s30, -1},
        {"flying left, climbing: the other slope", 30, -1, 1000 - 39.9 * c30, 200 + 39.9 * s30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        Jet& jet = flying(1, 1000, 200, c.dir);
        jet.pitch = c.pitch;
        EXPECT_EQ(jet_hit(c.px, c.py, 0), c.hit);
        EXPECT_EQ(jet.dying, c.hit ? 150 : 0);
        EXPECT_EQ(count_shards(palette[55]), c.hit ? 5 : 0);
    }

    // Inactive jets are never hit; the first active one in order takes the hit.
    fresh();
    Jet& a = flying(0, 1000, 200, 1);
    Jet& b = flying(2, 1000, 200, 1);
    a.active = 0;
    EXPECT_EQ(jet_hit(1000, 200, 0), -1);
    EXPECT_EQ(a.dying, 0);
    EXPECT_EQ(b.dying, 150);
}

// The pen walks from the jet's centre to the tail circle and on from there to the nose
// circle, rounding at each stop: the nose circle is found from the tail circle, not from the
// centre (the two differ by a thousandth at most pitches), and its shards fly from it.
TEST_F(JetGame, TheNoseCircleIsSteppedFromTheTailCircle)
{
    struct Case {
        double pitch;
        int dir;
    };
    for (const Case& c : {Case{0, 1}, Case{30, 1}, Case{30, -1}, Case{-29.8, 1}, Case{-29.7, -1}}) {
        SCOPED_TRACE(std::to_string(c.pitch) + ", dir " + std::to_string(c.dir));
        fresh();
        Jet& jet = flying(0, 1000, 200, c.dir);
        jet.pitch = c.pitch;
        pen_move_to(1000, 200);
        pen_set_heading(-c.dir * c.pitch);
        pen_step(-20, 0);
        pen_step(40, 0);
        const double nose_x = pen_x();
        const double nose_y = pen_y();
        pools_reset();
        ASSERT_EQ(jet_hit(nose_x, nose_y, 0), -1);
        const Entity* shard = first_of(front_pool, shard_kind);
        ASSERT_NE(shard, nullptr);
        EXPECT_NEAR(shard->x, nose_x, 1e-7);
        EXPECT_NEAR(shard->y, nose_y, 1e-7);
    }
}

TEST_F(JetGame, StruckJetFallsAndFurtherHitsCutItShort)
{
    struct Case {
        int dying, want, shards;
    };
    for (const Case& c : {Case{0, 150, 5}, Case{50, 10, 5}, Case{11, 10, 5}, Case{10, 10, 0}, Case{5, 5, 0}}) {
        SCOPED_TRACE(c.dying);
        fresh();
        centre_x = 1000;
        Jet& jet = flying(0, 1000, 200, 1);
        jet.escaping = -1;
        jet_update(jet);   // an engine voice while whole
        jet.dying = c.dying;
        const int voice = jet.voice;
        EXPECT_EQ(jet_hit(jet.x + 10, jet.y, 0), -1);   // every hit pays
        EXPECT_EQ(jet.dying, c.want);
        EXPECT_EQ(count_shards(palette[55]), c.shards);
        if (c.dying == 0) {
            EXPECT_FALSE(jet.escaping);
            EXPECT_EQ(jet.voice, -1);
            EXPECT_TRUE(fake_voice(voice).stopped);
        }
    }
}

TEST_F(JetGame, EverySideShotOnItPaysSevenHundredFifty)
{
    centre_x = 2000;
    Jet& jet = flying(0, 2000, 200, 1);
    jet.respawn_wait = 0;
    for (int n = 1; n <= 3; ++n) {
        // A shot standing inside the jet's nose circle; the jets move after the shots.
        shots[n] = Shot{.gun = 2, .x = jet.x + 10, .y = jet.y, .vx = 0, .vy = 0, .life = 100, .heading = 90, .age = 0};
        fly_level(1500, 100);
        scenario_tick();
        EXPECT_EQ(score, 750 * n);
        EXPECT_EQ(hits, n);
    }
    EXPECT_GT(jet.dying, 0);
}

// The fall: 150 ticks, or 10 after reaching the ground; then a blast, a new pass and the wait.
TEST_F(JetGame, FallEndsInABlastThenWaitsInvisibleAndFrozen)
{
    struct Case {
        const char* name;
        double y;
        int ticks;   // from the hit to the blast
    };
    // On the ground the first tick of the fall cuts it to 10 more.
    for (const Case& c : {Case{"high", 100, 150}, Case{"at the ground", 405.5, 11}}) {
        SCOPED_TRACE(c.name);
        fresh();
        centre_x = 2000;
        jets_set_respawn_delay(300);
        Jet& jet = flying(0, 2000, c.y, 1);
        jet_hit(jet.x, jet.y, 0);
        int t = 0;
        while (jet.dying && t < 500) {
            hold_saucer(1000, 100);
            scenario_tick();
            ++t;
            if (jet.dying) {
                EXPECT_EQ(jet.voice, -1);
            }
        }
        EXPECT_EQ(t, c.ticks);
        EXPECT_EQ(fake_voices_play_count(SFX_EXPL3), 1);
        ASSERT_FALSE(fake_voices_voices_of(FAKE_SET_PRIORITY).empty());
        EXPECT_EQ(fake_voices_values_of(FAKE_SET_PRIORITY).back(), 160);
        // A new pass from the right (it was flying right), waiting first.
        EXPECT_EQ(jet.dir, -1);
        EXPECT_EQ(jet.respawn_wait, 300);
        const double x = jet.x;
        const double y = jet.y;
        recording_filler_install();
        scroll_x = x - 320;
        jet_draw(jet);
        EXPECT_EQ(recorded_poly_count(), 0);
        for (int w = 0; w < 300; ++w) {
            hold_saucer(1000, 100);
            scenario_tick();
            ASSERT_EQ(jet.x, x);
            ASSERT_EQ(jet.y, y);
        }
        EXPECT_EQ(jet.respawn_wait, 0);
        hold_saucer(1000, 100);
        scenario_tick();
        EXPECT_EQ(jet.x, x - 3);
        pen_set_filler(pen_allegro_filler);
    }
}

TEST_F(JetGame, SortieChangeSendsActiveJetsOnANewPassKeepingTheWait)
{
    Jet& a = flying(0, 1000, 200, 1);
    a.dying = 50;
    Jet& b = flying(1, 3000, 200, -1);
    b.respawn_wait = 77;
    jets[2] = Jet{};
    jets_restart();
    EXPECT_EQ(a.dying, 0);
    EXPECT_EQ(a.dir, -1);
    EXPECT_GE(a.x, 5760);
    EXPECT_EQ(b.dir, 1);
    EXPECT_LE(b.x, -1280);
    EXPECT_EQ(b.respawn_wait, 77);
    EXPECT_FALSE(jets[2].active);
}

TEST_F(JetGame, LeavingTheGameStopsTheEngines)
{
    centre_x = 1000;
    Jet& jet = flying(0, 1000, 200, 1);
    jet.gun_cooldown = 50;
    hold_saucer(3000, 200);
    jet_update(jet);
    const int voice = jet.voice;
    ASSERT_GE(voice, 0);
    scenario_switch(&none_screen);
    EXPECT_EQ(jet.voice, -1);
    EXPECT_TRUE(fake_voice(voice).stopped);
}

TEST_F(JetGame, StoppingTheSoundsSilencesEveryJetsEngine)
{
    centre_x = 1000;
    hold_saucer(3000, 200);
    int voices[kJetCount];
    for (int i = 0; i < kJetCount; ++i) {
        Jet& jet = flying(i, 900 + 100 * i, 200, 1);
        jet.gun_cooldown = 50;
        jet_update(jet);
        voices[i] = jet.voice;
        ASSERT_GE(voices[i], 0) << "jet " << i;
    }
    jets_stop_sounds();
    for (int i = 0; i < kJetCount; ++i) {
        EXPECT_EQ(jets[i].voice, -1) << "jet " << i;
        EXPECT_TRUE(fake_voice(voices[i]).stopped) << "jet " << i;
    }
}

// Drawing: the jet's parts in order, mirrored when it flies left.
class JetDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_start();
        recording_pen_start();
        scroll_x = 1000;
        band_top = 0;
        jets_reset();
        jet = Jet{};
        jet.active = -1;
        jet.x = 1320;
        jet.y = 200;
        jet.dir = 1;
        jet.speed = 3;
    }

    static std::vector<int> colours()
    {
        std::vector<int> out;
        for (int i = 0; i < recorded_poly_count(); ++i)
            out.push_back(recorded_poly(i).colour);
        return out;
    }

    Jet jet{};
};

TEST_F(JetDraw, PartsInOrderWithTheNoseAhead)
{
    jet_draw(jet);
    const std::vector<int> want = {palette[59], palette[55], palette[56], palette[58],
                                   palette[57], palette[59], palette[59]};
    EXPECT_EQ(colours(), want);
    // The nose, 36 ahead of the centre at the jet's scale 1.37.
    EXPECT_NEAR(recorded_poly(1).poly.points[4].x, 320 + 36 * 1.37, 1e-3);
    EXPECT_NEAR(recorded_poly(1).poly.points[4].y, 200, 1e-3);
    // The canopy's glint is the canopy at 0.6 of its size around the same point.
    const PolyBuffer& canopy = recorded_poly(3).poly;
    const PolyBuffer& glint = recorded_poly(4).poly;
    const double cx = 320 + (49.5 - 30) * 1.37;
    EXPECT_NEAR(glint.points[0].x - cx, 0.6 * (canopy.points[0].x - cx), 1e-3);
    EXPECT_EQ(pen.index, 0);
    EXPECT_EQ(pen.scale, 1.0);
    EXPECT_EQ(pen.mirror_x, 1.0);

    // Flying left: the mirror image, and the pen's mirror put back.
    recording_filler_clear();
    jet.dir = -1;
    jet_draw(jet);
    EXPECT_NEAR(recorded_poly(1).poly.points[4].x, 320 - 36 * 1.37, 1e-3);
    EXPECT_EQ(pen.mirror_x, 1.0);

    // Climbing: the nose rises.
    recording_filler_clear();
    jet.dir = 1;
    jet.pitch = 30;
    jet_draw(jet);
    EXPECT_NEAR(recorded_poly(1).poly.points[4].y, 200 - 36 * 1.37 * 0.5, 1e-3);
}

TEST_F(JetDraw, AfterburnerFlickersBetweenThreeFlames)
{
    jet.escaping = -1;
    struct Case {
        int clock, entry;
    };
    const Case cases[] = {{0, 60}, {1, 60}, {2, 61}, {3, 61}, {4, 62}, {5, 62}, {6, 62}, {7, 62}, {8, 60}, {10, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        recording_filler_clear();
        game_clock = c.clock;
        jet_draw(jet);
        ASSERT_EQ(recorded_poly_count(), 9);
        EXPECT_EQ(recorded_poly(0).colour, palette[c.entry]);
        EXPECT_EQ(recorded_poly(1).colour, palette[c.entry]);
        EXPECT_EQ(recorded_poly(2).colour, palette[59]);
        // The flame points backwards from the tail, 30 behind the centre at the jet's scale.
        EXPECT_LT(recorded_poly(1).poly.points[2].x, 320 - 30 * 1.37);
    }
}

// The flame is drawn at one and a half times the plain scale; the body that follows keeps the
// jet's own: the nose 36 ahead of the centre and the fin 16 tall, at 1.37, whichever flame
// burns and whichever way the jet flies.
TEST_F(JetDraw, AnEscapingJetsBodyKeepsTheFiguresDimensions)
{
    for (int dir : {1, -1}) {
        for (int clock : {0, 2, 4}) {
            SCOPED_TRACE("dir " + std::to_string(dir) + ", clock " + std::to_string(clock));
            game_clock = clock;
            jet.dir = dir;
            jet.escaping = 0;
            recording_filler_clear();
            jet_draw(jet);
            std::vector<RecordedPoly> cruising;
            for (int i = 0; i < recorded_poly_count(); ++i)
                cruising.push_back(recorded_poly(i));

            jet.escaping = -1;
            recording_filler_clear();
            jet_draw(jet);
            ASSERT_EQ(recorded_poly_count(), 2 + static_cast<int>(cruising.size()));
            for (size_t i = 0; i < cruising.size(); ++i) {
                const PolyBuffer& want = cruising[i].poly;
                const PolyBuffer& got = recorded_poly(2 + static_cast<int>(i)).poly;
                ASSERT_EQ(got.count, want.count) << "body polygon " << i;
                for (unsigned v = 0; v < want.count; ++v) {
                    EXPECT_NEAR(got.points[v].x, want.points[v].x, 1e-9) << "body polygon " << i << " vertex " << v;
                    EXPECT_NEAR(got.points[v].y, want.points[v].y, 1e-9) << "body polygon " << i << " vertex " << v;
                }
            }
            const PolyBuffer& fin = recorded_poly(2).poly;
            const PolyBuffer& upper = recorded_poly(3).poly;
            EXPECT_NEAR(upper.points[4].x, 320 + dir * 36 * 1.37, 1e-3) << "the nose";
            EXPECT_NEAR(fin.points[0].y - fin.points[1].y, 12 * 1.37, 1e-3) << "the fin's slope";
            EXPECT_NEAR(200 - fin.points[1].y, 16 * 1.37, 1e-3) << "the fin's height";
        }
    }
    EXPECT_EQ(pen.scale, 1.0);
}

TEST_F(JetDraw, NotDrawnWhileWaitingOrOutOfView)
{
    struct Case {
        double x;
        int respawn_wait;
        bool drawn;
    };
    // 100 either side of the view, and two pixels (two units here) for the rounding.
    const Case cases[] = {
        {1000 - 102, 0, true}, {1000 - 102.5, 0, false}, {1000 + 640 + 102, 0, true},
        {1000 + 640 + 102.5, 0, false}, {1320, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        recording_filler_clear();
        jet.x = c.x;
        jet.respawn_wait = c.respawn_wait;
        jet_draw(jet);
        EXPECT_EQ(recorded_poly_count() > 0, c.drawn);
    }
}

}  // namespace
