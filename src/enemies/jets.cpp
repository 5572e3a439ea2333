// The three jets: set-up, entering passes, flight, attack with gun bursts and missiles, hits
// and the burning fall.
#include "enemies/jets.h"

#include <cmath>

#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/frame.h"
#include "enemies/missiles.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

// Cleared by jets_reset at every game set-up.
Jet jets[kJetCount]{};

// Difficulty values: restored by jets_reset, then set by the game set-up.
int jet_missiles = 2;
int jet_missile_reload = 200;
int jet_gun_pause = 125;
int jet_burst = 3;
int jet_gun_interval = 25;
int jet_respawn_delay = 1000;
int jets_missile_level = 0;
int jets_missiles_enabled = 0;

namespace {

constexpr double kWorldMiddle = 2240.0;
constexpr double kEnterLeftX = -1280.0;   // entry points beyond the edges, spread by up to 320
constexpr double kEnterRightX = 5760.0;
constexpr double kEnterSpread = 320.0;
constexpr double kEnterHeight = 120.0;    // entering up to this far above the play band
constexpr double kLeaveRightX = 6720.0;
constexpr double kLeaveLeftX = -2240.0;
constexpr double kEntrySpeed = 3.0;
constexpr double kTopSpeed = 6.0;
constexpr double kAfterburner = 0.02;     // climb and speed gained per tick while escaping
constexpr double kPassReach = 80.0;       // passing this close lights the afterburner
constexpr double kAttackReach = 1280.0;
constexpr double kMissileReach = 240.0;   // missiles only from farther than this
constexpr double kAttackLeft = -320.0;    // attacks only over the world and just beside it
constexpr double kAttackRight = 4800.0;
constexpr double kLevelBand = 10.0;
constexpr double kDiveCeiling = 300.0;    // no diving below this
constexpr double kSteer = 0.02;
constexpr double kLevelOff = 0.97;
constexpr double kSinkTop = 120.0;        // a far jet sinks while above this
constexpr double kSinkDamping = 0.975;
constexpr double kSinkRate = 0.005;
constexpr double kPullOutY = 360.0;
constexpr double kPullOutDamping = 0.975;
constexpr double kPullOutRate = 0.005;
constexpr double kMaxVy = 2.0;
constexpr double kFallGravity = 0.015;
constexpr double kGroundY = 405.0;
constexpr int kFallTicks = 150;
constexpr int kFallCutShort = 10;          // a further hit or the ground blows it up this soon
constexpr int kFallSmokeUntil = 15;
constexpr double kMuzzleAhead = 50.0;
constexpr double kMissileBelow = 5.0;
constexpr int kMissileLife = 1500;
constexpr double kBulletSpeed = 5.0;
constexpr double kHitRadius = 20.0;       // two circles, 20 to either side of the centre
constexpr double kHitOffset = 20.0;
constexpr int kBlastPriority = 160;
constexpr float kEngineVolume = 0.75f;
constexpr double kPitchGround = 415.0;

int random_pitch() { return 1000 + rng_next(rng_current) % 200; }

// The direction its weapons point: the pitch counts twice.
double weapon_heading(const Jet& jet) { return jet.dir * 90.0 - 2.0 * jet.dir * jet.pitch; }

// The frame of the jet at its centre: heading 0 turned back by dir * pitch.
FramePoint jet_point(const Jet& jet, double along, double up)
{
    return frame_step(jet.x, jet.y, -jet.dir * jet.pitch, along, up);
}

// The pen at the jet turned to a random heading and moved out by up to `reach`.
FramePoint random_point(const Jet& jet, float reach)
{
    double heading = rng_next(rng_current) % 360;
    double d = rng_range(rng_current, 2.0f, reach);
    return frame_forward(jet.x, jet.y, heading, d);
}

void launch_missile(Jet& jet)
{
    jet.missiles -= 1;
    sound_play_at(SFX_SAMSHOT, 1.0f, jet.x, 1000, 0);
    jet.gun_cooldown = jet.missiles > 0 ? jet_missile_reload : jet_gun_pause;
    const FramePoint p = jet_point(jet, 0.0, -kMissileBelow);
    jet_missile_fire(p.x, p.y, (jet.vy + 1.0) * 0.5, weapon_heading(jet), jet.speed, kMissileLife);
}

void fire_gun(Jet& jet)
{
    if (jet.burst > 0) {
        jet.burst -= 1;
        const FramePoint p = jet_point(jet, jet.dir * kMuzzleAhead, 0.0);
        sound_play_at(SFX_DRONEGUN, 1.0f, jet.x, 1000, 0);
        bullet_fire(p.x, p.y, weapon_heading(jet), kBulletSpeed);
        jet.gun_cooldown = jet_gun_interval;
    }
    if (jet.burst == 0) {
        jet.burst = jet_burst;
        jet.gun_cooldown = jet_gun_pause;
    }
}

void attack(Jet& jet, double dx)
{
    if (jet.x < kAttackLeft || jet.x > kAttackRight)
        return;
    const double d = jet.y - saucer.y;
    if (d < -kLevelBand && jet.y < kDiveCeiling)
        jet.vy += kSteer;
    else if (d > kLevelBand)
        jet.vy -= kSteer;
    else
        jet.vy *= kLevelOff;

    if (jet.gun_cooldown > 0) {
        jet.gun_cooldown -= 1;
        return;
    }
    if (saucer_out_of_play())
        return;
    // A launch pauses the weapons, so the gun waits for the pause to end.
    if (dx > kMissileReach && jet.missiles > 0) {
        launch_missile(jet);
        return;
    }
    fire_gun(jet);
}

void fall_step(Jet& jet)
{
    jet.dying -= 1;
    if (jet.dying == 0) {
        const int voice = sound_play_at(SFX_EXPL3, 1.0f, jet.x, random_pitch(), 0);
        sound_voice_priority(voice, kBlastPriority);
        jet_enter(jet);
        jet.respawn_wait = jet_respawn_delay;
    } else if (jet.dying > kFallSmokeUntil && game_clock % 8 == 0) {
        const FramePoint p = random_point(jet, 10.0f);
        fx_smoke_black(p.x, p.y, 1, 3, 1, LAYER_MID);
        if (game_clock % 16 == 0 && (rng_next(rng_current) & 2) != 0) {
            fx_pop(p.x, p.y, 1, LAYER_FRONT);
            sound_play_at(SFX_EXPL2, 1.0f, jet.x, random_pitch(), 0);
        }
    } else if (jet.dying == 8 || jet.dying == 6 || jet.dying == 4 || jet.dying == 2) {
        const FramePoint p = random_point(jet, 20.0f);
        fx_shards(p.x, p.y, 7, 360, 6, palette[kPaletteJetUpperFuselage], 3);
        fx_shards_orange_red(p.x, p.y, 7, 360, 6, 3);
        fx_smoke_black(p.x, p.y, 1, 4, 1, LAYER_MID);
        fx_pop(p.x, p.y, rng_range(rng_current, 1.5f, 2.5f), LAYER_FRONT);
    }
}

// The nose-up angle of the flight path, with the vertical speed counted a quarter, kept in
// -180..180 (0 in level flight, positive when climbing).
double flight_pitch(const Jet& jet)
{
    const double heading = frame_face(0.0, 0.0, jet.speed, jet.vy * 0.25);
    double pitch = 90.0 - heading;
    if (pitch > 180.0)
        pitch -= 360.0;
    return pitch;
}

// A hit on the circle centred at p.
void jet_struck(Jet& jet, FramePoint p)
{
    if (jet.dying > 0 && jet.dying <= kFallCutShort)
        return;
    if (jet.dying == 0) {
        jet.dying = kFallTicks;
        jet.escaping = 0;
        jet.voice = sound_stop_voice(jet.voice);
    } else {
        jet.dying = kFallCutShort;
    }
    fx_shards(p.x, p.y, 7, 360, 6, palette[kPaletteJetUpperFuselage], 5);
    fx_shards_orange_red(p.x, p.y, 7, 360, 6, 5);
}

}  // namespace

