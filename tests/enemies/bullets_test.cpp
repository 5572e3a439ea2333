// Enemy bullets and flak shells: how they are fired, where they fly, what they strike in the
// air and on the ground, and their flickering pentagons.
#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/missiles.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/people.h"
#include "ground_fixture.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "world/entity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BulletGame : public GroundGame {
protected:
    // A projectile of `kind` made by hand at (x, y) moving (vx, vy).
    static Entity* place(const EntityKind& kind, double x, double y, double vx, double vy)
    {
        Entity* e = pool_take(&front_pool, 0);
        e->kind = &kind;
        e->life = &kind == &bullet_kind ? -1 : 150;
        e->x = x;
        e->y = y;
        e->vx = vx;
        e->vy = vy;
        e->angle = 0.0;
        e->dval[0] = 1.0;
        return e;
    }

    static int front_count() { return front_pool.count; }
};

TEST_F(BulletGame, FiringSetsLifePositionAndVelocity)
{
    struct Case {
        const char* name;
        bool moving;
        double base_vx, base_vy, heading, speed;
        double vx, vy;
    };
    const Case cases[] = {
        {"straight up", false, 0, 0, 0, 4, 0, -4},
        {"to the right", false, 0, 0, 90, 5, 5, 0},
        {"down and left", false, 0, 0, 225, 4, -4 * std::sqrt(0.5), 4 * std::sqrt(0.5)},
        {"half the shooter's motion added", true, 1.5, -0.5, 90, 4, 5.5, -0.5},
        {"shooter at rest", true, 0, 0, 180, 4, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        if (c.moving)
            bullet_fire_moving(100, 200, c.base_vx, c.base_vy, c.heading, c.speed);
        else
            bullet_fire(100, 200, c.heading, c.speed);
        ASSERT_EQ(front_pool.count, 1);
        const Entity* e = front_pool.active_tail;
        EXPECT_EQ(e->kind, &bullet_kind);
        EXPECT_EQ(e->life, -1);
        EXPECT_EQ(e->x, 100);
        EXPECT_EQ(e->y, 200);
        EXPECT_EQ(e->angle, 0);
        EXPECT_NEAR(e->vx, c.vx, 1e-7);   // the game's pi has ten digits
        EXPECT_NEAR(e->vy, c.vy, 1e-7);
    }
}

TEST_F(BulletGame, ABulletEndsInTheAirOnTheSaucerOrOnTheGroundAndNowhereElse)
{
    struct Case {
        const char* name;
        double x, y, vx, vy;
        bool saucer_landed;   // the saucer sits on the ground at x 2000, else hovers at (2000, 200)
        int damage;
        int ground_bursts;    // expl1 and a warm flash in mid_pool
        int pops;             // a warm ring in front_pool
        bool alive;
    };
    const Case cases[] = {
        {"flying on in the air", 1000, 200, 4, 0, false, 0, 0, 0, true},
        {"out of the left side", 1, 200, -2, 0, false, 0, 0, 0, false},
        {"out of the right side", 4479, 200, 2, 0, false, 0, 0, 0, false},
        {"out of the top", 1000, -479, 0, -2, false, 0, 0, 0, false},
        {"into the hovering saucer", 1996, 200, 4, 0, false, 1, 0, 1, false},
        {"just in the air, above the ground", 1000, 400, 0, 4.9, false, 0, 0, 0, true},
        {"reaching the ground exactly", 1000, 401, 0, 4, false, 0, 1, 0, false},
        // In the tick it reaches the ground it is not tested against the saucer sitting there.
        {"onto the ground under a landed saucer", 2000, 402, 0, 4, true, 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000, c.saucer_landed ? 387.5 : 200);
        if (c.saucer_landed) {
            saucer.landed = -1;
            saucer.gear = kSaucerGearDown;
        }
        pools_reset();
        Entity* e = place(bullet_kind, c.x, c.y, c.vx, c.vy);
        fake_voices_clear();
        tick();
        EXPECT_EQ(saucer.damage, c.damage);
        EXPECT_EQ(fake_voices_play_count(SFX_EXPL1), c.ground_bursts);
        EXPECT_EQ(count_kind(mid_pool, flash_warm_kind), c.ground_bursts);
        EXPECT_EQ(count_kind(front_pool, ring_warm_kind), c.pops);
        EXPECT_EQ(count_kind(front_pool, bullet_kind), c.alive ? 1 : 0);
        if (c.alive) {
            EXPECT_EQ(e->life, -2);   // set to -1 by its update, lowered by the pool
            EXPECT_EQ(e->angle, 18);
        }
        if (!c.alive && c.damage == 0 && c.ground_bursts == 0) {
            EXPECT_EQ(front_pool.count, 0);   // left the world without a trace
            EXPECT_EQ(mid_pool.count, 0);
        }
    }
}

TEST_F(BulletGame, AFlakShellPassesUpThroughTheSaucerButHitsItFalling)
{
    struct Case {
        const char* name;
        double vy;   // before this tick's gravity of 0.03
        int damage;
    };
    const Case cases[] = {
        {"rising fast", -1.5, 0},
        {"at the top of its arc", -0.03, 0},
        {"just turned downwards", -0.02, 1},
        {"falling", 1.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000, 300);
        pools_reset();
        // Placed so that its move this tick ends on the saucer's centre.
        Entity* e = place(flak_shell_kind, 2000, 300 - c.vy, 0, c.vy);
        tick();
        EXPECT_EQ(saucer.damage, c.damage);
        EXPECT_EQ(count_kind(front_pool, flak_shell_kind), c.damage ? 0 : 1);
        EXPECT_EQ(count_kind(front_pool, ring_warm_kind), c.damage);
        if (!c.damage) {
            EXPECT_NEAR(e->vy, c.vy + 0.03, 1e-12);
            EXPECT_NEAR(e->dval[0], 0.9975, 1e-12);
            EXPECT_EQ(e->angle, 18);
        }
    }
}

TEST_F(BulletGame, AShellRisingThroughTheSaucerStrikesItOnTheWayDown)
{
    // Launched 10 below the saucer's centre, it rises through the saucer to 271.75 at tick 50
    // and strikes on the way down, in the first tick it is back within the saucer's 20: its
    // height after n ticks is 310 - 1.5 n + 0.015 n (n - 1), 280.03 at n = 74.
    pin(2000, 300);
    pools_reset();
    place(flak_shell_kind, 2000, 310, 0, -1.5);
    int hit_tick = scenario_tick_until([] { return saucer.damage != 0; }, 200);
    EXPECT_EQ(saucer.damage, 1);
    EXPECT_EQ(hit_tick, 74);
    EXPECT_EQ(count_kind(front_pool, flak_shell_kind), 0);
}

TEST_F(BulletGame, AFlakShellBurstsOnTheGroundOrVanishesWhenItsLifeRunsOut)
{
    pin(2000, 100);
    pools_reset();
    Entity* grounded = place(flak_shell_kind, 1000, 404, 0, 2);
    fake_voices_clear();
    tick();
    EXPECT_EQ(grounded->y, 405);   // held on the ground line where it bursts
    EXPECT_EQ(fake_voices_play_count(SFX_EXPL1), 1);
    EXPECT_EQ(count_kind(mid_pool, flash_warm_kind), 1);
    EXPECT_EQ(count_kind(front_pool, flak_shell_kind), 0);

    // High in the sky it lives 151 ticks and then simply disappears.
    pools_reset();
    place(flak_shell_kind, 500, -300, 0, -1.5);
    fake_voices_clear();
    tick(150);
    EXPECT_EQ(count_kind(front_pool, flak_shell_kind), 1);
    tick();
    EXPECT_EQ(count_kind(front_pool, flak_shell_kind), 0);
    EXPECT_EQ(fake_voices_play_count(SFX_EXPL1), 0);
    EXPECT_EQ(front_pool.count, 0);
}

TEST_F(BulletGame, ABulletKillsOnlyAPersonWhereItLandsAShellOrAMissileThoseWithin5More)
{
    // A person on the ground line is 5 in size: a bullet's blast of reach 0 meets those within
    // 5 of it, a shell's or a missile's of reach 5 those within 10.
    struct Case {
        const char* name;
        const EntityKind* kind;
        double dx;
        int lost;
    };
    const Case cases[] = {
        {"bullet on the person", &bullet_kind, 0, 1},
        {"bullet 5 away", &bullet_kind, 5, 1},
        {"bullet 5.1 away", &bullet_kind, 5.1, 0},
        {"shell 10 away", &flak_shell_kind, 10, 1},
        {"shell 10.1 away", &flak_shell_kind, 10.1, 0},
        {"jet missile 10 away", &jet_missile_kind, 10, 1},
        {"jet missile 10 away the other side", &jet_missile_kind, -10, 1},
        {"jet missile 10.1 away", &jet_missile_kind, 10.1, 0},
        {"SAM missile 10 away", &sam_missile_kind, 10, 1},
        {"SAM missile 10.1 away", &sam_missile_kind, -10.1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(3000, 100);
        pools_reset();
        ASSERT_NE(person_spawn(1000, 1), 0);
        Entity* person = mid_pool.active_head;
        person->kind = &person_stand_kind;
        int lost = people_lost;
        Entity* e = place(*c.kind, 1000 + c.dx, 406, 0, 0);
        c.kind->update(e);
        EXPECT_EQ(e->life, 0);
        EXPECT_EQ(people_lost - lost, c.lost);
    }
}

TEST_F(BulletGame, TheTanksShellLeavesTheArmTipWithTheStrutsLean)
{
    tank.x = 2000;
    tank.y = 425;
    tank.tip_x = 10;
    tank.tip_y = 16;
    tank.scale = 1.25;
    tank.strut_angle = 30;
    tank.speed = -1;
    pools_reset();
    fake_voices_clear();
    flak_shell_fire();
    const Entity* e = first_of(front_pool, flak_shell_kind);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->life, 150);
    EXPECT_EQ(e->x, 2012.5);
    EXPECT_EQ(e->y, 405);
    EXPECT_EQ(e->vx, 0.75);   // 30 / 30 - 1 * 0.25
    EXPECT_EQ(e->vy, -1.5);
    EXPECT_EQ(e->dval[0], 1.0);
    const Entity* flash = first_of(front_pool, ring_warm_kind);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->y, 403);
    EXPECT_EQ(fake_voices_play_count(SFX_TANKGUN), 1);
    EXPECT_EQ(fake_voices_plays().back().frequency, 1000);

    // With front_pool full the shell is lost, but the shot is still heard.
    pools_reset();
    while (front_pool.free_head)
        place(bullet_kind, 10, 10, 0, 0);
    fake_voices_clear();
    flak_shell_fire();
    EXPECT_EQ(front_pool.count, kPoolSize);
    EXPECT_EQ(count_kind(front_pool, flak_shell_kind), 0);
    EXPECT_EQ(fake_voices_play_count(SFX_TANKGUN), 1);
}

