// The tank: it hunts the saucer along the road, aims its launcher arm, lobs flak shells and,
// once hit, explodes for 50 ticks before coming back from the far edge of the world.
#include "enemies/tank.h"

#include <cmath>

#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/pen_points.h"
#include "gfx/degrees.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"
#include "world/world.h"

Tank tank;
int tank_voice = kNoVoice;
double tank_max_speed = 1.5;
int tank_fire_interval = 125;

namespace {

constexpr double kRoadY = 425.0;
constexpr double kEnterLeftX = -160.0;
constexpr double kEnterRightX = kWorldWidth + 160.0;
constexpr double kAccel = 0.025;            // per tick, also the rolling friction
constexpr double kLoiterDistance = 240.0;   // within this in x it stops hunting the saucer
constexpr int kShuffleTicks = 64;           // a loitering tank may change its mind this often
constexpr double kAimHeight = 165.0;        // it aims at this height above the saucer's x
constexpr double kLowSky = 165.0;           // it fires only at a saucer at or below this y
constexpr double kArmLimit = 30.0;
constexpr double kArmSwing = 0.5;           // degrees per tick
constexpr double kArmLength = 50.0;
constexpr double kArmHeight = 16.0;
constexpr double kScale = 1.25;
constexpr int kDeathTicks = 50;
constexpr double kHitReach = 30.0;
constexpr int kExplosionPriority = 160;

void accelerate(double d)
{
    tank.speed += d * kAccel;
    if (tank.speed > tank_max_speed)
        tank.speed = tank_max_speed;
    if (tank.speed < -tank_max_speed)
        tank.speed = -tank_max_speed;
}

// Rolling to a stop without overshooting.
void friction()
{
    if (tank.speed > 0.0)
        tank.speed = tank.speed > kAccel ? tank.speed - kAccel : 0.0;
    else if (tank.speed < 0.0)
        tank.speed = tank.speed < -kAccel ? tank.speed + kAccel : 0.0;
}

// Hunt the saucer from afar; near it, shuffle at random.
void decide()
{
    if (saucer_out_of_play())
        return;
    if (saucer.x - kLoiterDistance > tank.x) {
        tank.drive = 1.0;
    } else if (saucer.x + kLoiterDistance < tank.x) {
        tank.drive = -1.0;
    } else {
        tank.out_of_range = 0;
        if (game_clock % kShuffleTicks == 0) {
            switch (rng_int(rng_current, 0, 4)) {
            case 0: tank.drive = 0.0; break;
            case 1: tank.drive = 1.0; break;
            case 2: tank.drive = -1.0; break;
            default: break;   // 3 or 4: carry on
            }
        }
    }
}

void drive()
{
    tank.out_of_range = -1;
    if (tank.x > kWorldWidth) {
        tank.drive = -1.0;
        accelerate(tank.drive);
    } else if (tank.x < 0.0) {
        tank.drive = 1.0;
        accelerate(tank.drive);
    } else {
        if (tank.dying)
            tank.drive = 0.0;
        else
            decide();
        if (tank.drive != 0.0)
            accelerate(tank.drive);
        else
            friction();
    }
    tank.x += tank.speed;
    tank.y = kRoadY - std::fmod(tank.x, 1.0);   // it bobs by up to a unit as it rolls
    tank.wheel_phase += tank.speed * 3.0;
    if (tank.reload != 0)
        tank.reload -= 1;
    float pitch = static_cast<float>(1.5 + std::fabs(tank.speed) * 2.0 / 3.0);
    tank_voice = sound_loop_update(tank_voice, SFX_TANK, 0.75f, tank.x, pitch, 1);
}

void swing()
{
    if (tank.arm <= tank.arm_target) {
        tank.arm += kArmSwing;
        if (tank.arm >= tank.arm_target) {
            tank.arm = tank.arm_target;
            tank.turning = 0;
        }
    } else {
        tank.arm -= kArmSwing;
        if (tank.arm <= tank.arm_target) {
            tank.arm = tank.arm_target;
            tank.turning = 0;
        }
    }
}

// Points the arm at a spot high above the saucer and fires when the saucer flies low.
void aim()
{
    double heading = face_point_heading(tank.x, tank.y, saucer.x, kAimHeight);
    double target = heading * 0.5;
    if (target > kArmLimit)
        target = kArmLimit;
    if (target < -kArmLimit)
        target = -kArmLimit;
    tank.arm_target = target;
    if (tank.reload == 0 && saucer.y >= kLowSky) {
        tank.reload = tank_fire_interval;
        flak_shell_fire();
    }
}

void turret()
{
    if (tank.out_of_range) {
        tank.arm_target = saucer.x < tank.x ? -kArmLimit : kArmLimit;
        swing();
    } else if (tank.turning) {
        swing();
    } else {
        aim();
        tank.turning = -1;   // the swing starts next tick
    }
}

void arm_geometry()
{
    tank.arm_sin = std::sin(tank.arm * kDegToRad);
    tank.tip_x = kArmLength * tank.arm_sin;
    tank.tip_y = kArmHeight;
    // The strut leans along the line from the hull's centre to the tip.
    double h = face_point_heading(0.0, 0.0, tank.tip_x, kArmHeight);
    tank.strut_angle = -std::fmod(h + 180.0, 360.0);
}

// A random point within 2 to 40 of the reference point: the heading is drawn first, then the
// distance.
void blast_point(double* px, double* py)
{
    const double heading = rng_next(rng_current) % 360;
    const double distance = rng_range(rng_current, 2, 40);
    const PenPoint p = pen_walk_forward(tank.x, tank.y, heading, distance);
    *px = p.x;
    *py = p.y;
}

int random_pitch() { return 1000 + rng_next(rng_current) % 200; }

void death_step()
{
    tank.dying -= 1;
    if (tank.dying == 0) {
        fx_scorch(tank.x, 450.0, 5.0, LAYER_BACK);
        int voice = sound_play_at(SFX_EXPL3, 1.0f, tank.x, random_pitch(), 0);
        if (voice >= 0)
            sound_voice_priority(voice, kExplosionPriority);
        tank_reset();
        return;
    }
    double px = 0.0;
    double py = 0.0;
    if (tank.dying >= 26 && tank.dying <= 49 && game_clock % 8 == 0) {
        // Small blasts while it burns.
        blast_point(&px, &py);
        fx_smoke_black(px, py, 1.0, 4.0, 1, LAYER_FRONT);
        fx_pop(px, py, 1.0, LAYER_FRONT);
        sound_play_at(SFX_EXPL2, 1.0f, tank.x, random_pitch(), 0);
    } else if (tank.dying == 9 || tank.dying == 6 || tank.dying == 3) {
        // Three big ones to finish it.
        blast_point(&px, &py);
        fx_shards(px, py, 7.0, 180.0, 11.0, palette[kPaletteTankTurret], 5);
        fx_shards_orange_red(px, py, 7.0, 180.0, 10.0, 5);
        fx_smoke_black(px, py, 1.0, 5.0, 2, LAYER_FRONT);
        fx_pop(px, py, rng_range(rng_current, 2, 3), LAYER_FRONT);
    }
}

}  // namespace

