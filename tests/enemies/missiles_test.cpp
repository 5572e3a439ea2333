// Missiles: the SAM missile's straight start and surfacing twin, steering with its wobble,
// thrust and drag, being shot down, contact, the ground burst, fuel running out, and the shapes.
#include "effects/effects.h"
#include "enemies/missiles.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "ground_fixture.h"
#include "saucer/shots.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "world/entity.h"
#include "world/rng.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MissileGame : public GroundGame {
protected:
    // A jet missile standing still at (x, y), heading up.
    static Entity* hold_missile(double x, double y)
    {
        jet_missile_fire(x, y, 0, 0, 0, 1500);
        return front_pool.active_tail;
    }
};

TEST_F(MissileGame, LaunchesSetFuelHeadingAndVelocity)
{
    pools_reset();
    fake_voices_clear();
    sam_missile_fire(1000, 370, 30);
    ASSERT_EQ(back_pool.count, 1);
    const Entity* sam = back_pool.active_tail;
    EXPECT_EQ(sam->kind, &sam_missile_kind);
    EXPECT_EQ(sam->life, 750);
    EXPECT_EQ(sam->angle, 30);
    EXPECT_EQ(sam->dval[0], 0);
    EXPECT_NEAR(sam->vx, 0.5, 1e-7);
    EXPECT_NEAR(sam->vy, -std::sqrt(0.75), 1e-7);
    EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), 1);

    jet_missile_fire(2000, 100, 0.5, 90, 3, 1500);
    ASSERT_EQ(front_pool.count, 1);
    const Entity* jet = front_pool.active_tail;
    EXPECT_EQ(jet->kind, &jet_missile_kind);
    EXPECT_EQ(jet->life, 1500);
    EXPECT_NEAR(jet->vx, 3, 1e-7);
    EXPECT_NEAR(jet->vy, 0.5, 1e-7);
    EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), 1);   // the jet plays its own launch sound

    // With back_pool full the launch is heard but no missile exists.
    pools_reset();
    while (back_pool.free_head)
        pool_take(&back_pool, 0)->kind = &scorch_kind;
    fake_voices_clear();
    sam_missile_fire(1000, 370, 0);
    EXPECT_EQ(back_pool.count, kPoolSize);
    EXPECT_EQ(count_all(sam_missile_kind), 0);
    EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), 1);
}

TEST_F(MissileGame, ASamMissileFliesStraightThenSurfacesAsATwinThatMovesAgainAndSteers)
{
    pin(1600, 100);   // far off to the left of its straight path
    pools_reset();
    sam_missile_fire(2000, 370, 0);
    Entity* launched = back_pool.active_tail;
    for (int t = 0; t < 25; ++t) {
        tick();
        ASSERT_EQ(count_kind(back_pool, sam_missile_kind), 1) << t;
        EXPECT_EQ(launched->angle, 0) << t;   // no steering yet
        EXPECT_EQ(launched->x, 2000) << t;
    }
    EXPECT_EQ(launched->life, 725);
    double x = launched->x;
    double y = launched->y;
    double vy = launched->vy;

    tick();
    EXPECT_EQ(count_kind(back_pool, sam_missile_kind), 0);
    ASSERT_EQ(count_kind(front_pool, sam_missile_kind), 1);
    const Entity* twin = first_of(front_pool, sam_missile_kind);
    EXPECT_EQ(twin->life, 723);   // made with 724, then lowered by its own pool
    // Moved in back_pool, copied, and moved again in front_pool in the same tick.
    EXPECT_EQ(twin->x, x);
    EXPECT_DOUBLE_EQ(twin->y, y + 2 * vy);
    EXPECT_LT(twin->angle, -1);   // turned towards the saucer on its left
    EXPECT_GE(twin->angle, -90 - 1);
}

