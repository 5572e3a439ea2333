// Missiles in flight: launch, the SAM missile's surfacing, steering with wobble, thrust and
// drag, being shot down, contact, the ground burst and running out of fuel.
#include "enemies/missiles.h"

#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/pen_points.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "sortie/scoring.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"
#include "world/world.h"

double missile_thrust = 0.05;

namespace {

constexpr int kSamFuel = 750;
// A SAM missile leaves its launcher behind the scenery and flies straight until its fuel
// reaches this, then comes out in front of everything and starts to home.
constexpr int kSamSurfaceLife = 725;
constexpr int kThrustSoundTicks = 64;
constexpr int kThrustPriority = 100;
constexpr double kLostLeft = -320.0;
constexpr double kLostRight = kWorldWidth + 320.0;
constexpr double kLostTop = -kBandHeight;
constexpr double kDragX = 0.99;
constexpr double kDragY = 0.9875;
constexpr double kShotReach = 7.0;
constexpr int kShotDownPoints = 250;
constexpr double kWobbleLimit = 30.0;
constexpr double kKillReach = 5.0;

double& wobble(Entity* m) { return m->dval[0]; }

void play_at(Sample sample, double x) { sound_play_at(sample, 1.0f, x, 1000, 0); }

void steer(Entity* m)
{
    if (saucer_out_of_play())
        return;
    double h = face_point_heading(m->x, m->y, saucer.x, saucer.y);
    int r = rng_next(rng_current) % 5;
    if (r == 0)
        wobble(m) += 1.0;
    else if (r == 4)
        wobble(m) -= 1.0;
    if (wobble(m) > kWobbleLimit)
        wobble(m) = kWobbleLimit;
    if (wobble(m) < -kWobbleLimit)
        wobble(m) = -kWobbleLimit;
    m->angle = h + wobble(m);
}

// The launching record hands over to a twin at the back of front_pool, which is walked later
// in this same tick.
void surface(Entity* m)
{
    Entity* twin = pool_take(&front_pool, 0);
    twin->kind = m->kind;
    twin->life = kSamSurfaceLife - 1;
    twin->angle = m->angle;
    twin->x = m->x;
    twin->y = m->y;
    twin->prev_x = m->prev_x;
    twin->prev_y = m->prev_y;
    twin->vx = m->vx;
    twin->vy = m->vy;
    wobble(twin) = wobble(m);
    m->life = 0;
}

void ground_burst(Entity* m)
{
    m->y = kProjectileGroundY;
    int opened = prison_door_hit(m->x, 0.0);
    people_kill_near(m->x, kKillReach);
    if (opened) {
        play_at(SFX_EXPL4, m->x);
        fx_blast_big(m->x, m->y, 2.0, LAYER_MID);
        fx_smoke_black(m->x, m->y, 1.0, 4.0, 2, LAYER_MID);
    } else {
        fx_blast(m->x, m->y, 1.25, LAYER_MID);
        fx_smoke_black(m->x, m->y, 1.0, 4.0, 1, LAYER_MID);
        play_at(SFX_EXPL2, m->x);
    }
    m->life = 0;
}

void missile_update(Entity* m)
{
    if (m->life == 0) {
        // Out of fuel in the air: a small burst that harms nothing.
        fx_pop(m->x, m->y, 1.0, LAYER_FRONT);
        fx_smoke_black(m->x, m->y, 1.0, 4.0, 1, LAYER_MID);
        play_at(SFX_EXPL2, m->x);
        return;
    }
    if (m->life % kThrustSoundTicks == 0) {
        int voice = sound_play_at(SFX_THRUST, 1.0f, m->x, 1000, 0);
        if (voice >= 0)
            sound_voice_priority(voice, kThrustPriority);
    }
    if (m->x < kLostLeft || m->x > kLostRight || m->y < kLostTop) {
        m->life = 0;
        return;
    }
    if (m->y >= kProjectileGroundY) {
        ground_burst(m);
        return;
    }

    if (m->kind == &sam_missile_kind && m->life == kSamSurfaceLife) {
        surface(m);
        return;
    }
    if (m->kind != &sam_missile_kind || m->life <= kSamSurfaceLife)
        steer(m);

    double ax = 0.0;
    double ay = 0.0;
    polar_to_velocity(m->angle, missile_thrust, &ax, &ay);
    m->vx = m->vx * kDragX + ax;
    m->vy = m->vy * kDragY + ay;

    if (shots_hit_test(m->x, m->y, kShotReach)) {
        // Shot down by a side gun: points, but no hit towards the next alert level.
        m->life = 0;
        fx_pop(m->x, m->y, 1.25, LAYER_FRONT);
        play_at(SFX_EXPL2, m->x);
        fx_smoke_black(m->x, m->y, 1.0, 4.0, 1, LAYER_MID);
        score_add(kShotDownPoints);
        return;
    }
    if (saucer_hit_by(m->x, m->y, 0.0)) {
        m->life = 0;
        fx_smoke_black(m->x, m->y, 1.0, 4.0, 2, LAYER_FRONT);
        fx_pop(m->x, m->y, 1.25, LAYER_FRONT);
    }
    view_focus_on(m->x);
}

Entity* missile_take(EntityPool* pool, const EntityKind& kind, double x, double y, double heading, int life)
{
    Entity* m = pool_take(pool, 0);
    m->kind = &kind;
    m->life = life;
    m->angle = heading;
    wobble(m) = 0.0;
    m->x = x;
    m->y = y;
    return m;
}

}  // namespace

constexpr EntityKind sam_missile_kind = {
    .update = missile_update,
    .draw = sam_missile_draw,
    .expire = entity_no_op,
};

constexpr EntityKind jet_missile_kind = {
    .update = missile_update,
    .draw = jet_missile_draw,
    .expire = entity_no_op,
};

void missiles_set_thrust(double t) { missile_thrust = t; }

void sam_missile_fire(double x, double y, double heading)
{
    Entity* m = missile_take(&back_pool, sam_missile_kind, x, y, heading, kSamFuel);
    polar_to_velocity(heading, 1.0, &m->vx, &m->vy);
    play_at(SFX_SAMSHOT, x);
}

void jet_missile_fire(double x, double y, double extra_vy, double heading, double speed, int life)
{
    Entity* m = missile_take(&front_pool, jet_missile_kind, x, y, heading, life);
    polar_to_velocity(heading, speed, &m->vx, &m->vy);
    m->vy += extra_vy;
}
