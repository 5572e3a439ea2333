// How the chopper flies: steering pulses, the climb out of the hangar, the two brains, the
// patrol, the belly gun and the flight that turns the pulses into motion.
#include <cmath>

#include "enemies/bullets.h"
#include "enemies/chopper.h"
#include "enemies/frame.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sound/sound.h"
#include "world/rng.h"
#include "world/world.h"

namespace {

constexpr double kTiltPerPulse = 0.3;
constexpr double kMaxTilt = 25.0;
constexpr double kDrag = 0.01;
constexpr double kFallGravity = 0.03;
constexpr double kGroundY = 395.0;
constexpr double kBounce = 0.25;        // speed kept when the falling chopper hits the ground
constexpr double kOutOfHangarY = 350.0;
constexpr double kHuntReach = 1280.0;   // farther from the saucer it patrols
constexpr double kGunReach = 640.0;
constexpr double kPatrolSpan = 160.0;
constexpr double kPatrolHeight = 240.0;
constexpr double kPivotBelow = 12.0;    // the gun's pivot under the body's centre
constexpr double kBarrel = 15.0;
constexpr double kGunTurn = 2.0;        // degrees per tick
constexpr double kGunDeadBand = 1.0;
constexpr double kGunLimit = 100.0;
constexpr double kOnTarget = 30.0;
constexpr double kBulletSpeed = 4.0;
constexpr double kBulletCarry = 0.5;    // share of the chopper's velocity the round keeps
constexpr double kPassDy = -180.0;      // a pass right over the saucer

// Pulses: the first request on an axis in a tick wins, later ones are ignored, so the edge
// guards, the brain and the patrol can all ask without fighting.
void pulse_left()
{
    if (chopper.h_steered)
        return;
    chopper.h_steered = -1;
    chopper.vx -= chopper_accel;
    chopper.tilt -= kTiltPerPulse;
}

void pulse_right()
{
    if (chopper.h_steered)
        return;
    chopper.h_steered = -1;
    chopper.vx += chopper_accel;
    chopper.tilt += kTiltPerPulse;
}

void pulse_up()
{
    if (chopper.v_steered)
        return;
    chopper.v_steered = -1;
    chopper.vy -= chopper_accel;
}

void pulse_down()
{
    if (chopper.v_steered)
        return;
    chopper.v_steered = -1;
    chopper.vy += chopper_accel;
}

// Moves v towards 0 by step, stopping there.
double toward_zero(double v, double step)
{
    if (v > step)
        return v - step;
    if (v < -step)
        return v + step;
    return 0.0;
}

double clamp(double v, double limit) { return std::fmin(std::fmax(v, -limit), limit); }

void pick_altitude()
{
    static constexpr double kAltitudes[3] = {-240.0, -120.0, -60.0};
    chopper.station_dy = kAltitudes[rng_next(rng_current) % 3];
}

// A station 160 to 320 to one side of the saucer.
void pick_side_station()
{
    double d = rng_range(rng_current, 320.0f, 160.0f);
    chopper.station_dx = d * rng_sign(rng_current);
}

void patrol()
{
    if (chopper.x > chopper.home_x + kPatrolSpan)
        pulse_left();
    else if (chopper.x < chopper.home_x - kPatrolSpan)
        pulse_right();
    if (chopper.y > kPatrolHeight)
        pulse_up();
    else
        pulse_down();
}

}  // namespace

// Swings the belly gun onto the saucer and fires while it is on target.
void chopper_aim_and_fire()
{
    const FramePoint pivot = frame_forward(chopper.x, chopper.y, chopper.tilt + 180.0, kPivotBelow);
    const double face = frame_face(pivot.x, pivot.y, saucer.x, saucer.y);
    double h = -(face + 180.0);
    if (h >= -270.0 && h < -180.0)
        h += 360.0;
    const double err = chopper.gun_angle - chopper.tilt - h;
    if (err < -kGunDeadBand)
        chopper.gun_angle += kGunTurn;
    else if (err > kGunDeadBand)
        chopper.gun_angle -= kGunTurn;
    chopper.gun_angle = clamp(chopper.gun_angle, kGunLimit);

    const double heading = chopper.tilt + 180.0 - chopper.gun_angle;
    const FramePoint muzzle = frame_forward(pivot.x, pivot.y, heading, kBarrel);
    chopper.muzzle_x = muzzle.x;
    chopper.muzzle_y = muzzle.y;
    // The cooldown only runs down while the gun is on target.
    if (std::fabs(err) >= kOnTarget)
        return;
    if (chopper.gun_cooldown > 0) {
        chopper.gun_cooldown -= 1;
        return;
    }
    bullet_fire_moving(muzzle.x, muzzle.y, chopper.vx * kBulletCarry, chopper.vy * kBulletCarry, heading,
                       kBulletSpeed);
    sound_play_at(SFX_DRONEGUN, 1.0f, chopper.x, 1000, 0);
    chopper.gun_cooldown = chopper_gun_interval;
}

void chopper_first_brain(double, double)
{
    chopper.brain = chopper_brain;
    pick_altitude();
    pick_side_station();
}

void chopper_brain(double dx, double dy)
{
    if (dy > chopper.station_dy)
        pulse_up();
    else
        pulse_down();
    if (dx > 320.0 || dx >= chopper.station_dx)
        pulse_left();
    else
        pulse_right();
    // A new plan every 256 ticks.
    if ((game_clock & 255) != 0)
        return;
    pick_altitude();
    if (rng_next(rng_current) % 4 == 0) {
        pick_side_station();
    } else if (rng_next(rng_current) % 4 == 0) {
        chopper.station_dx = rng_range(rng_current, -80.0f, 80.0f);
        chopper.station_dy = kPassDy;
    }
}

void chopper_behaviour()
{
    chopper.v_steered = 0;
    chopper.h_steered = 0;
    if (!chopper.left_hangar) {
        pulse_up();
        if (chopper.y < kOutOfHangarY)
            chopper.left_hangar = 1;
        return;
    }
    const double dx = chopper.x - saucer.x;
    const double dy = chopper.y - saucer.y;
    if (chopper.x > kWorldWidth)
        pulse_left();
    else if (chopper.x < 0.0)
        pulse_right();
    if (chopper.y < 0.0)
        pulse_down();

    if (std::fabs(dx) <= kHuntReach && !saucer_out_of_play()) {
        chopper.brain(dx, dy);
        if (std::fabs(dx) < kGunReach && !saucer_out_of_play())
            chopper_aim_and_fire();
    } else {
        patrol();
    }
}

void chopper_flight()
{
    if (chopper.falling)
        chopper.vy += kFallGravity;
    chopper.x += chopper.vx;
    chopper.y += chopper.vy;
    if (chopper.y >= kGroundY) {
        chopper.y = kGroundY;
        chopper.vy = -kBounce * chopper.vy;
        chopper.vx = kBounce * chopper.vx;
    }
    if (chopper.falling)
        return;
    if (!chopper.v_steered)
        chopper.vy = toward_zero(chopper.vy, kDrag);
    if (!chopper.h_steered)
        chopper.vx = toward_zero(chopper.vx, kDrag);
    chopper.vx = clamp(chopper.vx, chopper_max_vx);
    chopper.vy = clamp(chopper.vy, chopper_max_vy);
    if (chopper.h_steered)
        chopper.tilt = clamp(chopper.tilt, kMaxTilt);
    else
        chopper.tilt = toward_zero(chopper.tilt, kTiltPerPulse);
}
