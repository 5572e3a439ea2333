// The people: their four kinds, release and set-down, walking, boarding, the lift in the
// home base's beam, blasts that kill them, and the counters the rest of the game reads.
#include "people/people.h"

#include <cmath>

#include "effects/effects.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "people/person.h"
#include "saucer/passengers.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/scoring.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"
#include "world/world.h"

int people_alive = 0;
int people_lost = 0;
int people_saved = 0;
int people_lifting = 0;
int person_called = 0;
int people_placed = kPeopleTotal;

namespace {

constexpr double kFadeStep = 0.02;        // an appearing person is fully there after 50 ticks
constexpr double kGravity = 0.03;
constexpr double kWalkSpeed = 0.5;
constexpr double kHopSpeed = -0.25;
constexpr double kHopSnapY = 402.75;      // a hop begun this high puts the walker back down
constexpr double kWorldMargin = 10.0;     // people turn back this far from either end
constexpr double kBaseReach = 50.0;       // a set-down person stops heading for the base here
constexpr double kBoardReach = 3.0;       // close enough to climb the ramp
constexpr double kCallReach = 640.0;      // a landed saucer with room calls people this near
constexpr double kLiftAccel = 0.03;       // upwards, per tick
constexpr double kLiftDrag = 0.995;
constexpr double kBeamHalfWidth = 70.0;   // lifted people bounce inside this
constexpr double kPersonRadius = 5.0;
constexpr double kBlastGroundY = 402.0;
constexpr int kSavedPoints = 1000;
constexpr float kBoardVolume = 0.75f;
constexpr int kNormalPitch = 1000;
// A wandering person reconsiders every 16 ticks; of the 21 outcomes of the draw, 0 stops,
// 1 walks right, 2 walks left, the rest change nothing.
constexpr int kWanderMask = 15;
constexpr int kWanderDrawMax = 20;

void become_walking(Entity& e) { e.kind = &person_walk_kind; }
void become_standing(Entity& e) { e.kind = &person_stand_kind; }

void wander(Entity& e)
{
    if ((game_clock & kWanderMask) != 0)
        return;
    switch (rng_int(rng_current, 0, kWanderDrawMax)) {
    case 0:
        person_dir(e) = 0;
        become_standing(e);
        break;
    case 1:
        person_dir(e) = 1;
        become_walking(e);
        break;
    case 2:
        person_dir(e) = -1;
        become_walking(e);
        break;
    default:
        break;
    }
}

// Walks towards the point, or wanders once within reach of it.
void head_for(Entity& e, double target_x, double reach)
{
    double d = target_x - e.x;
    if (d > reach) {
        person_dir(e) = 1;
        become_walking(e);
    } else if (d < -reach) {
        person_dir(e) = -1;
        become_walking(e);
    } else {
        wander(e);
    }
}

// Climbs the ramp if it is fully out; the expire handler takes people_alive back down in
// this same tick, so the passenger is now counted only through the saucer's aboard.
void person_board(Entity& e)
{
    if (!saucer_try_board())
        return;
    sound_play_at(SFX_BOARD, kBoardVolume, centre_x, kNormalPitch, 0);
    people_alive += 1;
    e.life = 0;
}

// A landed saucer with room calls every person within 640 units; at it they stand and wait
// for the ramp.
void go_to_saucer(Entity& e)
{
    double d = saucer.x - e.x;
    if (std::fabs(d) <= kBoardReach) {
        person_board(e);
        person_called = kTrue;
        person_dir(e) = 0;
        become_standing(e);
    } else if (d > kBoardReach && d < kCallReach) {
        person_called = kTrue;
        person_dir(e) = 1;
        become_walking(e);
    } else if (d < -kBoardReach && d > -kCallReach) {
        person_called = kTrue;
        person_dir(e) = -1;
        become_walking(e);
    } else {
        wander(e);
    }
}

void decide(Entity& e)
{
    if (person_unloaded(e))
        head_for(e, home_base.x, kBaseReach);
    else if (saucer.landed && !saucer_is_full())
        go_to_saucer(e);
    else
        wander(e);
}

// Walking and standing people.
void person_update(Entity* e)
{
    // 1. The stride phase, before anything moves the person.
    const double phase = std::fmod(e->x, kPersonStride);
    // 2. Killed or gone aboard earlier in this tick.
    if (e->life == 0)
        return;
    // 3.
    e->life = -1;
    // 4. Ground and gravity.
    if (e->y > kPersonGroundY) {
        e->y = kPersonGroundY;
        e->vy = 0;
    }
    e->vy += kGravity;
    // 5. The beam takes them; they drift on sideways as they rise.
    if (home_base_beam_test(e->x)) {
        e->vy = 0;
        e->kind = &person_lift_kind;
        people_lifting += 1;
    } else {
        // 6.
        decide(*e);
    }
    // 7. A walker hops a little once every stride.
    if (phase < 1.0 && e->kind == &person_walk_kind) {
        e->vy = kHopSpeed;
        if (e->y < kHopSnapY)
            e->y = kPersonGroundY;
    }
    // 8. The ends of the world turn them back.
    if (e->x <= kWorldMargin) {
        e->x = kWorldMargin;
        person_dir(*e) = -person_dir(*e);
    } else if (e->x >= kWorldWidth - kWorldMargin) {
        e->x = kWorldWidth - kWorldMargin;
        person_dir(*e) = -person_dir(*e);
    }
    // 9.
    e->vx = kWalkSpeed * person_dir(*e);
}

void appear_update(Entity* e)
{
    e->life = -1;
    person_fade(*e) += kFadeStep;
    if (person_fade(*e) >= 1.0) {
        person_fade(*e) = 1.0;
        become_walking(*e);
    }
}

// Rises faster and faster, bouncing between the beam's sides; saved off the top of the world.
void lift_update(Entity* e)
{
    e->life = -1;
    e->vy -= kLiftAccel;
    e->vx *= kLiftDrag;
    if (e->x < home_base.x - kBeamHalfWidth) {
        e->x = home_base.x - kBeamHalfWidth;
        e->vx = -0.5 * e->vx;
    } else if (e->x > home_base.x + kBeamHalfWidth) {
        e->x = home_base.x + kBeamHalfWidth;
        e->vx = -0.5 * e->vx;
    }
    if (e->y < 0) {
        e->life = 0;
        people_saved += 1;
        score_add(kSavedPoints);
    }
}

// A killed person left people_alive when they were killed.
void person_expire(Entity* e)
{
    if (!person_killed(*e))
        people_alive -= 1;
}

void lift_expire(Entity*)
{
    people_alive -= 1;
    people_lifting -= 1;
}

bool killable(const Entity& e)
{
    return (e.kind == &person_walk_kind || e.kind == &person_stand_kind) && e.life != 0;
}

}  // namespace

