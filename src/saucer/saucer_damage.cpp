// The saucer's hits, its crippled fall, the explosion and wreck timers, and its departure at
// the end of the game.
#include "effects/effects.h"
#include "gfx/view.h"
#include "saucer/passengers.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"
#include "world/world.h"

#include <allegro.h>

namespace {

constexpr int kDeathTicks = 20;        // from the third hit to the explosion sample
constexpr int kWreckAfterExplosion = 200;
constexpr int kPassengersLostAt = 200; // a crippled wreck loses its passengers at this count
constexpr int kFlashTicks = 10;        // the sky flashes after a hit
constexpr int kExplosionPriority = 192;
constexpr double kWorldMiddle = kWorldWidth / 2.0;
constexpr double kExitSpeed = 0.06;    // the departure's direction and pace
constexpr double kExitFullScale = 8.0;
constexpr double kExitGoneScale = 0.5;

// The shards thrown off by the first and the second hit, by the new damage.
struct HitShards {
    int colour;        // palette entry of the plain shards
    double speed;      // of the plain shards
    int count;         // of the plain shards
    int two_tone;      // orange and green shards
};

constexpr HitShards kHitShards[] = {
    {.colour = kPaletteSaucerHull, .speed = 5, .count = 7, .two_tone = 9},   // damage 1
    {.colour = kPaletteSaucerDome, .speed = 6, .count = 10, .two_tone = 5},  // damage 2
};
static_assert(sizeof(kHitShards) / sizeof(kHitShards[0]) == kSaucerDying - 1,
              "one row per hit before the last");

// One of the three explosion bursts; the first one destroys the saucer.
void explosion_burst()
{
    const double heading = rng_next(rng_current) % 360;
    const double distance = rng_range(rng_current, 2, 35);
    double px = 0;
    double py = 0;
    saucer_random_point(heading, distance, &px, &py);
    fx_shards(px, py, 7, 360, 8, palette[kPaletteSaucerHull], 5);
    fx_shards_orange_green(px, py, 7, 360, 10, 5);
    fx_smoke_purple(px, py, 1, 4, 3, LAYER_FRONT);
    fx_hit(px, py, 2, LAYER_FRONT);
    saucer.damage = kSaucerDestroyed;
    flash_timer = kFlashTicks;
    saucer_lose_passengers();
}

void explosion_countdown()
{
    saucer.death_timer -= 1;
    if (saucer.death_timer == 0) {
        const int voice = sound_play_at(SFX_ASPLODE, 1.0f, centre_x, 1000, 0);
        if (voice >= 0) {
            sound_voice_priority(voice, kExplosionPriority);
        }
        if (saucer.wreck_timer == 0 || saucer.wreck_timer > kWreckAfterExplosion) {
            saucer.wreck_timer = kWreckAfterExplosion;
        }
    }
    // Bursts at 10, 5 and 0 ticks left.
    if (saucer.death_timer < 12 && saucer.death_timer % 5 == 0) {
        explosion_burst();
    }
}

// Smoke from a crippled wreck on the ground; the twice-hit one also sparks.
void wreck_smoke()
{
    const double heading = rng_range(rng_current, 0, 360);
    const double distance = rng_range(rng_current, 3, 12);
    double px = 0;
    double py = 0;
    saucer_random_point(heading, distance, &px, &py);
    const bool spark = rng_next(rng_current) % 4 == 0;
    if (spark && saucer.damage == 2) {
        fx_hit(px, py, 0.25, LAYER_FRONT);
    }
    fx_smoke_purple(px, py, 1, 3, 2, LAYER_FRONT);
}

void wreck_countdown()
{
    saucer.wreck_timer -= 1;
    if (saucer.damage < kSaucerDying && game_clock % 8 == 0) {
        wreck_smoke();
    }
    // ENTER, or KEY_TILDE (which any joystick button also gives), brings the next saucer now.
    const bool cut_short = key_code == KEY_ENTER || key_code == KEY_TILDE;
    if (saucer.wreck_timer > 0 && !cut_short) {
        if (saucer.wreck_timer == kPassengersLostAt) {
            saucer_lose_passengers();
        }
        return;
    }
    saucer_lose_passengers();
    saucer_lost();
}

// A crippled saucer in the air trails smoke, more often with two hits, and sparks now and then.
void damage_trail()
{
    if (game_clock % (20 - 3 * saucer.damage) == 0) {
        const double heading = rng_range(rng_current, 0, 360);
        const double distance = rng_range(rng_current, 1, 12);
        double px = 0;
        double py = 0;
        saucer_random_point(heading, distance, &px, &py);
        fx_smoke_purple(px, py, 1, 3, 1, LAYER_FRONT);
    }
    if (game_clock % 128 == 0) {
        const double heading = rng_range(rng_current, 0, 360);
        const double distance = rng_range(rng_current, 1, 20);
        double px = 0;
        double py = 0;
        saucer_random_point(heading, distance, &px, &py);
        fx_hit(px, py, 1, LAYER_FRONT);
    }
}

// Rising and growing, it swings towards the middle of the world.
void exit_rise()
{
    saucer.vx -= 2.25 * saucer.exit_dir;
    saucer.vy *= 0.99;
    saucer.exit_growth += 0.0005;
    saucer.scale += saucer.exit_growth;
    // Keeps it between heights 250 and 370 while it grows.
    if (saucer.y > 370) {
        saucer.vy -= 0.18;
    } else if (saucer.y < 250) {
        saucer.vy += 0.18;
    }
    if (saucer.scale >= kExitFullScale) {
        saucer.exit_phase = 2;
        saucer.scale = kExitFullScale;
    }
}

// Leaving: it shoots off towards its own end of the world and shrinks.
void exit_leave()
{
    saucer.vy = -0.75;
    saucer.vx += 8 * saucer.exit_dir;
    saucer.exit_growth -= 0.005;
    saucer.scale += saucer.exit_growth;
    if (saucer.scale < kExitGoneScale) {
        saucer.exit_phase = 3;
        sound_play_ui(SFX_FINISH);
        saucer_engine_voice = sound_stop_voice(saucer_engine_voice);
    }
}

void exit_gone()
{
    saucer.vx *= 0.99;
    saucer.vy = -0.75;
    saucer.scale *= 0.98;
}

}  // namespace

