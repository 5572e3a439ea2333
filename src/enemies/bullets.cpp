// Enemy bullets and flak shells: firing, flight, what they strike and their flickering pentagons.
#include "enemies/bullets.h"

#include "effects/effects.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/world.h"

namespace {

constexpr double kSpinPerTick = 18.0;
constexpr int kShellLife = 150;
constexpr double kShellLaunchVy = -1.5;   // upwards; gravity brings it back after 100 ticks
constexpr double kShellGravity = 0.03;
constexpr double kShellShrink = 0.0025;   // size per tick, from 1.0 at launch
constexpr double kShellKillReach = 5.0;

// The burst where a projectile meets the ground: bigger when it blew a prison door open.
void ground_blast(double x, double y, int opened)
{
    if (opened)
        fx_blast_big(x, y, 2.0, LAYER_MID);
    else
        fx_blast(x, y, 1.0, LAYER_MID);
}

void bullet_update(Entity* e)
{
    e->life = -1;   // lives until this handler ends it
    e->angle += kSpinPerTick;
    if (e->x < 0.0 || e->x > kWorldWidth || e->y < -kBandHeight || e->y > kBandHeight) {
        e->life = 0;   // left the world
    } else if (e->y < kProjectileGroundY) {
        if (saucer_hit_by(e->x, e->y, 0.0)) {
            e->life = 0;
            fx_pop(e->x, e->y, 1.0, LAYER_FRONT);
        }
    } else {
        int opened = prison_door_hit(e->x, 0.0);
        sound_play_at(SFX_EXPL1, 1.0f, e->x, 1000, 0);
        people_kill_near(e->x, 0.0);   // only a person right where it lands
        ground_blast(e->x, e->y, opened);
        e->life = 0;
    }
}

void flak_shell_update(Entity* e)
{
    e->angle += kSpinPerTick;
    e->vy += kShellGravity;
    e->dval[0] -= kShellShrink;
    if (e->y >= kProjectileGroundY) {
        e->y = kProjectileGroundY;
        e->life = 0;
        int opened = prison_door_hit(e->x, 0.0);
        people_kill_near(e->x, kShellKillReach);
        sound_play_at(SFX_EXPL1, 1.0f, e->x, 1000, 0);
        ground_blast(e->x, e->y, opened);
    } else if (e->vy > 0.0 && saucer_hit_by(e->x, e->y, 0.0)) {
        // Only on its way down: a rising shell passes through the saucer.
        e->life = 0;
        fx_pop(e->x, e->y, 1.0, LAYER_FRONT);
    }
}

// Yellow and red in turn every 8 ticks.
void pentagon_draw(const Entity* e, double screen_x, double y, double radius)
{
    if (view_misses(screen_x, band_top + y, radius))
        return;
    pen_move_to(screen_x, band_top + y);
    pen_set_heading(e->angle);
    pen_set_colour(palette[(game_clock & 8) ? kPaletteYellow : kPaletteRed]);
    draw_ngon(radius, 5);
}

void bullet_draw(Entity* e, double screen_x, double y) { pentagon_draw(e, screen_x, y, 4.0); }

void flak_shell_draw(Entity* e, double screen_x, double y) { pentagon_draw(e, screen_x, y, 5.0 * e->dval[0]); }

Entity* projectile_take(const EntityKind& kind, double x, double y)
{
    Entity* e = pool_take(&front_pool, 0);
    e->kind = &kind;
    e->x = x;
    e->y = y;
    e->angle = 0.0;
    return e;
}

}  // namespace

constexpr EntityKind bullet_kind = {
    .update = bullet_update,
    .draw = bullet_draw,
    .expire = entity_no_op,
};

constexpr EntityKind flak_shell_kind = {
    .update = flak_shell_update,
    .draw = flak_shell_draw,
    .expire = entity_no_op,
};

void bullet_fire(double x, double y, double heading, double speed)
{
    bullet_fire_moving(x, y, 0.0, 0.0, heading, speed);
}

void bullet_fire_moving(double x, double y, double base_vx, double base_vy, double heading, double speed)
{
    Entity* e = projectile_take(bullet_kind, x, y);
    e->life = -1;
    double vx = 0.0;
    double vy = 0.0;
    polar_to_velocity(heading, speed, &vx, &vy);
    e->vx = base_vx + vx;
    e->vy = base_vy + vy;
}

void flak_shell_fire()
{
    // From the launcher arm's tip; tip_y points up in the tank's pen frame.
    Entity* e = projectile_take(flak_shell_kind, tank.x + tank.tip_x * tank.scale,
                                tank.y - tank.tip_y * tank.scale);
    e->life = kShellLife;
    e->dval[0] = 1.0;
    fx_ring_warm(e->x, e->y - 2.0, 0.6, 10, LAYER_FRONT);   // the muzzle flash
    // The strut's lean throws it sideways, and it keeps a quarter of the tank's speed.
    e->vx = tank.strut_angle / 30.0 + tank.speed * 0.25;
    e->vy = kShellLaunchVy;
    sound_play_at(SFX_TANKGUN, 1.0f, tank.x, 1000, 0);
}
