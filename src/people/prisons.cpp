// The prison list: placing the buildings, blowing a door open, letting the people out,
// putting them back after a lost saucer, and the rubble a blown door throws out.
#include "people/prisons.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/sites.h"
#include "people/people.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

Prison prisons[kPrisonMax] = {};
int prison_count = 0;

namespace {

constexpr double kDoorOffset = 15.0;      // the door is this far left of the prison's x
constexpr double kDoorReach = 30.0;       // added to the caller's reach
constexpr int kReleaseTicks = 64;         // one person out every 64 ticks of game_clock
constexpr int kReleaseScatter = 15;       // a freed person appears within this of the door
constexpr int kPrisonRoom = 12;           // a refill puts at most this many into a prison

// Raised for every prison opened; the value doubles as the ruin's drawing seed.
int open_counter = kPrisonFirstOpened - 1;

// Rubble: thrown from just above the door, lands and bounces on the ground.
constexpr int kRubbleLife = 300;
constexpr double kRubbleStartY = 378.0;
constexpr double kRubbleGround = 405.0;
constexpr double kRubbleBounce = 0.75;    // a bounce keeps three quarters of the speed
constexpr double kGravity = 0.03;


double& rubble_size(Entity& e) { return e.dval[0]; }
double& rubble_spin(Entity& e) { return e.dval[1]; }
double& rubble_shrink(Entity& e) { return e.dval[2]; }
int& rubble_sides(Entity& e) { return e.ival[0]; }
int& rubble_colour(Entity& e) { return e.ival[1]; }

void rubble_update(Entity* e)
{
    if (e->y > kRubbleGround) {
        e->y = kRubbleGround;
        e->vy = -kRubbleBounce * e->vy;
        e->vx = kRubbleBounce * e->vx;
    }
    e->vy += kGravity;
    e->angle += rubble_spin(*e);
    rubble_size(*e) -= rubble_shrink(*e);
}

void rubble_draw(Entity* e, double screen_x, double y)
{
    if (view_misses(screen_x, band_top + y, rubble_size(*e)))
        return;
    pen_move_to(screen_x, band_top + y);
    pen_set_heading(e->angle);
    pen_set_colour(rubble_colour(*e));
    draw_ngon(rubble_size(*e), rubble_sides(*e));
}

// One kind of piece of the burst. The draws are made in this order: heading, size, spin
// (its amount, then its direction), sides when they vary, speed.
struct RubbleGroup {
    int count;
    double spin_base, spin_spread;   // spin = (unit * spread + base) * sign
    int sides_lo, sides_hi;          // drawn when they differ
    int colour;                      // palette entry
    double speed_lo, speed_hi;
};

constexpr RubbleGroup kRubbleGroups[] = {
    {.count = 5, .spin_base = 1, .spin_spread = 9, .sides_lo = 3, .sides_hi = 4,
     .colour = kPaletteStone, .speed_lo = 1, .speed_hi = 4},
    {.count = 10, .spin_base = 5, .spin_spread = 12, .sides_lo = 3, .sides_hi = 3,
     .colour = kPaletteWall, .speed_lo = 3, .speed_hi = 7},
};

constexpr float kRubbleSizeLo = 3.0f;
constexpr float kRubbleSizeHi = 10.0f;
constexpr int kFullTurn = 360;

void rubble_piece(double door_x, const RubbleGroup& g)
{
    Entity* e = pool_take(&mid_pool, 0);
    e->kind = &rubble_kind;
    e->life = kRubbleLife;
    e->x = door_x;
    e->y = kRubbleStartY;
    e->angle = rng_next(rng_current) % kFullTurn;
    double size = rng_range(rng_current, kRubbleSizeLo, kRubbleSizeHi);
    double spin = rng_unit(rng_current) * g.spin_spread + g.spin_base;
    spin *= rng_sign(rng_current);
    int sides = g.sides_lo;
    if (g.sides_hi != g.sides_lo)
        sides = rng_int(rng_current, g.sides_lo, g.sides_hi);
    double speed = rng_range(rng_current, static_cast<float>(g.speed_lo),
                             static_cast<float>(g.speed_hi));
    rubble_size(*e) = size;
    rubble_spin(*e) = spin;
    rubble_shrink(*e) = size / kRubbleLife;
    rubble_sides(*e) = sides;
    rubble_colour(*e) = palette[g.colour];
    polar_to_velocity(e->angle, speed, &e->vx, &e->vy);
}

double door_of(const Prison& p) { return p.x - kDoorOffset; }

}  // namespace

const EntityKind rubble_kind = {
    .update = rubble_update,
    .draw = rubble_draw,
    .expire = entity_no_op,
};

void prisons_reset()
{
    prison_count = 0;
    open_counter = kPrisonFirstOpened - 1;
}

void prisons_add(int n, int people)
{
    for (int i = 0; i < n && prison_count < kPrisonMax; ++i) {
        double x = site_take_building();
        if (x < 0.0)
            return;
        prisons[prison_count++] = Prison{.opened = 0, .people = people, .x = x};
        // The game counts from the people actually placed: the landscape may run out of
        // sites before the last prison.
        people_placed += people;
    }
}

int prison_door_hit(double x, double reach)
{
    for (int i = 0; i < prison_count; ++i) {
        Prison& p = prisons[i];
        if (p.opened != 0)
            continue;
        double d = door_of(p) - x;
        if (d < 0.0)
            d = -d;
        if (d > reach + kDoorReach)
            continue;
        p.opened = ++open_counter;
        fx_rubble(door_of(p));
        sound_play_at(SFX_DOORHIT, 1.0f, p.x, 1000 + rng_next(rng_current) % 200, 0);
        return kTrue;
    }
    return 0;
}

void prisons_release()
{
    if (game_clock % kReleaseTicks != 0)
        return;
    for (int i = 0; i < prison_count; ++i) {
        Prison& p = prisons[i];
        if (p.opened == 0 || p.people <= 0)
            continue;
        double x = door_of(p) + rng_int(rng_current, -kReleaseScatter, kReleaseScatter);
        // A full yard (or pool) keeps the person inside until the next release.
        if (person_spawn(x, 0))
            p.people -= 1;
    }
}

void prisons_refill()
{
    int n = people_alive;
    people_alive = 0;
    for (; n > 0; --n) {
        for (int i = 0; i < prison_count; ++i) {
            if (prisons[i].people < kPrisonRoom) {
                prisons[i].people += 1;
                break;
            }
        }
        // A person for whom no prison has room is dropped.
    }
}

void fx_rubble(double door_x)
{
    for (const RubbleGroup& g : kRubbleGroups) {
        for (int i = 0; i < g.count; ++i)
            rubble_piece(door_x, g);
    }
}