void jets_reset()
{
    jets_stop_sounds();
    for (Jet& jet : jets) {
        jet = Jet{};
    }
    jet_missiles = 2;
    jet_missile_reload = 200;
    jet_gun_pause = 125;
    jet_burst = 3;
    jet_gun_interval = 25;
    jet_respawn_delay = 1000;
    jets_missile_level = 0;
    jets_missiles_enabled = 0;
}

void jet_set_wake_level(int i, int level) { jets[i % kJetCount].wake_level = level; }
int jet_wake_level(int i) { return jets[i % kJetCount].wake_level; }
void jets_set_missile_level(int level) { jets_missile_level = level; }
void jets_set_missiles(int n) { jet_missiles = n; }
void jets_set_missile_reload(int n) { jet_missile_reload = n; }
void jets_set_burst(int n) { jet_burst = n; }
void jets_set_gun_interval(int n) { jet_gun_interval = n; }
void jets_set_gun_pause(int n) { jet_gun_pause = n; }
void jets_set_respawn_delay(int n) { jet_respawn_delay = n; }

void jets_alert(int level)
{
    if (level == jets_missile_level)
        jets_missiles_enabled = -1;
    for (Jet& jet : jets) {
        if (jet.wake_level == level)
            jet_enter(jet);
    }
}

