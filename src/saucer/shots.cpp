// The saucer's three guns and the 32 shot slots they fire into: launch, flight, strikes, drawing.
#include "saucer/shots.h"

#include <cmath>

#include "effects/effects.h"
#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

// Live and free slots; zeroed by shots_clear at every saucer_reset.
Shot shots[kShotSlots];
// Ticks until each gun may fire again; zeroed by shots_clear.
int gun_cooldown[kGunCount];

namespace {

enum : int { GUN_BOTTOM = 0, GUN_LEFT = 1, GUN_RIGHT = 2 };

constexpr int kShotLife = 200;
constexpr int kGunCooldownTicks = 25;   // at most four shots a second from each gun
constexpr double kSideShotSpeed = 6.0;
constexpr double kBottomShotSpeed = 4.0;
constexpr double kBottomGunLean = 6.0;        // degrees of lean per unit of horizontal speed
constexpr double kBottomGunOffset = 0.4;      // of the saucer's hit radius
constexpr double kMuzzleClearance = 19.0;     // beyond the scaled gun offset
constexpr double kGroundStrikeY = 405.0;      // where prisons and gun emplacements stand
constexpr double kRoadStrikeY = 435.0;        // the tank's road
constexpr double kSplashRadius = 27.5;        // a ground strike this close to the saucer hits it
constexpr float kSplashTiltMin = 10.0f;       // the splash throws the saucer's tilt away from it ...
constexpr float kSplashTiltMax = 20.0f;
constexpr double kSplashLift = 1.5;           // ... and tosses it upwards
constexpr int kFizzleLife = 15;               // ticks of the ring left by a shot that ran out
constexpr int kShotPitchSpread = 200;         // each shot sounds a little different
constexpr double kTankHitFlashY = 425.0;

constexpr int kPrisonDoorPoints = 100;
constexpr int kEmplacementPoints = 250;
constexpr int kTankPoints = 250;
constexpr int kChopperPoints = 500;
constexpr int kJetPoints = 750;

// The shot's trailing diamond: back along the heading, and half its width.
constexpr double kShotHalfLength = 14.0;
constexpr double kShotHalfWidth = 2.0;
// A bottom shot grows towards this step scale as it falls to the road.
constexpr double kBottomShotFrontScale = 1.3;
constexpr double kBottomShotGrowth = 1.75;


void play_at(Sample sample, double x) { sound_play_at(sample, 1.0f, x, 1000, 0); }

void launch(Shot& shot, int gun)
{
    double offset = saucer.gun_offset;
    double speed = kSideShotSpeed;
    saucer.gun_flash[gun] = kGunFlashTicks;

    double heading = 0.0;
    if (gun == GUN_LEFT) {
        heading = saucer.tilt - 90.0;
    } else if (gun == GUN_RIGHT) {
        heading = saucer.tilt + 90.0;
    } else {
        // Straight down when hovering, leaning into the direction of travel.
        heading = 180.0 - kBottomGunLean * saucer.vx;
        speed = kBottomShotSpeed;
        offset = saucer.hit_radius * kBottomGunOffset;
    }

    sound_play_at(SFX_SHOT, 1.0f, centre_x, 1000 + rng_next(rng_current) % kShotPitchSpread, 0);

    // The tip starts at the muzzle, reach units out along the heading.
    double reach = std::fabs(saucer.scale * offset) + kMuzzleClearance;
    double dx = 0.0;
    double dy = 0.0;
    polar_to_velocity(heading, reach, &dx, &dy);
    double vx = 0.0;
    double vy = 0.0;
    polar_to_velocity(heading, speed, &vx, &vy);

    shot.gun = gun;
    shot.life = kShotLife;
    shot.heading = heading;
    shot.x = saucer.x + dx;
    shot.y = saucer.y + dy;
    shot.vx = vx + saucer.vx;
    shot.vy = vy + saucer.vy;
    shot.age = 0;
}

// A side shot meets the ground where prisons and emplacements stand.
void strike_ground(Shot& shot)
{
    shot.y = kGroundStrikeY;
    shot.life = 0;
    double x = shot.x;

    people_kill_near(x, 0.0);

    // The saucer's own shot landing next to it hurts it and throws it about.
    bool saucer_hit = saucer_hit_by(x, kGroundStrikeY, kSplashRadius) != 0;
    if (saucer_hit) {
        double r = rng_range(rng_current, kSplashTiltMin, kSplashTiltMax);
        saucer.tilt += saucer.x < x ? -r : r;
        saucer.vy -= kSplashLift;
    }

    bool big = saucer_hit;
    if (prison_door_hit(x, 0.0)) {
        play_at(SFX_ZAP_DIRT, x);
        score_hit(kPrisonDoorPoints);
        big = true;
    } else if (emplacement_hit(x, 0.0)) {
        score_hit(kEmplacementPoints);
        big = true;
    } else {
        play_at(SFX_ZAP_DIRT, x);
        fx_dirt_burst(x, kGroundStrikeY, 1.0, LAYER_MID);
    }
    if (big)
        fx_dirt_burst_big(x, kGroundStrikeY, 1.0, saucer_hit ? LAYER_FRONT : LAYER_MID);
}

// A side shot still in the air: the chopper first, then the jets.
void shot_hit_air(Shot& shot)
{
    int points = 0;
    if (chopper_hit(shot.x, shot.y, 0.0))
        points = kChopperPoints;
    else if (jet_hit(shot.x, shot.y, 0.0))
        points = kJetPoints;
    else
        return;

    score_hit(points);
    play_at(SFX_HIT, shot.x);
    fx_hit(shot.x, shot.y, 1.25, LAYER_FRONT);
    shot.life = 0;
}

// A bottom shot reaches the road.
void strike_road(Shot& shot)
{
    shot.y = kRoadStrikeY;
    shot.life = 0;
    if (tank_hit(shot.x, 0.0)) {
        play_at(SFX_HIT, shot.x);
        fx_hit(shot.x, kTankHitFlashY, 2.0, LAYER_FRONT);
        score_hit(kTankPoints);
    } else {
        play_at(SFX_ZAP_DIRT, shot.x);
        fx_dirt_burst(shot.x, kRoadStrikeY, 1.25, LAYER_FRONT);
    }
}

void shot_step(Shot& shot)
{
    shot.life -= 1;
    shot.x += shot.vx;
    shot.y += shot.vy;
    shot.age += 1;

    if (shot.life == 0) {
        fx_ring(shot.x, shot.y, 1.0, kFizzleLife, LAYER_FRONT);   // ran out in the air: a small fizzle
        return;
    }
    if (shot.gun != GUN_BOTTOM) {
        if (shot.y >= kGroundStrikeY)
            strike_ground(shot);
        else
            shot_hit_air(shot);
    } else if (shot.y >= kRoadStrikeY) {
        strike_road(shot);   // bottom shots pass through everything in the air
    }
}

}  // namespace

