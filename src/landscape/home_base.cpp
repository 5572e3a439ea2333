// The home base: its state following the landed saucer, the lift beam with its sound and
// sparks, the warning beep, and the pad with its lights.
#include "landscape/home_base.h"

#include <cmath>

#include "effects/effects.h"
#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "sound/sound.h"

#include <allegro.h>

HomeBase home_base = {.x = kHomeBaseX, .y = 399.0, .state = HOME_BASE_IDLE, .beam_voice = kNoVoice};

namespace {

// The base works while the saucer stands 100 to 200 units to either side of the pad;
// nearer, it blocks the pad.
constexpr double kActiveNear = 100.0;
constexpr double kActiveFar = 200.0;
constexpr double kBeamHalfWidth = 50.0;    // people strictly within this are lifted
constexpr double kSparkDrop = 5.0;         // sparks rise from just under the pad's top
constexpr double kSparkSpread = 70.0;
constexpr int kBlockedBeepMask = 127;      // the "error" beep every 128 ticks
constexpr int kNormalPitch = 1000;


// The pad: a flat wedge 200 wide whose point hangs 20 below its top edge.
constexpr double kPadHalfWidth = 100.0;
constexpr double kPadDepth = 20.0;
constexpr double kInnerPadDrop = 2.0;
constexpr double kInnerPadSize = 0.75;

// The lift light: three sines in radians per tick, black on ticks 5, 6 and 7 of every 8.
constexpr double kLightRateR = 0.011344640139444445;
constexpr double kLightRateG = 0.03316125579222222;
constexpr double kLightRateB = 0.019198621774444445;
constexpr int kLightBlinkMask = 7;
constexpr int kLightBlinkFrom = 5;

constexpr int kBlockedSlowBit = 64;        // half of every 128 ticks a dull red, else a flicker
constexpr double kRunningLightRadius = 4.0;
constexpr int kRunningLightMask = 31;      // once round the pad's three corners every 32 ticks
constexpr int kRunningLightStep = 10;

void pad_shape(double px, double py, double size, int colour)
{
    const double s0 = pen_scale();
    pen_set_scale(s0 * size);
    pen_move_to(px, py);
    pen_set_heading(0.0);
    pen_set_colour(colour);
    poly_clear();
    pen_step(-kPadHalfWidth, 0.0);
    poly_add_point();
    pen_step(kPadHalfWidth, -kPadDepth);
    poly_add_point();
    pen_step(kPadHalfWidth, kPadDepth);
    poly_add_point();
    poly_fill();
    pen_set_scale(s0);
}

// While people rise the pad shows the lift light, which the beam sparks take their colour
// from, so the light is kept as the pad last showed it.
int lifting_colour(int t)
{
    home_base_light[0] = static_cast<float>(std::fabs(std::sin(kLightRateR * t)) * 96 + 32);
    home_base_light[1] = static_cast<float>(std::fabs(std::sin(kLightRateG * t)) * 160 + 32);
    home_base_light[2] = static_cast<float>(std::fabs(std::sin(kLightRateB * t)) * 160 + 32);
    if ((t & kLightBlinkMask) >= kLightBlinkFrom)
        return palette[kPaletteBlack];
    return makecol(static_cast<int>(home_base_light[0]), static_cast<int>(home_base_light[1]),
                   static_cast<int>(home_base_light[2]));
}

// A slow blue-green pulse, one turn every 360 ticks.
int waiting_colour(int t)
{
    const double a = t * kDegToRad;
    return makecol(16, static_cast<int>(std::fabs(std::sin(a) * 48 + 32)),
                   static_cast<int>(std::fabs(std::cos(a) * 60 + 32)));
}

int blocked_colour(int t)
{
    const int r = (t & kBlockedSlowBit) ? 48 : (t & kLightBlinkMask) + 92;
    return makecol(r, 0, 0);
}

int inner_pad_colour(int t)
{
    switch (home_base.state) {
    case HOME_BASE_ACTIVE:
        return people_lifting > 0 ? lifting_colour(t) : waiting_colour(t);
    case HOME_BASE_BLOCKED:
        return blocked_colour(t);
    default:
        return makecol(4, 8, 16);
    }
}

void running_light(double vx, double top, int t)
{
    double x = 0;
    double y = top;
    switch ((t & kRunningLightMask) / kRunningLightStep) {
    case 0:
        x = vx - kPadHalfWidth;
        break;
    case 1:
        x = vx;
        y = top + kPadDepth;
        break;
    case 2:
        x = vx + kPadHalfWidth;
        break;
    default:
        return;
    }
    pen_move_to(x, y);
    pen_set_heading(0.0);
    pen_set_colour(palette[kPaletteWhite]);
    draw_ngon(kRunningLightRadius, 4);
}

int state_for_landed_saucer(double sx, double bx)
{
    if (sx < bx - kActiveFar || sx > bx + kActiveFar)
        return HOME_BASE_IDLE;
    if (sx <= bx - kActiveNear || sx >= bx + kActiveNear)
        return HOME_BASE_ACTIVE;
    return HOME_BASE_BLOCKED;
}

}  // namespace

void home_base_update()
{
    const double bx = home_base.x;
    if (saucer.landed)
        home_base.state = state_for_landed_saucer(saucer.x, bx);
    else if (people_lifting == 0)
        home_base.state = HOME_BASE_IDLE;
    // Otherwise the state stays: a lift in progress goes on after the saucer takes off.

    if (people_lifting > 0) {
        home_base.beam_voice = sound_loop_update(home_base.beam_voice, SFX_TRANS3, 1.0f, bx, 1.0f, 1);
        fx_beam_spark(bx, home_base.y + kSparkDrop, kSparkSpread);
    } else {
        home_base_stop_beam();
    }

    if (home_base.state == HOME_BASE_BLOCKED && (game_clock & kBlockedBeepMask) == 0)
        sound_play_at(SFX_ERROR, 1.0f, bx, kNormalPitch, 0);
}

void home_base_stop_beam() { home_base.beam_voice = sound_stop_voice(home_base.beam_voice); }

int home_base_beam_test(double x)
{
    if (home_base.state != HOME_BASE_ACTIVE || x <= home_base.x - kBeamHalfWidth ||
        x >= home_base.x + kBeamHalfWidth)
        return 0;
    // The first person of a group caught raises the alert.
    if (people_lifting == 0) {
        alert_raise();
        hits_until_alert = kHitsPerAlert;
    }
    return kTrue;
}

void home_base_draw()
{
    const int t = game_clock;
    const double vx = home_base.x - scroll_x;
    // The running light on a corner of the pad reaches furthest out.
    if (view_beside(vx, kPadHalfWidth + kRunningLightRadius))
        return;
    const double top = band_top + home_base.y;
    pad_shape(vx, top, 1.0, palette[kPaletteBlack]);
    pad_shape(vx, top + kInnerPadDrop, kInnerPadSize, inner_pad_colour(t));
    if (home_base.state == HOME_BASE_ACTIVE)
        running_light(vx, top, t);
}