// A waiting jet keeps its remaining wait.
void jets_restart()
{
    for (Jet& jet : jets) {
        if (jet.active)
            jet_enter(jet);
    }
}

void jet_enter(Jet& jet)
{
    // A jet that left the world to the left re-enters from the left, heading right; one that
    // never flew comes from the left while the saucer is in the right half of the world.
    const bool from_left = jet.dir != 0 ? jet.dir == -1 : saucer.x > kWorldMiddle;
    if (from_left) {
        jet.dir = 1;
        jet.x = kEnterLeftX - kEnterSpread * rng_unit(rng_current);
    } else {
        jet.dir = -1;
        jet.x = kEnterRightX + kEnterSpread * rng_unit(rng_current);
    }
    jet.y = -kEnterHeight * rng_unit(rng_current);
    jet.speed = kEntrySpeed;
    jet.vy = 0.0;
    jet.active = -1;
    jet.escaping = 0;
    jet.gun_cooldown = 0;
    jet.burst = jet_burst;
    jet.dying = 0;
    // Unfired missiles are kept from pass to pass.
    if (!jets_missiles_enabled)
        jet.missiles = 0;
    else if (jet.missiles == 0)
        jet.missiles = jet_missiles;
}

void jet_update(Jet& jet)
{
    const double dx = std::fabs(jet.x - saucer.x);
    if (jet.respawn_wait > 0) {
        jet.respawn_wait -= 1;
        return;
    }
    if (jet.dying) {
        fall_step(jet);
        jet.vy += kFallGravity;
        if (jet.y > kGroundY && jet.dying > kFallCutShort)
            jet.dying = kFallCutShort;
    } else {
        // Higher pitch the higher the jet.
        const double pitch = ((kPitchGround - jet.y) / kPitchGround + 1.0) * 0.5;
        jet.voice = sound_loop_update(jet.voice, SFX_JET, kEngineVolume, jet.x, static_cast<float>(pitch), 1);
        if (jet.escaping) {
            jet.vy -= kAfterburner;
            jet.speed = std::fmin(jet.speed + kAfterburner, kTopSpeed);
        } else if (dx < kPassReach) {
            jet.escaping = -1;
            sound_play_at(SFX_BURN, 1.0f, jet.x, 1000, 0);
        } else if (dx <= kAttackReach) {
            attack(jet, dx);
        } else if (jet.y < kSinkTop) {
            jet.vy = jet.vy * kSinkDamping + kSinkRate;
        }
    }
    if (jet.vy > 0.0 && jet.y > kPullOutY)
        jet.vy = (jet.vy - kPullOutRate) * kPullOutDamping;
    jet.vy = std::fmin(std::fmax(jet.vy, -kMaxVy), kMaxVy);
    jet.pitch = flight_pitch(jet);
    jet.x += jet.dir * jet.speed;
    jet.y += jet.vy;
    if ((jet.dir == 1 && jet.x >= kLeaveRightX) || (jet.dir == -1 && jet.x <= kLeaveLeftX))
        jet_enter(jet);
}

void jets_update()
{
    for (Jet& jet : jets) {
        if (!jet.active)
            continue;
        jet_update(jet);
        view_focus_on(jet.x);
    }
}

int jet_hit(double x, double y, double r)
{
    for (Jet& jet : jets) {
        if (!jet.active)
            continue;
        // The front circle is stepped on from the rear one, as the pen walks it.
        const FramePoint rear = jet_point(jet, -kHitOffset, 0.0);
        const FramePoint front = frame_step(rear.x, rear.y, -jet.dir * jet.pitch, 2.0 * kHitOffset, 0.0);
        if (hit_test(x, y, r, rear.x, rear.y, kHitRadius)) {
            jet_struck(jet, rear);
            return -1;
        }
        if (hit_test(x, y, r, front.x, front.y, kHitRadius)) {
            jet_struck(jet, front);
            return -1;
        }
    }
    return 0;
}

void jets_stop_sounds()
{
    for (Jet& jet : jets)
        jet.voice = sound_stop_voice(jet.voice);
}

int jet_radar(int i, double* x, double* y, double* angle, int* facing_left)
{
    const Jet& jet = jets[i % kJetCount];
    if (!jet.active)
        return 0;
    *x = jet.x;
    *y = jet.y;
    *angle = jet.pitch;
    *facing_left = jet.dir == -1 ? -1 : 0;
    return -1;
}