TEST_F(BulletGame, BulletsAndShellsAreFlickeringPentagons)
{
    struct Case {
        const char* name;
        const EntityKind* kind;
        double size;
        int clock;
        int colour;
        double radius;
    };
    const Case cases[] = {
        {"bullet, clock 0: red", &bullet_kind, 1.0, 0, 5, 4},
        {"bullet, clock 8: yellow", &bullet_kind, 1.0, 8, 6, 4},
        {"bullet, clock 15: yellow", &bullet_kind, 1.0, 15, 6, 4},
        {"bullet, clock 16: red", &bullet_kind, 1.0, 16, 5, 4},
        {"new shell", &flak_shell_kind, 1.0, 7, 5, 5},
        {"shrunk shell", &flak_shell_kind, 0.5, 9, 6, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_pen_start();
        band_top = 0;
        game_clock = c.clock;
        Entity e{};
        e.kind = c.kind;
        e.angle = 90;
        e.dval[0] = c.size;
        c.kind->draw(&e, 100, 200);
        ASSERT_EQ(recorded_poly_count(), 1);
        const RecordedPoly& p = recorded_poly(0);
        EXPECT_EQ(p.colour, palette[c.colour]);
        ASSERT_EQ(p.poly.count, 6u);   // five corners and the first again
        // Heading 90 turned back by 90: the first corner lies straight up.
        EXPECT_NEAR(p.poly.points[0].x, 100, 1e-3);
        EXPECT_NEAR(p.poly.points[0].y, 200 - c.radius, 1e-3);
    }
}

}  // namespace