TEST_F(MissileGame, SteeringAddsAWobbleOfOneDegreeOnTwoDrawsInFive)
{
    pin(2000, 100);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        for (double start : {0.0, 30.0, -30.0}) {
            Entity m{};
            m.kind = &jet_missile_kind;
            m.life = 1000;
            m.x = 2000;
            m.y = 300;   // straight below the saucer: it faces 0
            m.dval[0] = start;
            rng_seed = seed;
            uint32_t copy = seed;
            int r = rng_next(&copy) % 5;
            double wobble = start + (r == 0 ? 1 : r == 4 ? -1 : 0);
            wobble = std::fmax(-30, std::fmin(30, wobble));
            jet_missile_kind.update(&m);
            EXPECT_EQ(m.dval[0], wobble);
            EXPECT_EQ(m.angle, wobble);
            EXPECT_EQ(rng_seed, copy);   // one draw, no more
        }
    }

    // With the saucer out of play the heading stays and nothing is drawn.
    saucer.immune = -1;
    Entity m{};
    m.kind = &jet_missile_kind;
    m.life = 1000;
    m.x = 2000;
    m.y = 300;
    m.angle = 90;
    m.vx = 2;
    m.vy = 1;
    rng_seed = 77;
    jet_missile_kind.update(&m);
    EXPECT_EQ(rng_seed, 77u);
    EXPECT_EQ(m.angle, 90);
    // Thrust along the heading against a little drag.
    EXPECT_NEAR(m.vx, 2 * 0.99 + 0.05, 1e-9);
    EXPECT_NEAR(m.vy, 1 * 0.9875, 1e-9);
}

