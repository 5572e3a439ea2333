// The chopper's record, set-up, launch, tick, hits and death fall.
#include "enemies/chopper.h"

#include "effects/effects.h"
#include "enemies/frame.h"
#include "landscape/sites.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

// Cleared by chopper_defaults at every game set-up.
Chopper chopper{};
int chopper_voice = kNoVoice;

// Difficulty values: restored by chopper_defaults (except the acceleration), then set by the
// game set-up.
double chopper_max_vx = 2.0;
double chopper_max_vy = 1.0;
double chopper_accel = 0.025;
int chopper_gun_interval = 50;
double chopper_spin_up = 1000.0;
double chopper_rotor_speed = 16.5;

namespace {

constexpr double kHangarFloorY = 395.0;     // where it stands in the hangar, and its lowest y
constexpr double kNoHangarX = 2240.0;       // the middle of the world
constexpr double kPatrolX = 3840.0;
constexpr double kFullRotorSpeed = 16.5;    // rotor speed of the engine's recorded pitch
constexpr double kPitchGround = 415.0;      // the engine sounds higher the higher it flies
constexpr double kRotorSlowdown = 0.1;      // per tick of the fall
constexpr int kFallTicks = 100;
constexpr int kFallCutShort = 10;           // a further hit blows it up this soon
constexpr int kFallSmokeUntil = 15;         // no more smoke puffs in the last ticks
constexpr double kHitRadius = 15.0;
constexpr float kEngineVolume = 0.75f;

double engine_pitch_factor()
{
    return 0.25 * (kPitchGround - chopper.y) / kPitchGround + chopper.rotor_speed / kFullRotorSpeed;
}

// The pen at the chopper turned to a random heading and moved out by up to `reach`.
FramePoint random_point(float reach)
{
    double heading = rng_next(rng_current) % 360;
    double d = rng_range(rng_current, 2.0f, reach);
    return frame_forward(chopper.x, chopper.y, heading, d);
}

int random_pitch() { return 1000 + rng_next(rng_current) % 200; }

// Pieces fly off at the last ticks of the fall.
void fall_debris()
{
    FramePoint p = random_point(20.0f);
    fx_shards(p.x, p.y, 7, 360, 6, palette[kPaletteChopperBody], 5);
    fx_shards_orange_red(p.x, p.y, 7, 360, 6, 5);
    fx_smoke_black(p.x, p.y, 1, 4, 1, LAYER_MID);
    fx_pop(p.x, p.y, rng_range(rng_current, 1.5f, 2.0f), LAYER_FRONT);
}

void fall_step()
{
    chopper.fall_timer -= 1;
    if (chopper.fall_timer == 0) {
        sound_play_at(SFX_EXPL4, 1.0f, chopper.x, random_pitch(), 0);
        chopper_launch();
    } else if (chopper.fall_timer > kFallSmokeUntil && game_clock % 16 == 0) {
        FramePoint p = random_point(40.0f);
        fx_smoke_black(p.x, p.y, 1, 4, 1, LAYER_MID);
        fx_pop(p.x, p.y, 1, LAYER_FRONT);
        sound_play_at(SFX_EXPL5, 1.0f, chopper.x, random_pitch(), 0);
    } else if (chopper.fall_timer == 8 || chopper.fall_timer == 4) {
        fall_debris();
    }
}

}  // namespace

void chopper_place_hangar() { chopper.hangar_x = site_take_building(); }

void chopper_defaults()
{
    const double hangar_x = chopper.hangar_x;
    chopper = Chopper{};
    chopper.hangar_x = hangar_x;
    chopper.brain = chopper_first_brain;
    chopper_max_vx = 2.0;
    chopper_max_vy = 1.0;
    chopper_spin_up = 1000.0;
    chopper_rotor_speed = 16.5;
    chopper_gun_interval = 50;
    chopper_voice = sound_stop_voice(chopper_voice);
}

