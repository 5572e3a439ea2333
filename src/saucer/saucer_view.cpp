// The saucer's engine noise, and the auto-zoom that widens the view towards the farthest
// enemy near the saucer and narrows it again afterwards.
#include <cmath>

#include "gfx/view.h"
#include "saucer/saucer.h"
#include "shell/settings.h"
#include "sortie/camera.h"
#include "sound/sound.h"
#include "world/world.h"

// Auto-zoom state. focus_x and focus_dist are reset at the end of every saucer tick;
// zoom_rate is set by saucer_reset and changed only by the auto-zoom.
double focus_x = 0.0;
double focus_dist = 0.0;
double zoom_rate = kZoomRateStart;
// The engine's looping voice; stopped by saucer_reset, the departure and the game screen's leave.
int saucer_engine_voice = kNoVoice;

namespace {

// Engine: the target revving level rises with horizontal speed (2/7 per unit), height above
// the ground line (1/410 per unit) and vertical speed.
constexpr double kRevPerSpeed = 0.2857142857;
constexpr double kRevPerHeight = 0.0024390243902;
constexpr double kRevSpeedHeightGain = 1.5;
constexpr double kRevPerClimb = 0.4;
constexpr double kRevRise = 0.03;          // revs up slowly, drops to the target at once
constexpr double kRevLandedFall = 0.02;    // idles down over 50 ticks once landed
constexpr double kPitchWindDown = 0.005;   // a hit engine dies over 200 ticks
constexpr double kSilentPitch = 0.01;      // at or below this the voice is left alone

// Auto-zoom: points farther than this from the saucer are ignored (just over two screens).
constexpr double kFocusReach = 1408.0;
constexpr double kZoomBackRate = -0.025;   // damaged or departing: straight back in
constexpr double kZoomOutEase = 1.7;       // from here the zoom-out eases off ...
constexpr double kZoomOutStop = 1.9;       // ... and stops here
constexpr double kZoomInEase = 1.19;       // below this the zoom-in slows to a crawl
constexpr double kZoomRateMax = 0.0025;
constexpr double kZoomRateAccel = 0.0001;
constexpr double kZoomRateCrawl = 0.0005;
constexpr double kZoomRateEase = 0.00001;

void zoom_out_rate()
{
    if (zoom < kZoomOutEase) {
        if (zoom_rate < kZoomRateMax)
            zoom_rate += kZoomRateAccel;
    } else if (zoom < kZoomOutStop) {
        if (zoom_rate < 0.0)
            zoom_rate = 0.0;
        else if (zoom_rate < kZoomRateCrawl)
            zoom_rate = kZoomRateCrawl;
        else
            zoom_rate -= kZoomRateEase;
    } else {
        zoom_rate = 0.0;
    }
}

void zoom_in_rate()
{
    if (zoom > kZoomInEase) {
        if (zoom_rate > -kZoomRateMax)
            zoom_rate -= kZoomRateAccel;
    } else if (zoom > 1.0 && zoom_rate <= 0.0) {
        if (zoom_rate > -kZoomRateCrawl)
            zoom_rate = -kZoomRateCrawl;
        else
            zoom_rate += kZoomRateEase;
    }
}

}  // namespace

void saucer_engine_sound()
{
    // Kept as a float like the level itself, so that a level set to the target compares
    // equal to it next tick and holds steady.
    float target = static_cast<float>(
        (std::fabs(saucer.vx) * kRevPerSpeed - (saucer.y - kSaucerGroundLine) * kRevPerHeight) * kRevSpeedHeightGain +
        std::fabs(saucer.vy) * kRevPerClimb + 1.0);

    if (saucer.damage != 0) {
        saucer.engine_pitch = static_cast<float>(saucer.engine_pitch - kPitchWindDown);
        if (saucer.engine_pitch < 0.0f)
            saucer.engine_pitch = 0.0f;
    }

    if (saucer.landed) {
        saucer.engine_rev = static_cast<float>(saucer.engine_rev - kRevLandedFall);
        if (saucer.engine_rev <= 0.0f)
            saucer.engine_rev = 0.0f;
    } else if (saucer.engine_rev < target) {
        saucer.engine_rev = static_cast<float>(saucer.engine_rev + kRevRise);
    } else {
        saucer.engine_rev = target;
    }

    float pitch = (saucer.engine_rev + 1.0f) * saucer.engine_pitch;
    if (pitch > kSilentPitch && saucer.exit_phase < 3)
        saucer_engine_voice = sound_loop_update(saucer_engine_voice, SFX_SAUCER2, 1.0f, centre_x, pitch, 1);
}

void view_focus_reset()
{
    focus_x = saucer.x;
    focus_dist = 0.0;
}

void view_focus_on(double px)
{
    if (!setting(SET_AUTOZOOM))
        return;
    double d = std::fabs(saucer.x - px);
    px = std::fmin(std::fmax(px, 0.0), kWorldWidth);
    // The farthest point within reach wins; a later one at the same distance replaces it.
    if (d <= kFocusReach && d >= focus_dist) {
        focus_x = px;
        focus_dist = d;
    }
}

void saucer_auto_zoom()
{
    if (!setting(SET_AUTOZOOM))
        return;
    double d = std::fabs(saucer.x - focus_x);
    if (saucer.damage != 0 || saucer.exit_phase != 0) {
        zoom_rate = kZoomBackRate;
    } else {
        bool visible = scroll_x <= focus_x && focus_x <= scroll_x + view_w;
        if (!visible && d < kFocusReach)
            zoom_out_rate();
        else
            zoom_in_rate();
    }
    zoom_add(zoom_rate);
}