TEST_F(MissileGame, ShotDownItPaysPointsWithoutCountingAHit)
{
    struct Case {
        const char* name;
        double shot_dy;
        int gun;
        bool shot_down;
    };
    const Case cases[] = {
        {"side shot on it", 0, 1, true},
        {"side shot 7 away", 7, 2, true},
        {"side shot 7.5 away", 7.5, 1, false},
        {"bottom shot on it", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(3000, 100);
        pools_reset();
        hold_missile(1000, 200);
        shots[0] = Shot{.gun = c.gun, .x = 1000, .y = 200 + c.shot_dy, .vx = 0, .vy = 0, .life = 100,
                        .heading = 0, .age = 0};
        int score_before = score;
        int hits_before = hits;
        int to_alert = hits_until_alert;
        fake_voices_clear();
        tick();
        EXPECT_EQ(count_kind(front_pool, jet_missile_kind), c.shot_down ? 0 : 1);
        EXPECT_EQ(score, score_before + (c.shot_down ? 250 : 0));
        EXPECT_EQ(hits, hits_before);
        EXPECT_EQ(hits_until_alert, to_alert);
        EXPECT_EQ(fake_voices_play_count(SFX_EXPL2), c.shot_down ? 1 : 0);
        if (c.shot_down) {
            EXPECT_LE(shots[0].life, 0);   // the shot is spent
        }
    }
}

TEST_F(MissileGame, ItEndsOnTheSaucerOnTheGroundAtTheWorldsEdgeOrWhenItsFuelRunsOut)
{
    struct Case {
        const char* name;
        double x, y, vx, vy;
        int life;
        int damage;
        int expl2;
        int ground_flashes;   // the ground blast's warm flash in mid_pool
        int pops;             // warm rings in front_pool
    };
    const Case cases[] = {
        {"into the saucer", 2000, 296, 0, 4, 1000, 1, 0, 0, 1},
        {"onto the ground", 1000, 403, 0, 2, 1000, 0, 1, 1, 0},
        {"off the left of the world", -318, 200, -3, 0, 1000, 0, 0, 0, 0},
        {"off the top", 1000, -478, 0, -3, 1000, 0, 0, 0, 0},
        {"last drop of fuel", 1000, 200, 0, 0, 0, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000, 300);
        pools_reset();
        Entity* m = hold_missile(c.x, c.y);
        m->vx = c.vx;
        m->vy = c.vy;
        m->life = c.life;
        m->angle = 180;
        fake_voices_clear();
        tick();
        EXPECT_EQ(count_all(jet_missile_kind), 0);
        EXPECT_EQ(saucer.damage, c.damage);
        EXPECT_EQ(fake_voices_play_count(SFX_EXPL2), c.expl2);
        EXPECT_EQ(count_kind(mid_pool, flash_warm_kind), c.ground_flashes);
        EXPECT_EQ(count_kind(front_pool, ring_warm_kind), c.pops);
    }
}

TEST_F(MissileGame, ItHumsEvery64TicksOfFuel)
{
    pin(2000, 100);
    pools_reset();
    Entity* m = hold_missile(2000, 300);
    m->life = 130;
    saucer.immune = -1;   // no steering, no contact
    fake_voices_clear();
    int plays_at[3] = {};
    for (int t = 0; t < 3; ++t) {
        tick(t == 0 ? 2 : 64);
        plays_at[t] = fake_voices_play_count(SFX_THRUST);
    }
    // Fuel 130, 129 ... 128 is the third update; then 64.
    EXPECT_EQ(plays_at[0], 0);
    EXPECT_EQ(plays_at[1], 1);
    EXPECT_EQ(plays_at[2], 2);
    EXPECT_EQ(fake_voice(fake_voices_last_play().voice).priority, 100);
}

TEST_F(MissileGame, ShapesAndTheirFlamesFollowTheClock)
{
    struct Case {
        const char* name;
        bool sam;
        int flame;
        int clock;
        std::vector<int> entries;
    };
    const Case cases[] = {
        {"SAM, clock 0: small flame", true, 1, 0, {72, 72, 71, 76, 75, 71}},
        {"SAM, clock 1: small flame", true, 1, 9, {72, 72, 71, 76, 75, 71}},
        {"SAM, clock 2: middle flame", true, 1, 2, {73, 73, 71, 76, 75, 71}},
        {"SAM, clock 3: middle flame", true, 1, 11, {73, 73, 71, 76, 75, 71}},
        {"SAM, clock 4: long flame", true, 1, 4, {74, 74, 71, 76, 75, 71}},
        {"SAM, clock 7: long flame", true, 1, 15, {74, 74, 71, 76, 75, 71}},
        {"SAM without flame", true, 0, 4, {71, 76, 75, 71}},
        {"jet, clock 5", false, 1, 5, {74, 74, 71, 71, 78, 77, 71}},
        {"jet without flame", false, 0, 5, {71, 71, 78, 77, 71}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_pen_start();
        game_clock = c.clock;
        pen_move_to(100, 100);
        pen_set_heading(0);
        if (c.sam)
            sam_missile_shape(c.flame);
        else
            jet_missile_shape(c.flame);
        std::vector<int> expected;
        for (int entry : c.entries)
            expected.push_back(palette[entry]);
        EXPECT_EQ(recorded_colours(), expected);
        EXPECT_EQ(pen_x(), 100);   // the pen is left where it was
        EXPECT_EQ(pen_y(), 100);
        EXPECT_EQ(pen_heading(), 0);
        // The nose is the last piece: 2 wide at its foot, ending at the tip.
        const RecordedPoly& nose = recorded_poly(recorded_poly_count() - 1);
        double foot = c.sam ? 100 - (-10 + 1 + 10) : 100 - (-7 + 1 + 14);
        EXPECT_NEAR(nose.poly.points[0].x, 98, 1e-3);
        EXPECT_NEAR(nose.poly.points[0].y, foot, 1e-3);
        EXPECT_NEAR(nose.poly.points[2].y, foot - (c.sam ? 6 : 8), 1e-3);
    }

    // The fins sit at the tail, 10 behind the pen for a SAM missile.
    recording_pen_start();
    pen_move_to(100, 100);
    sam_missile_shape(0);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].x, 95, 1e-3);
    EXPECT_NEAR(recorded_poly(0).poly.points[0].y, 110, 1e-3);
}

}  // namespace