void tank_defaults()
{
    tank = Tank{};
    tank_max_speed = 1.5;
    tank_fire_interval = 125;
}

void tank_set_max_speed(double v) { tank_max_speed = v; }

void tank_set_fire_interval(int n) { tank_fire_interval = n; }

void tank_reset()
{
    // From beyond the edge farther from the saucer.
    tank.x = saucer.x > kWorldWidth / 2.0 ? kEnterLeftX : kEnterRightX;
    tank.y = kRoadY;
    tank.speed = 0.0;
    tank.scale = kScale;
    tank.active = -1;
    tank.arm = 90.0;   // lying flat; it swings down to its target
    tank.strut_angle = 90.0;
    tank_voice = sound_stop_voice(tank_voice);
}

void tank_update()
{
    if (!tank.active)
        return;
    drive();
    if (tank.dying) {
        death_step();
        return;
    }
    turret();
    arm_geometry();
    view_focus_on(tank.x);
}

int tank_dying() { return tank.dying; }

int tank_hit(double x, double reach)
{
    if (!tank.active || tank.dying || std::fabs(tank.x - x) > reach + kHitReach)
        return 0;
    tank.dying = kDeathTicks;
    fx_shards_orange_red(tank.x, kRoadY, 7.0, 180.0, 4.0, 10);
    return -1;
}

void tank_stop_sound() { tank_voice = sound_stop_voice(tank_voice); }

int tank_radar(double* x)
{
    if (!tank.active)
        return 0;
    *x = tank.x;
    return -1;
}