void chopper_set_flight(double max_vx, double rotor_speed)
{
    chopper_max_vx = max_vx;
    chopper_max_vy = max_vx / 2.0;
    chopper_rotor_speed = rotor_speed;
    // A fast chopper also answers its controls faster.
    chopper_accel = max_vx <= 2.0 ? 0.025 : 0.05;
}

void chopper_set_gun_interval(int n) { chopper_gun_interval = n; }
void chopper_set_wake_level(int level) { chopper.wake_level = level; }
void chopper_set_spin_up(int n) { chopper_spin_up = n; }
int chopper_wake_level() { return chopper.wake_level; }
double chopper_hangar_x() { return chopper.hangar_x; }

void chopper_alert(int level)
{
    if (level == chopper.wake_level)
        chopper_launch();
}

void chopper_restart()
{
    if (chopper.active)
        chopper_launch();
}

// Back into the hangar, spinning up. The brain, its station, the gun's cooldown and the wake
// level carry over.
void chopper_launch()
{
    chopper.x = chopper.hangar_x > 0.0 ? chopper.hangar_x : kNoHangarX;
    chopper.y = kHangarFloorY;
    chopper.tilt = 0.0;
    chopper.gun_angle = saucer.x > chopper.x ? 90.0 : -90.0;
    chopper.vx = 0.0;
    chopper.vy = 0.0;
    chopper.home_x = kPatrolX;
    chopper.rotor_speed = chopper_rotor_speed;
    chopper.rotor_phase = 0.0;
    chopper.falling = 0;
    chopper.active = -1;
    chopper.left_hangar = 0;
    chopper.spin_up = static_cast<int>(chopper_spin_up);
    chopper.fall_timer = 0;
    chopper_voice = sound_stop_voice(chopper_voice);
}

void chopper_update()
{
    if (!chopper.active)
        return;
    const double pf = engine_pitch_factor();
    if (chopper.spin_up > 0) {
        // The engine winds up from silence while the chopper stays in the hangar.
        chopper.spin_up -= 1;
        const double wind = 1.0 - chopper.spin_up / chopper_spin_up;
        chopper_voice = sound_loop_update(chopper_voice, SFX_CHOPPER, kEngineVolume, chopper.x,
                                          static_cast<float>(wind * pf), 1);
        return;
    }
    if (chopper.falling) {
        chopper.rotor_speed -= kRotorSlowdown;
        if (chopper.rotor_speed < 0.0)
            chopper.rotor_speed = 0.0;
        fall_step();
        if (chopper.fall_timer == 0)
            return;
    }
    chopper.rotor_phase += chopper.rotor_speed;
    chopper_voice = sound_loop_update(chopper_voice, SFX_CHOPPER, kEngineVolume, chopper.x,
                                      static_cast<float>(pf), 1);
    if (!chopper.falling)
        chopper_behaviour();
    chopper_flight();
    view_focus_on(chopper.x);
}

int chopper_hit(double x, double y, double r)
{
    if (chopper.spin_up > 0 || !chopper.active)
        return 0;
    if (!hit_test(x, y, r, chopper.x, chopper.y, kHitRadius))
        return 0;
    if (chopper.fall_timer == 0) {
        chopper.falling = -1;
        chopper.fall_timer = kFallTicks;
        fx_shards(chopper.x, chopper.y, 7, 360, 6, palette[kPaletteChopperBody], 7);
        fx_shards_orange_red(chopper.x, chopper.y, 7, 360, 4, 5);
    } else if (chopper.fall_timer > kFallCutShort) {
        chopper.fall_timer = kFallCutShort;
    }
    return -1;   // every hit pays, also on a chopper already falling
}

void chopper_stop_sound() { chopper_voice = sound_stop_voice(chopper_voice); }

int chopper_in_hangar() { return chopper.left_hangar ? 0 : -1; }

int chopper_radar(double* x, double* y, double* angle)
{
    if (!chopper.left_hangar)
        return 0;
    *x = chopper.x;
    *y = chopper.y;
    *angle = chopper.tilt;
    return -1;
}
