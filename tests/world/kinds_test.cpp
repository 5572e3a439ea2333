// The geometry every kind shares, and a kind switching its behaviour mid-life.
#include <gtest/gtest.h>

#include "world/entity.h"
#include "world/kinds.h"

namespace {

// A touch counts as a hit. In the first case the centres are 3 and 4 apart, a distance of 5, which
// equals 3 + 2. Moving one centre by a millionth makes it a miss. Two circles of radius 0 at the
// same point still hit.
TEST(HitTest, CirclesTouchingOrOverlappingHit)
{
    struct Case {
        const char* what;
        double ax, ay, ar, bx, by, br;
        int hit;
    };
    const Case cases[] = {
        {.what = "exactly touching", .ax = 0, .ay = 0, .ar = 3, .bx = 3, .by = 4, .br = 2, .hit = 1},
        {.what = "a hair apart", .ax = 0, .ay = 0, .ar = 3, .bx = 3, .by = 4.000001, .br = 2, .hit = 0},
        {.what = "overlapping", .ax = 10, .ay = 10, .ar = 5, .bx = 12, .by = 9, .br = 1, .hit = 1},
        {.what = "far apart", .ax = 0, .ay = 0, .ar = 5, .bx = 100, .by = 0, .br = 5, .hit = 0},
        {.what = "same point", .ax = 7, .ay = -2, .ar = 0, .bx = 7, .by = -2, .br = 0, .hit = 1},
        {.what = "two points apart", .ax = 7, .ay = -2, .ar = 0, .bx = 7, .by = -1.999, .br = 0, .hit = 0},
        {.what = "point on a rim", .ax = 0, .ay = 0, .ar = 0, .bx = 0, .by = 5, .br = 5, .hit = 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hit_test(c.ax, c.ay, c.ar, c.bx, c.by, c.br), c.hit) << c.what;
        // Each case is run again with the circles swapped, so the result must not depend on which
        // circle is passed first.
        EXPECT_EQ(hit_test(c.bx, c.by, c.br, c.ax, c.ay, c.ar), c.hit) << c.what << " (swapped)";
    }
}

TEST(PolarToVelocity, ZeroIsUpAndNinetyIsRight)
{
    struct Case {
        double angle, speed, vx, vy;
    };
    // Angles are in degrees, clockwise from up, with y growing downward. So 0 gives vy = -speed,
    // 90 gives vx = +speed, and 45 at speed 1 gives two components of size sin 45°.
    const Case cases[] = {
        {.angle = 0, .speed = 2, .vx = 0, .vy = -2},
        {.angle = 90, .speed = 2, .vx = 2, .vy = 0},
        {.angle = 180, .speed = 1, .vx = 0, .vy = 1},
        {.angle = -90, .speed = 3, .vx = -3, .vy = 0},
        {.angle = 45, .speed = 1, .vx = 0.7071067811865476, .vy = -0.7071067811865476},
    };
    for (const Case& c : cases) {
        // Both outputs start at 99, so a call that leaves one of them unwritten fails rather than
        // passing by chance.
        double vx = 99.0;
        double vy = 99.0;
        polar_to_velocity(c.angle, c.speed, &vx, &vy);
        EXPECT_NEAR(vx, c.vx, 1e-8) << "angle " << c.angle;
        EXPECT_NEAR(vy, c.vy, 1e-8) << "angle " << c.angle;
    }
}

// A kind that becomes another in its first update.
int first_updates = 0;
// The kinds' functions receive only the entity, so their calls are counted in file globals, which
// the test zeroes before it starts.
int second_updates = 0;
int first_draws = 0;
int second_draws = 0;

void second_update(Entity*) { second_updates += 1; }
void second_draw(Entity*, double, double) { second_draws += 1; }
constexpr EntityKind second_kind = {.update = second_update, .draw = second_draw, .expire = entity_no_op};

void first_update(Entity* e)
{
    first_updates += 1;
    e->kind = &second_kind;
}
void first_draw(Entity*, double, double) { first_draws += 1; }
constexpr EntityKind first_kind = {.update = first_update, .draw = first_draw, .expire = entity_no_op};

TEST(EntityKinds, KindReplacedInItsUpdateDrawsAndUpdatesAsTheNewKind)
{
    pools_reset();
    first_updates = second_updates = first_draws = second_draws = 0;
    Entity* e = entity_spawn(LAYER_MID);
    e->kind = &first_kind;
    // Life -1 keeps the record alive through both ticks, so it is updated again rather than
    // expired.
    e->life = -1;
    e->vx = e->vy = 0.0;

    pools_update();
    // The draw after the update goes through the new kind, so first_draw is never called.
    pool_draw(&mid_pool);
    EXPECT_EQ(first_updates, 1);
    EXPECT_EQ(second_updates, 0);
    EXPECT_EQ(first_draws, 0);
    EXPECT_EQ(second_draws, 1);
    EXPECT_EQ(e->kind, &second_kind);

    // On the next tick only second_update runs, which shows the change of kind stuck.
    pools_update();
    EXPECT_EQ(first_updates, 1);
    EXPECT_EQ(second_updates, 1);
}

}  // namespace
