// The saucer's flight: its record and reset, the order of its tick, the controls with the
// debug and zoom keys, the landing gear and every kind of ground contact.
#include "effects/effects.h"
#include "gfx/view.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/passengers.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/messages.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>

#include <allegro.h>

// The one saucer; saucer_reset refills it at every game set-up and every new sortie.
Saucer saucer;
// Set by this tick's control step, read by the drift; cleared at the start of every control step.
int thrust_x = 0;
int thrust_y = 0;
// Saucers of this game including the one flying; set by saucers_set at every game set-up.
int saucers_left = 0;
int saucers_total = 0;

namespace {

constexpr double kStartX = 4400.0;
constexpr double kStartY = 387.5;      // on its extended gear: 387.5 + 15 x 1.5 = 410
constexpr double kStartScale = 1.5;

constexpr double kThrust = 0.06;       // speed change per tick of a held direction
constexpr double kTiltRate = 0.8;      // tilt per tick of steering, and its relaxation
constexpr double kTiltLimit = 30.0;
constexpr double kMaxVx = 3.5;         // a crash needs this full horizontal speed
constexpr double kMaxVy = 2.5;
constexpr double kDamping = 0.01;      // speed lost per tick per axis without thrust
constexpr double kFallRate = 0.015;    // gravity of a crippled saucer; an intact one hovers
constexpr double kHardImpact = 1.25;   // vertical speed above which an impact kills and can crash
constexpr double kSkidEdge = 22.0;     // the leading edge's distance from the centre
constexpr double kSinkDecay = 0.15;

// Debug keys: hold D and type a capital letter (Shift held). None of them flies, fires or zooms.
constexpr int kDebugModifier = KEY_D;
constexpr char kDebugImmune = 'I';     // the saucer can no longer be hit
constexpr char kDebugRescue = 'R';     // everybody not lost counts as saved: the saucer departs
constexpr char kDebugAlert = 'A';      // raises the alert level at once

// Zoom keys, tested in this order; the first held one acts every tick.
struct ZoomKey {
    int scancode;
    bool relative;   // zoom_add(amount) instead of zoom_set(amount)
    double amount;
};

constexpr ZoomKey kZoomKeys[] = {
    {.scancode = KEY_PGUP, .relative = true, .amount = 0.02},
    {.scancode = KEY_PGDN, .relative = true, .amount = -0.02},
    {.scancode = KEY_INSERT, .relative = false, .amount = 0.286},   // about zoom 2
    {.scancode = KEY_DEL, .relative = false, .amount = 0.5},        // zoom 3.5
    {.scancode = KEY_HOME, .relative = false, .amount = 0.0},       // closest, zoom 1
    {.scancode = KEY_END, .relative = false, .amount = 1.0},        // the whole world, zoom 7
    {.scancode = KEY_BACKSPACE, .relative = false, .amount = 0.17}, // about zoom 1.2
};

double toward_zero(double v, double step)
{
    if (v > 0.0) {
        return std::max(0.0, v - step);
    }
    return std::min(0.0, v + step);
}

// This tick's typed character while the debug modifier is held, else 0.
char debug_letter()
{
    return input_key_held(kDebugModifier) ? key_char : 0;
}

void controls_steer_and_fire()
{
    const int sideways = buttons & (BUTTON_LEFT | BUTTON_RIGHT);
    if (sideways == BUTTON_LEFT) {
        saucer.vx -= kThrust;
        saucer.tilt -= kTiltRate;
        thrust_x = 1;
    } else if (sideways == BUTTON_RIGHT) {
        saucer.vx += kThrust;
        saucer.tilt += kTiltRate;
        thrust_x = 1;
    }
    if (buttons & BUTTON_FIRE_RIGHT) {
        shots_fire(2);
    }
    if (buttons & BUTTON_FIRE_LEFT) {
        shots_fire(1);
    }
    if (buttons & BUTTON_FIRE_DOWN) {
        shots_fire(0);
    }
}

void controls_lift()
{
    if (buttons & BUTTON_UP) {
        saucer.vy -= kThrust;
        thrust_y = 1;
    }
    if (buttons & BUTTON_DOWN) {
        saucer.vy += kThrust;
        thrust_y = 1;
    }
}

void controls_debug_flags()
{
    const char letter = debug_letter();
    if (letter == kDebugImmune) {
        saucer.immune = kTrue;
        saucer.cheated = kTrue;
    } else if (letter == kDebugRescue) {
        saucer.cheated = kTrue;
        people_saved = people_placed - people_lost;
    }
}

void controls_zoom()
{
    for (const ZoomKey& zk : kZoomKeys) {
        if (!input_key_held(zk.scancode)) {
            continue;
        }
        if (zk.relative) {
            zoom_add(zk.amount);
        } else {
            zoom_set(zk.amount);
        }
        return;
    }
}

void controls_debug_alert()
{
    // The debug raise ignores the cooldown: it clears it first.
    if (debug_letter() == kDebugAlert) {
        alert_cooldown = 0;
        alert_raise();
    }
}

void relax_tilt()
{
    if (saucer.tilt < 0.0) {
        saucer.tilt = std::min(0.0, saucer.tilt + kTiltRate);
    } else if (saucer.tilt > 0.0) {
        saucer.tilt = std::max(0.0, saucer.tilt - kTiltRate);
    }
}

void crash_effects()
{
    const double x = saucer.x;
    fx_shards(x, kSaucerGroundLine, 7, 360, 8, palette[kPaletteSaucerHull], 8);
    fx_shards_orange_green(x, kSaucerGroundLine, 5, 360, 7, 5);
    fx_hit(x, kSaucerGroundLine, 1.5, LAYER_FRONT);
    fx_scorch(x, kSaucerGroundLine, 2.0, LAYER_MID);
}

// Ground contact without the gear fully down: sparks, dirt and a bounce; hard enough, it kills
// the people underneath, and at full speed an intact saucer crashes.
void ground_impact()
{
    const double a = std::fabs(saucer.vy);
    if (a > 0.05) {
        fx_sparks_aimed(saucer.x, kSaucerGroundLine, -15 * saucer.vx, saucer.vy, 4, LAYER_FRONT);
        fx_dirt(saucer.x, kSaucerGroundLine, 0, 0, 1.25, static_cast<int>(a * 3), LAYER_MID);
        if (a > 0.25) {
            fx_scorch(saucer.x, kSaucerGroundLine, 0.75 * a, LAYER_MID);
            // Lower and louder the harder it lands; 2/7 makes full speed 3.5 a factor of 1.
            const int frequency = std::max(950, static_cast<int>(2000 - 400 * a));
            sound_play_at(SFX_BOUNCE, static_cast<float>(a * 0.2857142857), centre_x, frequency, 0);
        }
    }
    if (a > kHardImpact) {
        if (saucer.damage == 0) {
            if (std::fabs(saucer.vx) >= kMaxVx) {
                prison_door_hit(saucer.x, 0);
                saucer_damage();
                crash_effects();
            }
        } else {
            crash_effects();
        }
        people_kill_near(saucer.x, 10);
    }
    if (saucer.damage == 0) {
        saucer.vy = -0.75 * saucer.vy - 0.15 * std::fabs(saucer.vx);
    } else {
        saucer.vy = -0.4 * saucer.vy;
        // A crippled saucer's wreck timer starts at its first ground contact.
        if (saucer.wreck_timer == 0) {
            saucer.wreck_timer = 400;
        }
    }
}

void skid()
{
    const double edge = saucer.vx > 0 ? saucer.x + kSkidEdge : saucer.x - kSkidEdge;
    if (saucer.vy > 1) {
        sound_play_at(SFX_LAND, 0.75f, centre_x, 1500, 0);
    }
    saucer.tilt += 3 * saucer.vx;
    const int phase = game_clock % 4;
    if (phase == 0) {
        fx_sparks_aimed(saucer.x, kSaucerGroundLine, 0, 0.5, 2, LAYER_FRONT);
        sound_play_at(SFX_SKID, 0.5f, centre_x, 1000, 0);
    } else if (phase == 2) {
        fx_sparks_aimed(edge, kSaucerGroundLine, 0, 0.5, 2, LAYER_FRONT);
    }
}

// Ground contact on the fully extended gear: a landing when slow enough, otherwise a skid.
void gear_contact()
{
    if (saucer.vy < 0) {
        return;
    }
    const int was_landed = saucer.landed;
    if (std::fabs(saucer.vx) < 0.5) {
        saucer_touchdown();
    } else {
        skid();
    }
    if (saucer.landed != was_landed) {
        saucer.sink = saucer.vy;
        if (saucer.vy > 1) {
            sound_play_at(SFX_LAND, 0.75f, centre_x, 1000, 0);
        }
    }
    saucer.vy = 0;
    saucer.vx = toward_zero(saucer.vx, kDamping);
}

}  // namespace

