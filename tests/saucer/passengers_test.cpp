// The saucer's passengers: the ramp's timing and what calls it out, boarding, setting people
// down at the home base every 64 ticks, and losing them with the saucer.
#include <gtest/gtest.h>

#include "landscape/home_base.h"
#include "people/people_fixture.h"
#include "saucer/passengers.h"
#include "saucer/saucer.h"
#include "saucer_fixture.h"
#include "sortie/scoring.h"
#include "sound/sound.h"

namespace {

using Passengers = PeopleWorld;

// While a person is called the hold stays at 75 and the ramp rises one a tick to kSaucerRampOut
// (50), then stops there. After the call ends, the ramp is held out for 75 ticks and then closes
// one a tick.
TEST_F(Passengers, TheRampTakes50TicksOutHolds75AndTakes50In)
{
    land_saucer_at(2000);
    person_called = kTrue;
    for (int i = 1; i <= 60; ++i) {
        saucer_ramp_step();
        EXPECT_EQ(saucer.ramp, std::min(i, kSaucerRampOut)) << "tick " << i;
        EXPECT_EQ(saucer.ramp_hold, 75);
    }
    person_called = 0;
    for (int i = 1; i <= 75; ++i) {
        saucer_ramp_step();
        EXPECT_EQ(saucer.ramp, kSaucerRampOut) << "held, tick " << i;
    }
    // Fifty-five closing ticks rather than 50, so the last five check that the ramp rests at 0
    // instead of going below it.
    for (int i = 1; i <= 55; ++i) {
        saucer_ramp_step();
        EXPECT_EQ(saucer.ramp, std::max(kSaucerRampOut - i, 0)) << "closing, tick " << i;
    }
    // The hold was spent during the 75 held ticks, so nothing reopens the ramp.
    EXPECT_EQ(saucer.ramp_hold, 0);
}

TEST_F(Passengers, WhatCallsTheRampOut)
{
    struct Case {
        const char* name;
        bool landed;
        bool called;
        int aboard;
        int base;
        bool wanted;
    };
    // The ramp is wanted only on a landed saucer. It is wanted when a person is called and a seat
    // is free (8 aboard is full), or when an active base is in reach and someone is aboard. An
    // active base wants it even when the saucer is full.
    const Case cases[] = {
        {"landed, a person coming", true, true, 0, HOME_BASE_IDLE, true},
        {"in the air, a person coming", false, true, 0, HOME_BASE_IDLE, false},
        {"full, a person coming", true, true, 8, HOME_BASE_IDLE, false},
        {"full, at an active base", true, true, 8, HOME_BASE_ACTIVE, true},
        {"passengers at an active base", true, false, 3, HOME_BASE_ACTIVE, true},
        {"nobody aboard at an active base", true, false, 0, HOME_BASE_ACTIVE, false},
        {"passengers, the pad blocked", true, false, 3, HOME_BASE_BLOCKED, false},
        {"passengers, in the air", false, false, 3, HOME_BASE_ACTIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        land_saucer_at(4074);
        saucer.landed = c.landed ? kTrue : 0;
        person_called = c.called ? kTrue : 0;
        saucer.aboard = c.aboard;
        home_base.state = c.base;
        // Starting halfway with no hold, one step shows which way the ramp is going: 10 to 11 with
        // the hold refreshed to 75 when it is wanted, 10 to 9 with no hold when it is not.
        saucer.ramp = 10;
        saucer.ramp_hold = 0;
        saucer_ramp_step();
        EXPECT_EQ(saucer.ramp, c.wanted ? 11 : 9);
        EXPECT_EQ(saucer.ramp_hold, c.wanted ? 75 : 0);
    }
}

TEST_F(Passengers, BoardingNeedsTheLandedSaucerWithRoomAndTheRampFullyOut)
{
    struct Case {
        const char* name;
        int ramp;
        bool landed;
        int aboard;
        int taken;
    };
    // Boarding needs the ramp at exactly 50, the saucer landed, and fewer than 8 aboard. A
    // boarding scores 50 and cuts the hold from 75 to 50.
    const Case cases[] = {
        {"ramp out", 50, true, 0, kTrue},
        {"the last seat", 50, true, 7, kTrue},
        {"ramp at 49", 49, true, 0, 0},
        {"full", 50, true, 8, 0},
        {"not landed", 50, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the score so it shows only this one boarding.
        scoring_reset();
        land_saucer_at(2000);
        saucer.landed = c.landed ? kTrue : 0;
        saucer.ramp = c.ramp;
        saucer.ramp_hold = 75;
        saucer.aboard = c.aboard;
        EXPECT_EQ(saucer_try_board(), c.taken);
        EXPECT_EQ(saucer.aboard, c.aboard + (c.taken ? 1 : 0));
        EXPECT_EQ(score, c.taken ? 50 : 0);
        EXPECT_EQ(saucer.ramp_hold, c.taken ? 50 : 75);
    }
}

TEST_F(Passengers, OnePassengerStepsOutEvery64TicksAtAnActiveBase)
{
    struct Case {
        const char* name;
        int clock;
        int base;
        int aboard;
        int ramp;
        bool pool_full;
        bool out;
    };
    // A passenger steps out only on a clock that is a multiple of 64, with 0 included and 32 or 65
    // left out. The base must be active, someone must be aboard, the ramp must be fully out, and
    // the middle pool must have room. With no room the passenger stays aboard and no sound is
    // played.
    const Case cases[] = {
        {"on the beat", 64, HOME_BASE_ACTIVE, 3, 50, false, true},
        {"at clock 0", 0, HOME_BASE_ACTIVE, 1, 50, false, true},
        {"off the beat", 65, HOME_BASE_ACTIVE, 3, 50, false, false},
        {"half a beat", 32, HOME_BASE_ACTIVE, 3, 50, false, false},
        {"the pad blocked", 64, HOME_BASE_BLOCKED, 3, 50, false, false},
        {"far from the base", 64, HOME_BASE_IDLE, 3, 50, false, false},
        {"nobody aboard", 64, HOME_BASE_ACTIVE, 0, 50, false, false},
        {"ramp at 49", 64, HOME_BASE_ACTIVE, 3, 49, false, false},
        {"no room in the pool: stays aboard", 64, HOME_BASE_ACTIVE, 3, 50, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        if (c.pool_full)
            fill_mid_pool();
        fake_voices_clear();
        centre_x = 4100;
        land_saucer_at(4074.5);
        saucer.aboard = c.aboard;
        saucer.ramp = c.ramp;
        home_base.state = c.base;
        game_clock = c.clock;
        people_alive = 16 + c.aboard;   // counted; even a full 16 out does not stop them
        saucer_unload_step();
        EXPECT_EQ(saucer.aboard, c.aboard - (c.out ? 1 : 0));
        // Setting a passenger down leaves people_alive as it was, so a passenger aboard is already
        // counted among the living.
        EXPECT_EQ(people_alive, 16 + c.aboard);
        EXPECT_EQ(fake_voices_play_count(SFX_BOARD), c.out ? 1 : 0);
        if (!c.out)
            continue;
        // The set-down person is read from the head of mid_pool's active list. It is a walking
        // person at the saucer's x, marked as unloaded.
        Entity* e = mid_pool.active_head;
        EXPECT_EQ(e->kind, &person_walk_kind);
        EXPECT_EQ(e->x, 4074.5);
        EXPECT_NE(person_unloaded(*e), 0);
        // The boarding sound's volume is sound_mix's start volume for a listener at centre_x and a
        // source at the saucer's x.
        EXPECT_EQ(fake_voices_last_play().volume, sound_mix(centre_x, 4074.5, 0.75f, 100).start_volume);
        EXPECT_EQ(score, 0) << "setting down scores nothing";
    }
}

TEST_F(Passengers, PassengersAreLostWithTheSaucer)
{
    struct Case {
        int alive, aboard;
        int alive_after, lost_after;
    };
    // The passengers aboard move into people_lost and are taken off people_alive, which stops at
    // 0. For example, 1 out with 3 aboard leaves 0 alive and 3 lost. The aboard count is then
    // cleared.
    const Case cases[] = {
        {.alive = 5, .aboard = 3, .alive_after = 2, .lost_after = 3},
        {.alive = 1, .aboard = 3, .alive_after = 0, .lost_after = 3},
        {.alive = 4, .aboard = 0, .alive_after = 4, .lost_after = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alive << " out, " << c.aboard << " aboard");
        people_alive = c.alive;
        people_lost = 0;
        saucer.aboard = c.aboard;
        saucer_lose_passengers();
        EXPECT_EQ(people_alive, c.alive_after);
        EXPECT_EQ(people_lost, c.lost_after);
        EXPECT_EQ(saucer.aboard, 0);
    }
}

// Played on the game screen: the saucer's own gear and touchdown steps drive the ramp. No
// frame is drawn, so the listener is put where the camera would follow the saucer.
class PassengersInPlay : public SaucerGame {
protected:
    // The listener is moved with the saucer, so sounds are mixed as they would be with the camera
    // following it.
    static void place_saucer(double x)
    {
        saucer.x = x;
        centre_x = x;
    }
};

TEST_F(PassengersInPlay, LandedBesideTheBaseTheSaucerEmptiesAndClosesItsRamp)
{
    place_saucer(4074);   // 150 left of the pad, on its gear
    saucer.aboard = 3;
    people_alive = 3;
    // People set down still count as remaining, so the total must not change over the run.
    const int remaining = people_remaining();
    std::vector<int> out_at;
    std::vector<int> ramp;   // after the tick run at each clock
    for (int i = 0; i < 400; ++i) {
        const int clock = game_clock;
        const int aboard = saucer.aboard;
        scenario_tick();
        if (saucer.aboard != aboard)
            out_at.push_back(clock);
        ramp.push_back(saucer.ramp);
    }
    // ramp is indexed by tick. The passengers leave at 64, 128 and 192. Each one refreshes the
    // hold, so after the last one the ramp stays out until 267, then closes one a tick, from 49 at
    // 268 to 0 at 317.
    EXPECT_EQ(ramp[50], kSaucerRampOut) << "fully out within 50 ticks";
    EXPECT_EQ(out_at, (std::vector<int>{64, 128, 192}));
    EXPECT_EQ(ramp[267], kSaucerRampOut) << "held 75 ticks after the last one left";
    EXPECT_EQ(ramp[268], 49);
    EXPECT_EQ(ramp[316], 1);
    EXPECT_EQ(ramp[317], 0);
    EXPECT_EQ(saucer.ramp, 0);
    EXPECT_EQ(people_remaining(), remaining);
    EXPECT_EQ(fake_voices_play_count(SFX_BOARD), 3);
}

TEST_F(PassengersInPlay, LandedOnThePadNobodyIsSetDown)
{
    // Landed on the pad itself, the base turns blocked. Nobody is set down and the ramp stays
    // shut, and an error beep sounds at clocks 0, 128 and 256 of the 300 ticks.
    place_saucer(4174);   // 50 left of the pad
    saucer.aboard = 3;
    people_alive = 3;
    scenario_tick(300);
    EXPECT_EQ(home_base.state, HOME_BASE_BLOCKED);
    EXPECT_EQ(saucer.aboard, 3);
    EXPECT_EQ(saucer.ramp, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_ERROR), 3) << "a beep at 0, 128 and 256";
}

}  // namespace
