// The people: release and set-down, fading in, walking to the landed saucer and boarding,
// wandering on the draws of the game's generator, the world's ends, the hop, blasts, and the
// lift out of the top of the world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "effects/effects.h"
#include "people_fixture.h"
#include "saucer/passengers.h"
#include "saucer/saucer_fixture.h"
#include "sound/sound.h"
#include "world/kinds.h"

namespace {

// The first seed from which the next draws of rng_int(0, 20) come out as listed.
uint32_t seed_drawing(std::initializer_list<int> draws)
{
    // The search has no upper bound and returns the first seed, counting up from 1, whose draws
    // match the whole list in order. Each candidate is probed on a copy, so s itself only steps by
    // one.
    for (uint32_t s = 1;; ++s) {
        uint32_t copy = s;
        bool all = true;
        for (int d : draws)
            all = all && rng_int(&copy, 0, 20) == d;
        if (all)
            return s;
    }
}

// The starting volume of a sound at world x, heard from centre_x at a sound setting of 100. This
// lets the tests compare what the fake voices recorded without working out the mix by hand.
int start_volume(float volume, double x) { return sound_mix(centre_x, x, volume, 100).start_volume; }

using People = PeopleWorld;

TEST_F(People, SpawnSetsEveryFieldOfAPooledRecord)
{
    struct Case {
        int unloaded;
        const EntityKind* kind;
        int alive_after;   // a person set down from the saucer was counted when released
    };
    // A person released from a prison starts fading in and is counted, 4 → 5. A passenger set down
    // starts walking and leaves the count at 4.
    const Case cases[] = {
        {.unloaded = 0, .kind = &person_appear_kind, .alive_after = 5},
        {.unloaded = kTrue, .kind = &person_walk_kind, .alive_after = 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unloaded);
        people_alive = 4;
        person_spawn(500, 0);   // someone already out, so the new one must go to the front
        // The first spawn added one to the count, so it is set back to 4 before the spawn under
        // test.
        people_alive = 4;
        // The one draw the spawn makes is replayed on a copy of the seed, which predicts the
        // walking direction without moving the game's seed.
        uint32_t expected = rng_seed;
        const int dir = rng_sign(&expected);
        const uint32_t before = rng_seed;
        EXPECT_EQ(person_spawn(1234.5, c.unloaded), kTrue);
        EXPECT_EQ(draws_since(before), 1);
        // The new person is linked at the head of the pool, ahead of the one spawned at 500.
        Entity* e = mid_pool.active_head;
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->x, 1234.5);
        // The spawn puts every person at y 402, whatever x it is given.
        EXPECT_EQ(e->y, 402.0);
        EXPECT_EQ(e->vx, 0.0);
        EXPECT_EQ(e->vy, 0.0);
        EXPECT_EQ(e->life, -1);
        EXPECT_EQ(person_fade(*e), 0.0);
        EXPECT_EQ(person_dir(*e), dir);
        EXPECT_EQ(person_unloaded(*e), c.unloaded);
        EXPECT_EQ(people_alive, c.alive_after);
        // The pools are emptied between cases, so the second case finds the same single earlier
        // person.
        pools_reset();
    }
}