void shots_clear()
{
    for (Shot& shot : shots)
        shot = Shot{};
    for (int& c : gun_cooldown)
        c = 0;
}

void shots_fire(int gun)
{
    if (gun_cooldown[gun] > 0)
        return;
    for (Shot& shot : shots) {
        if (shot.life > 0)
            continue;
        // The cooldown starts only when a slot was free, so a full array fires
        // on the first tick a slot frees up.
        gun_cooldown[gun] = kGunCooldownTicks;
        launch(shot, gun);
        shot_fired_count();
        return;
    }
}

void shots_update()
{
    for (int gun = 0; gun < kGunCount; ++gun) {
        if (gun_cooldown[gun] > 0)
            gun_cooldown[gun] -= 1;
        if (saucer.gun_flash[gun] != 0)
            saucer.gun_flash[gun] -= 1;
    }
    for (Shot& shot : shots) {
        if (shot.life > 0)
            shot_step(shot);
    }
}

int shots_hit_test(double px, double py, double pr)
{
    for (Shot& shot : shots) {
        if (shot.gun == GUN_BOTTOM || shot.life <= 0)
            continue;
        if (!hit_test(shot.x, shot.y, 0.0, px, py, pr))
            continue;
        fx_hit(shot.x, shot.y, 1.25, LAYER_FRONT);
        shot.life = 0;
        return -1;
    }
    return 0;
}

void shots_draw()
{
    for (const Shot& shot : shots) {
        if (shot.life <= 0)
            continue;
        double s0 = pen_scale();
        pen_move_to(shot.x - scroll_x, shot.y + band_top);
        pen_set_heading(shot.heading);
        // Flickers between blue and green every four ticks of its flight.
        pen_set_colour(palette[(shot.age & 4) ? kPaletteShotBlue : kPaletteShotGreen]);
        if (shot.gun == GUN_BOTTOM) {
            // Falling towards the viewer: it grows on its way down to the road.
            pen_set_scale(s0 + (shot.y / kRoadStrikeY) * (kBottomShotFrontScale - s0) * kBottomShotGrowth);
        }
        poly_begin();   // the tip is the first vertex
        pen_step(-kShotHalfWidth, -kShotHalfLength);
        pen_step(kShotHalfWidth, -kShotHalfLength);
        pen_step(kShotHalfWidth, kShotHalfLength);
        poly_stop();
        poly_fill();
        pen_set_scale(s0);
    }
}