constexpr EntityKind person_appear_kind = {
    .update = appear_update, .draw = person_draw_appearing, .expire = person_expire};
constexpr EntityKind person_walk_kind = {
    .update = person_update, .draw = person_draw_walking, .expire = person_expire};
constexpr EntityKind person_stand_kind = {
    .update = person_update, .draw = person_draw_standing, .expire = person_expire};
constexpr EntityKind person_lift_kind = {
    .update = lift_update, .draw = person_draw_standing, .expire = lift_expire};

void people_reset()
{
    people_alive = 0;
    people_lost = 0;
    people_saved = 0;
    people_lifting = 0;
    person_called = 0;
    people_placed = 0;
}

int people_remaining() { return people_placed - people_lost - people_saved; }

int person_spawn(double x, int unloaded)
{
    // At most 16 out of the prisons at a time; those set down from the saucer were counted
    // when they left their prison.
    if (people_alive >= kPeopleOutMax && !unloaded)
        return 0;
    Entity* e = pool_take(&mid_pool, 1);
    if (entity_is_sink(e))
        return 0;
    e->x = x;
    e->y = kPersonSpawnY;
    e->prev_x = e->x;
    e->prev_y = e->y;
    e->vx = 0;
    e->vy = 0;
    e->angle = 0;
    e->life = -1;
    person_fade(*e) = 0;
    person_dir(*e) = rng_sign(rng_current);
    person_unloaded(*e) = unloaded;
    person_killed(*e) = 0;
    if (unloaded) {
        e->kind = &person_walk_kind;
    } else {
        e->kind = &person_appear_kind;
        people_alive += 1;
    }
    return kTrue;
}

void people_kill_near(double x, double r)
{
    // While the saucer departs or dies, blasts spare the people.
    if (saucer.immune)
        return;
    for (Entity* e = mid_pool_first(); e; e = entity_next(e)) {
        if (killable(*e) && hit_test(e->x, e->y, kPersonRadius, x, kBlastGroundY, r))
            person_kill(e);
    }
}

// The person counts as lost at once and no longer as out, even though the record stays in
// the pool until its own walk releases it: a blast from the front pool comes after the
// people's walk, and a sortie change before the next walk must not put them back in a prison.
void person_kill(Entity* e)
{
    people_lost += 1;
    people_alive -= 1;
    person_killed(*e) = 1;
    e->life = 0;
    fx_smoke_purple(e->x, e->y, 1, 3, 1, LAYER_MID);
    fx_shards_magenta_green(e->x, e->y, 4, 180, 4, 5);
    sound_play_at(SFX_KILL, 1.0f, e->x, kNormalPitch, 0);
}