void saucer_reset()
{
    // A debug key used with an earlier saucer of this game still marks the game.
    const int cheated = saucer.cheated;
    saucer = Saucer{};
    saucer.cheated = cheated;
    saucer.x = kStartX;
    saucer.y = kStartY;
    saucer.scale = kStartScale;
    saucer.gun_offset = 15.0;
    saucer.half_width = 20.0;
    saucer.top_margin = 15.0;
    saucer.hit_radius = 20.0;
    saucer.bottom = 15.0;
    saucer.landed = kTrue;
    saucer.gear = kSaucerGearDown;
    saucer.engine_pitch = 1.0f;
    shots_clear();
    view_focus_reset();
    zoom_rate = kZoomRateStart;
    if (people_remaining() != 0) {
        message_show(sortie_name(), 0.5, 5.0, 150, 125);
    }
    saucer_engine_voice = sound_stop_voice(saucer_engine_voice);
}

void saucer_update()
{
    saucer_controls();
    // A destroyed saucer's gear, position and shots stay as they are until the next saucer.
    if (saucer.damage < kSaucerDestroyed) {
        saucer_gear_step();
        if (saucer.exit_phase != 0) {
            saucer_exit_step();
        } else {
            saucer_move();
        }
        shots_update();
    }
    saucer_damage_step();
    saucer_engine_sound();
    saucer_auto_zoom();
    // The enemies updated after the saucer offer their positions for the next tick's zoom.
    view_focus_reset();
}