int saucer_hit_by(double px, double py, double pr)
{
    if (!hit_test(px, py, pr, saucer.x, saucer.y, saucer.hit_radius) || saucer.immune) {
        return 0;
    }
    // Knocked onto the ground, which it meets without its gear and bounces off.
    if (saucer.landed) {
        saucer.vy = 1.2;
    }
    saucer_damage();
    saucer.tilt += rng_range(rng_current, -5, 5);
    if (saucer.damage < kSaucerDying) {
        const HitShards& s = kHitShards[saucer.damage - 1];
        fx_shards(px, py, 7, 360, s.speed, palette[s.colour], s.count);
        fx_shards_orange_green(px, py, 5, 360, 7, s.two_tone);
    } else {
        saucer.death_timer = kDeathTicks;
        saucer.immune = kTrue;
    }
    fx_hit(px, py, 1.0, LAYER_FRONT);
    return -1;
}

int saucer_out_of_play()
{
    return saucer.damage == kSaucerDestroyed || saucer.immune ? 1 : 0;
}

void saucer_damage()
{
    if (saucer.damage < kSaucerDying) {
        sound_play_at(saucer.damage == 0 ? SFX_SAUCEHIT : SFX_HIT2, 1.0f, centre_x, 1000, 0);
        saucer.damage += 1;
    }
    flash_timer = kFlashTicks;
    // The hit knocks the gear and the ramp in.
    if (saucer.gear != 0) {
        saucer.landed = 0;
        saucer.ramp_hold = 0;
        saucer.sink = 0;
        saucer.gear = 0;
        saucer.ramp = 0;
    }
}

void saucer_random_point(double heading, double distance, double* px, double* py)
{
    double dx = 0.0;
    double dy = 0.0;
    polar_to_velocity(heading, distance, &dx, &dy);
    *px = saucer.x + dx;
    *py = saucer.y + dy;
}

void saucer_damage_step()
{
    if (saucer.death_timer > 0) {
        explosion_countdown();
    }
    if (saucer.wreck_timer > 0) {
        wreck_countdown();
        return;
    }
    if (saucer.damage == 1 || saucer.damage == 2) {
        damage_trail();
    }
}

void saucer_begin_exit()
{
    // Only an intact saucer departs; the end check asks again every tick.
    if (saucer.damage != 0) {
        return;
    }
    saucer.ramp_hold = 0;
    saucer.landed = 0;
    saucer.exit_growth = 0;
    saucer.exit_phase = 1;
    saucer.immune = kTrue;
    saucer.exit_dir = saucer.x < kWorldMiddle ? -kExitSpeed : kExitSpeed;
}

void saucer_exit_step()
{
    switch (saucer.exit_phase) {
    case 1:
        exit_rise();
        break;
    case 2:
        exit_leave();
        break;
    default:
        exit_gone();
        break;
    }
    view_focus_reset();
    view_focus_on(saucer.x);
    saucer.x += saucer.vx;
    saucer.y += saucer.vy;
    if (saucer.gear > 0) {
        saucer.gear -= 1;
    }
}