TEST_F(People, SpawnLimits)
{
    struct Case {
        const char* name;
        int alive_before;
        int unloaded;
        bool pool_full;
        int made;
        int alive_after;
    };
    // The cap of 16 people out only holds back prisons; a passenger is still set down at 16. A
    // full pool refuses both kinds, and the count is left alone.
    const Case cases[] = {
        {"15 out: a prison releases the 16th", 15, 0, false, kTrue, 16},
        {"16 out: the prisons release nobody", 16, 0, false, 0, 16},
        {"16 out: a passenger is still set down", 16, kTrue, false, kTrue, 16},
        {"pool full: the prison keeps its person", 3, 0, true, 0, 3},
        {"pool full: the saucer keeps its passenger", 3, kTrue, true, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        if (c.pool_full)
            fill_mid_pool();
        const int count_before = mid_pool.count;
        people_alive = c.alive_before;
        const uint32_t before = rng_seed;
        EXPECT_EQ(person_spawn(700, c.unloaded), c.made);
        EXPECT_EQ(people_alive, c.alive_after);
        // The pool grows by exactly the one person made, and by nothing when the spawn is refused.
        EXPECT_EQ(mid_pool.count, count_before + (c.made ? 1 : 0));
        EXPECT_EQ(draws_since(before), c.made ? 1 : 0) << "nobody made, nothing drawn";
    }
}

// The fade grows by 1/50 a tick, so after 49 ticks it reads 49/50 = 0.98. The 50th tick completes
// it and switches the kind to walking.
TEST_F(People, AReleasedPersonFadesInForFiftyTicksThenWalks)
{
    Entity* e = spawn(800);
    tick(49);
    EXPECT_EQ(e->kind, &person_appear_kind);
    EXPECT_NEAR(person_fade(*e), 0.98, 1e-9);
    EXPECT_EQ(e->x, 800.0) << "it does not move while fading in";
    tick();
    EXPECT_EQ(e->kind, &person_walk_kind);
    EXPECT_EQ(person_fade(*e), 1.0);
    EXPECT_EQ(people_alive, 1);
}

TEST_F(People, ALandedSaucerWithRoomCallsPeopleWithin640Units)
{
    struct Case {
        const char* name;
        double d;   // saucer x - person x
        int aboard;
        bool landed;
        bool called;
        int dir;
        const EntityKind* kind;
    };
    // The call reaches strictly less than 640 units either way. Within 3 units the person stops
    // and waits, while at 3.5 it is still walking. A full saucer or one in the air calls nobody.
    const Case cases[] = {
        {"639 to the right: walks to it", 639, 0, true, true, 1, &person_walk_kind},
        {"640 to the right: too far", 640, 0, true, false, 0, &person_stand_kind},
        {"639 to the left", -639, 0, true, true, -1, &person_walk_kind},
        {"640 to the left: too far", -640, 0, true, false, 0, &person_stand_kind},
        {"3.5 away: still walking", 3.5, 0, true, true, 1, &person_walk_kind},
        {"3 away: stands and waits for the ramp", 3, 0, true, true, 0, &person_stand_kind},
        {"3 away on the other side", -3, 0, true, true, 0, &person_stand_kind},
        {"full saucer: ignored", 100, kSaucerCapacity, true, false, 0, &person_stand_kind},
        {"saucer in the air: ignored", 100, 0, false, false, 0, &person_stand_kind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        people_alive = 0;
        land_saucer_at(2000);
        saucer.landed = c.landed ? kTrue : 0;
        saucer.aboard = c.aboard;
        // With the ramp at 0, someone close enough stands and waits rather than boarding, so
        // aboard stays at the case's value.
        saucer.ramp = 0;
        // The person is placed d units left of the saucer, so a positive d means the saucer is to
        // its right and dir 1 is expected.
        Entity* e = person(2000 - c.d, 0, person_stand_kind);
        tick();
        ASSERT_TRUE(in_pool(e));
        EXPECT_EQ(person_called != 0, c.called);
        EXPECT_EQ(person_dir(*e), c.dir);
        EXPECT_EQ(e->kind, c.kind);
        // Walking speed is half a unit per tick in the direction faced, and 0 for someone
        // standing.
        EXPECT_EQ(e->vx, 0.5 * c.dir);
        EXPECT_EQ(saucer.aboard, c.aboard) << "nobody boards a closed ramp";
    }
}

TEST_F(People, APersonAtTheSaucerBoardsOnlyOnceTheRampIsFullyOut)
{
    land_saucer_at(2000);
    // The ramp is one step short here, so the person waits without boarding or playing the
    // boarding sound.
    saucer.ramp = 49;
    Entity* e = person(2001, 0, person_stand_kind);
    tick();
    ASSERT_TRUE(in_pool(e)) << "ramp at 49: waits";
    EXPECT_EQ(saucer.aboard, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_BOARD), 0);

    // Once the ramp is fully out, the person leaves the pool and goes aboard. It scores 50 and
    // plays the boarding sound at frequency 1000.
    saucer.ramp = kSaucerRampOut;
    tick();
    EXPECT_FALSE(in_pool(e));
    EXPECT_EQ(saucer.aboard, 1);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(people_alive, 1) << "counted through aboard now";
    EXPECT_EQ(people_remaining(), kPeopleTotal);
    EXPECT_NE(person_called, 0);
    ASSERT_EQ(fake_voices_play_count(SFX_BOARD), 1);
    EXPECT_EQ(fake_voices_last_play().volume, start_volume(0.75f, centre_x)) << "heard at the listener";
    EXPECT_EQ(fake_voices_last_play().frequency, 1000);
}

TEST_F(People, WanderingFollowsTheDrawOnEverySixteenthTick)
{
    struct Case {
        int draw;
        int clock;
        int dir;
        const EntityKind* kind;
    };
    // A walker heading right, far from any saucer.
    const Case cases[] = {
        {.draw = 0, .clock = 32, .dir = 0, .kind = &person_stand_kind},
        {.draw = 1, .clock = 32, .dir = 1, .kind = &person_walk_kind},
        {.draw = 2, .clock = 32, .dir = -1, .kind = &person_walk_kind},
        {.draw = 3, .clock = 32, .dir = 1, .kind = &person_walk_kind},
        {.draw = 20, .clock = 32, .dir = 1, .kind = &person_walk_kind},
        {.draw = 2, .clock = 0, .dir = -1, .kind = &person_walk_kind},
        {.draw = 2, .clock = 33, .dir = 1, .kind = &person_walk_kind},
        {.draw = 0, .clock = 40, .dir = 1, .kind = &person_walk_kind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw << " clock " << c.clock);
        pools_reset();
        people_alive = 0;
        Entity* e = person(1000.25, 1);
        // The people draw from whatever rng_current points at.
        uint32_t seed = seed_drawing({c.draw});
        const uint32_t start = seed;
        const uint32_t global_before = rng_seed;
        // The person draws through rng_current, so pointing it at a local seed gives the draw the
        // case chose. The pointer is restored before the checks, so later cases and tests draw
        // from the game seed again.
        rng_current = &seed;
        game_clock = c.clock;
        tick();
        rng_current = &rng_seed;
        // An unchanged global seed shows the draw went through rng_current and not straight to
        // rng_seed.
        EXPECT_EQ(rng_seed, global_before);
        EXPECT_EQ(seed != start, c.clock % 16 == 0) << "one draw on a sixteenth tick, none otherwise";
        EXPECT_EQ(person_dir(*e), c.dir);
        EXPECT_EQ(e->kind, c.kind);
    }
}

TEST_F(People, PeopleDrawInPoolOrderNewestFirst)
{
    Entity* older = person(1000.25, 1);
    Entity* newer = person(2000.25, 1);
    // Clock 48 is a sixteenth tick. The newer person, at the pool's head, takes the first draw (1,
    // right) and the older one the second (2, left).
    rng_seed = seed_drawing({1, 2});
    game_clock = 48;
    tick();
    EXPECT_EQ(person_dir(*newer), 1) << "the first draw";
    EXPECT_EQ(person_dir(*older), -1) << "the second draw";
}

TEST_F(People, TheEndsOfTheWorldTurnWalkersBack)
{
    struct Case {
        double x;
        int dir;
        double x_after;
        int dir_after;
    };
    // A walker moving half a unit past x 10 or x 4470 is put back on the end and turned around.
    // For example, 10.2 − 0.5 = 9.7 is clamped to 10 with dir 1, while 10.6 − 0.5 = 10.1 keeps
    // walking left.
    const Case cases[] = {
        {.x = 10.2, .dir = -1, .x_after = 10, .dir_after = 1},
        {.x = 10.6, .dir = -1, .x_after = 10.1, .dir_after = -1},
        {.x = 4469.8, .dir = 1, .x_after = 4470, .dir_after = -1},
        {.x = 4469.4, .dir = 1, .x_after = 4469.9, .dir_after = 1},
        {.x = 10, .dir = 0, .x_after = 10, .dir_after = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pools_reset();
        people_alive = 0;
        Entity* e = person(c.x, c.dir, c.dir ? person_walk_kind : person_stand_kind);
        tick();
        EXPECT_NEAR(e->x, c.x_after, 1e-9);
        EXPECT_EQ(person_dir(*e), c.dir_after);
        EXPECT_EQ(e->vx, 0.5 * c.dir_after);
    }
}

TEST_F(People, AWalkerHopsOnceEveryStrideAndSettlesOnTheGround)
{
    struct Case {
        const char* name;
        double x;   // before this tick's move
        int dir;
        double y, vy;
        double y_after, vy_after;
    };
    // After a tick with no hop, vy grows by 0.03 of gravity. A walker arriving at the start of a
    // stride gets vy −0.25, but not when walking left into it or when standing. A hop from above
    // 402.75 is put down on 403 first, and anything below 403 is set back on the ground.
    const Case cases[] = {
        {"stride begins: hops", 17.7, 1, 403, 0, 403, -0.25},
        {"walking left into the end of a stride: no hop", 18.4, -1, 403, 0, 403, 0.03},
        {"a hop starting high puts the walker down", 17.7, 1, 402.7, 0, 403, -0.25},
        {"a hop starting at 402.75 leaves it", 17.7, 1, 402.75, 0, 402.75, -0.25},
        {"below the ground: put back on it", 100, 1, 403.02, 0.5, 403, 0.03},
        {"standing at the start of a stride: no hop", 18.2, 0, 403, 0, 403, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        people_alive = 0;
        Entity* e = person(c.x, c.dir, c.dir ? person_walk_kind : person_stand_kind);
        // The tick moves y by vy before changing vy, so starting at y − vy leaves the person
        // exactly at the case's y when the checks are made.
        e->y = c.y - c.vy;   // this tick's move brings it to y
        e->vy = c.vy;
        tick();
        EXPECT_NEAR(e->y, c.y_after, 1e-9);
        EXPECT_NEAR(e->vy, c.vy_after, 1e-9);
    }
}

TEST_F(People, BlastsKillWalkingAndStandingPeopleWithinReach)
{
    struct Case {
        const char* name;
        const EntityKind* kind;
        bool immune;
        double blast_x, r;
        bool killed;
    };
    // The person stands at (1000, 403); the blast is at ground height 402.
    const Case cases[] = {
        {"just out of reach", &person_walk_kind, false, 1005, 0, false},
        {"just in reach", &person_walk_kind, false, 1005, 0.1, true},
        {"standing", &person_stand_kind, false, 1000, 0, true},
        {"a wide blast", &person_walk_kind, false, 1014, 10, true},
        {"appearing people are spared", &person_appear_kind, false, 1000, 10, false},
        {"lifted people are spared", &person_lift_kind, false, 1000, 10, false},
        {"an immune saucer spares everybody", &person_walk_kind, true, 1000, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        // The loss count is reset with the pool each case, so people_lost shows only this blast.
        people_reset();
        fake_voices_clear();
        Entity* e = person(1000, 0, *c.kind);
        e->y = 403;
        // saucer.immune is shared with every test, so it is set for each case and cleared after
        // the loop.
        saucer.immune = c.immune ? kTrue : 0;
        people_kill_near(c.blast_x, c.r);
        EXPECT_EQ(people_lost, c.killed ? 1 : 0);
        EXPECT_EQ(e->life == 0, c.killed);
        EXPECT_EQ(fake_voices_play_count(SFX_KILL), c.killed ? 1 : 0);
        if (c.killed) {
            // A kill leaves one smoke in the middle pool and five two-tone shards in the front
            // pool. The sound plays at full volume from the blast's x.
            EXPECT_EQ(count_kind(mid_pool, smoke_kind), 1);
            EXPECT_EQ(count_kind(front_pool, shard_two_tone_kind), 5);
            EXPECT_EQ(fake_voices_last_play().volume, start_volume(1.0f, 1000));
        }
    }
    saucer.immune = 0;
}

TEST_F(People, TwoBlastsInOneTickCountOneLoss)
{
    Entity* e = person(1000, 1);
    person(3000, 1);
    people_kill_near(1000, 0);
    // The second blast still reaches the person, but someone already killed (life 0) is not
    // counted or sounded again.
    people_kill_near(1001, 0);
    EXPECT_EQ(people_lost, 1);
    EXPECT_EQ(fake_voices_play_count(SFX_KILL), 1);
    // The person's own update removes it rather than bringing it back. One is left alive, and one
    // is gone from the total.
    tick();
    EXPECT_FALSE(in_pool(e)) << "not brought back by its update";
    EXPECT_EQ(people_alive, 1);
    EXPECT_EQ(people_remaining(), kPeopleTotal - 1);
}

TEST_F(People, ThePersonSetDownHeadsForTheBase)
{
    struct Case {
        double x;
        int dir;
        const EntityKind* kind;
    };
    // The saucer stands under them with room to spare: they ignore it.
    const Case cases[] = {
        {.x = 4100, .dir = 1, .kind = &person_walk_kind},
        {.x = 4300, .dir = -1, .kind = &person_walk_kind},
        {.x = 4174, .dir = 0, .kind = &person_stand_kind},   // within 50: wanders
        {.x = 4274, .dir = 0, .kind = &person_stand_kind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pools_reset();
        land_saucer_at(c.x);
        Entity* e = person(c.x, 0, person_stand_kind, kTrue);
        tick();
        EXPECT_EQ(person_dir(*e), c.dir);
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(person_called, 0);
    }
}

TEST_F(People, TheBeamLiftsAPersonOffTheTopOfTheWorld)
{
    home_base.state = HOME_BASE_ACTIVE;
    hits_until_alert = 3;
    // Walking right from 4199.5 brings the person to 4200 on the next tick, where it is taken into
    // the beam.
    Entity* e = person(4199.5, 1, person_walk_kind, kTrue);
    people_alive = 1;   // counted when it left its prison
    tick();
    ASSERT_EQ(e->kind, &person_lift_kind);
    EXPECT_EQ(people_lifting, 1);
    EXPECT_EQ(e->vy, 0.0);
    EXPECT_EQ(e->y, 403.0);
    EXPECT_EQ(e->vx, 0.5) << "it drifts on sideways";
    // Being lifted raises the alert from 0 to 1, and hits_until_alert goes back from 3 to
    // kHitsPerAlert.
    EXPECT_EQ(alert_level, 1) << "the first of a group raises the alert";
    EXPECT_EQ(hits_until_alert, kHitsPerAlert);

    int ticks = 0;
    while (in_pool(e) && ticks < 1000) {
        EXPECT_EQ(people_saved, 0);
        tick();
        ++ticks;
    }
    // Rising from y 403 at 0.03 more per tick, it passes y 0 on the 165th move.
    EXPECT_EQ(ticks, 165);
    EXPECT_EQ(people_saved, 1);
    // Saving a person scores 1000, takes it off people_lifting and people_alive, and lowers
    // people_remaining by one.
    EXPECT_EQ(score, 1000);
    EXPECT_EQ(people_lifting, 0);
    EXPECT_EQ(people_alive, 0);
    EXPECT_EQ(people_remaining(), kPeopleTotal - 1);
}

TEST_F(People, ALiftedPersonBouncesInsideTheBeam)
{
    struct Case {
        double x, vx;   // after this tick's move
        double x_after, vx_after;
    };
    // The beam's sides are at 4154 and 4294. A person carried past one is put back on it, its vx
    // reversed and halved, and vx is damped by 0.995 every tick. For example, 0.4 becomes
    // −0.5·0.4·0.995 = −0.199. The lift's vy grows upward by 0.03 a tick.
    const Case cases[] = {
        {.x = 4295, .vx = 0.4, .x_after = 4294, .vx_after = -0.5 * 0.4 * 0.995},
        {.x = 4153, .vx = -0.4, .x_after = 4154, .vx_after = 0.5 * 0.4 * 0.995},
        {.x = 4293, .vx = 0.4, .x_after = 4293, .vx_after = 0.4 * 0.995},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pools_reset();
        people_alive = 0;
        // Starting one move back puts the person at c.x after the tick's move, before the beam's
        // sides are checked.
        Entity* e = person(c.x - c.vx, 1, person_lift_kind);
        e->vx = c.vx;
        e->y = 300;
        e->vy = -1;
        tick();
        EXPECT_NEAR(e->x, c.x_after, 1e-9);
        EXPECT_NEAR(e->vx, c.vx_after, 1e-12);
        EXPECT_NEAR(e->vy, -1.03, 1e-12);
    }
}

}  // namespace