void saucer_controls()
{
    thrust_x = 0;
    thrust_y = 0;
    if (saucer.exit_phase == 0) {
        // A landed saucer can neither move sideways nor fire; a crippled one does nothing.
        if (!saucer.landed && saucer.damage == 0) {
            controls_steer_and_fire();
        }
        if (saucer.damage == 0) {
            controls_lift();
        }
        controls_debug_flags();
        controls_zoom();
        controls_debug_alert();
        saucer.vx = std::clamp(saucer.vx, -kMaxVx, kMaxVx);
        // A falling crippled saucer has no speed limit.
        if (saucer.damage == 0) {
            saucer.vy = std::clamp(saucer.vy, -kMaxVy, kMaxVy);
        }
        // Steering, or crippled: the tilt stays where it is, within the limit.
        if (thrust_x || saucer.damage != 0) {
            saucer.tilt = std::clamp(saucer.tilt, -kTiltLimit, kTiltLimit);
            return;
        }
    }
    relax_tilt();
}

bool gear_wanted()
{
    // The gear starts to come out only above 16.5 x scale over the ground line, but once
    // moving it goes on lower down.
    const bool high_enough = saucer.y < kSaucerGroundLine - 16.5 * saucer.scale || saucer.gear > 0;
    return saucer.damage == 0 && saucer.y >= 285 && high_enough && std::fabs(saucer.tilt) <= 10 &&
           std::fabs(saucer.vx) <= 2;
}

void saucer_gear_step()
{
    if (gear_wanted()) {
        saucer.gear = std::min(saucer.gear + 1, kSaucerGearDown);
    } else if (saucer.gear > 0) {
        saucer.gear -= 1;
    }
    saucer_ramp_step();
    // 7.5 with the gear in, 15 with it down and level, up to 22.5 down at full tilt.
    const double g = saucer.gear / static_cast<double>(kSaucerGearDown);
    saucer.bottom = 7.5 * (g + 1) + 7.5 * g * std::fabs(saucer.tilt) / kTiltLimit;
}

void saucer_move()
{
    saucer.x += saucer.vx;
    saucer.y += saucer.vy;

    const double margin = 2 * saucer.half_width * saucer.scale;
    if (saucer.x > kWorldWidth - margin) {
        saucer.x = kWorldWidth - margin;
        saucer.vx = 0;
    } else if (saucer.x < margin) {
        saucer.x = margin;
        saucer.vx = 0;
    }

    if (saucer.vy < 0) {
        saucer.landed = 0;
        saucer.ramp_hold = 0;
        saucer.sink = 0;
    }

    if (saucer.y + saucer.bottom * saucer.scale >= kSaucerGroundLine) {
        saucer.y = kSaucerGroundLine - saucer.bottom * saucer.scale;
        if (saucer.gear == kSaucerGearDown) {
            gear_contact();
        } else {
            ground_impact();
        }
    } else if (saucer.y < saucer.top_margin * saucer.scale) {
        saucer.y = saucer.top_margin * saucer.scale;
        saucer.vy = 0;
    }
    saucer_drift();
}

void saucer_touchdown()
{
    saucer.landed = kTrue;
    if (saucer.sink > 0) {
        saucer.sink -= kSinkDecay;
    } else {
        saucer.sink = 0;
    }
    saucer_unload_step();
}

void saucer_drift()
{
    if (saucer.damage != 0) {
        saucer.vy += kFallRate;
    } else if (!thrust_y) {
        saucer.vy = toward_zero(saucer.vy, kDamping);
    }
    if (!thrust_x) {
        if (saucer.damage == 0) {
            saucer.vx = toward_zero(saucer.vx, kDamping);
        } else if (saucer.y >= 395) {
            // A crippled saucer low over the ground drags; higher up it keeps its speed.
            saucer.vx = toward_zero(saucer.vx, 2 * kDamping);
        }
    }
}

void saucers_set(int n)
{
    saucers_left = n;
    saucers_total = n;
}

int saucers_left_get()
{
    return std::max(saucers_left, 0);
}

int saucers_total_get()
{
    return saucers_total;
}
