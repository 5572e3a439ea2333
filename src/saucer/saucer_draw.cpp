// The saucer's picture: dome and glint, hull bands, landing legs with foot lights, ramp,
// central strut, gun flashes and the burst it vanishes in.
#include <cmath>
#include <cstdint>

#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

constexpr double kRampFull = 50.0;
constexpr int kGearHousingTicks = 10;    // the strut's housing opens over the first ticks of gear
constexpr double kGlintHeading = -35.0;  // the glint stays up and to the left at any tilt
constexpr double kFlashRadius = 7.0;

int colour_scaled(double r, double g, double b, double f)
{
    return makecol(static_cast<int>(r * f), static_cast<int>(g * f), static_cast<int>(b * f));
}

double gear_fraction() { return saucer.gear / static_cast<double>(kSaucerGearDown); }

void fill_from_home(const double (*points)[2], int count, int colour)
{
    pen_set_colour(colour);
    poly_clear();
    for (int i = 0; i < count; ++i) {
        pen_move_from_home(points[i][0], points[i][1]);
        poly_add_point();
    }
    poly_fill();
}

// Blinks faster in flight than on the ground.
void foot_light()
{
    int dark = game_clock & (saucer.landed ? 16 : 8);
    pen_set_colour(palette[dark ? kPaletteSaucerLeg : kPaletteSaucerWhite]);
    draw_ngon(1.0, 6);
}

void vanishing_burst()
{
    pen_push();
    pen_set_colour(makecol(0, 255, 255));
    for (int i = 0; i < 5; ++i) {
        pen_turn(rng_unit(&saucer_burst_seed) * 180.0);   // the turns add up
        draw_box(25, 50, 0);
    }
    pen_pop();
}

void dome()
{
    pen_forward(5);
    pen_set_colour(palette[kPaletteSaucerDome]);
    draw_ngon_arc(8, 180, 8);
    pen_set_colour(palette[kPaletteSaucerDomeShade]);
    draw_ngon_arc(6, 180, 8);
    pen_set_heading(kGlintHeading);
    pen_forward(6.5);
    pen_set_colour(palette[kPaletteSaucerGlint]);
    draw_ngon(1.0, 6);
    pen_set_colour(palette[kPaletteSaucerWhite]);
    draw_ngon(0.75, 6);
}

// Folded across the underside with the gear in; fully out, the upper part points down
// and outwards at 130 degrees from the saucer's heading. s is -1 left, +1 right.
void side_leg(double s)
{
    double g = gear_fraction();
    pen_return_home();
    // The drawing is lowered by the touchdown sink; the legs are raised by it, so the feet
    // stay on the ground.
    pen_step(8 * s, saucer.sink - 2);
    pen_turn(260 * s);
    pen_turn_back(130 * s * g);
    pen_set_colour(palette[kPaletteSaucerLeg]);
    draw_box(1.25, 7.5, 1.25);
    pen_forward(7.5);
    double knee = std::fmin(std::fmax(170 * g + 180, 0.0), 350.0);
    pen_turn_back(knee * s);
    draw_box(2.25, 7.5, 0.5);
    pen_forward(7.5);
    foot_light();
}

void ramp()
{
    double r = saucer.ramp / kRampFull;
    pen_return_home();
    pen_turn(180);
    pen_set_colour(palette[kPaletteSaucerRamp]);
    draw_box(10, 12 * r, 5);
}

void central_strut()
{
    double g = gear_fraction();
    pen_return_home();
    pen_turn(180);
    pen_forward(3.5);
    double e = 80 - 130 * g;
    pen_set_colour(makecol(0, 0, 0));
    if (saucer.gear <= kGearHousingTicks) {
        // The housing opening.
        draw_box(0.1 * saucer.gear * 2.75, 3.75, 0.1 * saucer.gear * 1.75);
        return;
    }
    draw_box(2.75, 3.75, 1.75);
    pen_forward(0.5);
    double k = std::cos(e * kDegToRad);
    pen_push();
    pen_forward((7.5 - saucer.scale * saucer.sink) * k);
    double o = 180 - 170 * g + e;
    // The foot darkens as it swings away from the light.
    double t = std::fmax(std::cos((o + 45) * kDegToRad), 0.0);
    pen_set_colour(colour_scaled(176, 176, 208, t));
    if (o < 90) {
        double foot = 7.5 * std::cos(o * kDegToRad);
        draw_box(2.25, foot, 0.5);
        pen_forward(foot);
        foot_light();
    }
    pen_pop();
    pen_set_colour(colour_scaled(224, 224, 255, g));
    draw_box(2.25, (7.5 - saucer.sink) * k, 1.25);
}

// A spinning star at each gun that fired, green turning white as it fades.
void gun_flashes()
{
    constexpr double kMuzzle[kGunCount][2] = {{0, -1}, {-20, 0}, {20, 0}};
    for (int gun = 0; gun < kGunCount; ++gun) {
        if (saucer.gun_flash[gun] == 0)
            continue;
        pen_push();
        pen_step(kMuzzle[gun][0], kMuzzle[gun][1]);
        double f = saucer.gun_flash[gun] / static_cast<double>(kGunFlashTicks);
        int w = static_cast<int>(255 - 255 * f);
        pen_set_colour(makecol(w, 255, w));
        pen_set_heading(game_clock);   // one degree per tick
        draw_ngon(kFlashRadius * f, 5);
        pen_pop();
    }
}

}  // namespace

// Drawn from a seed of its own, so that drawing never moves the game's random sequence.
uint32_t saucer_burst_seed = kSaucerBurstSeedStart;

void saucer_draw()
{
    constexpr double kUpperBand[][2] = {{-10, 5}, {-12, 2.5}, {12, 2.5}, {10, 5}};
    constexpr double kLowerHull[][2] = {{-20, 0}, {0, -8}, {20, 0}};
    constexpr double kRim[][2] = {{-12, 2.5}, {-20, 0}, {20, 0}, {12, 2.5}};

    if (saucer.damage >= kSaucerDestroyed)
        return;

    pen_move_to(saucer.x - scroll_x, saucer.y + saucer.sink * saucer.scale + band_top);
    pen_set_heading(saucer.tilt);
    pen_set_home();
    double s0 = pen_scale();
    pen_set_scale(saucer.scale * s0);

    if (saucer.exit_phase > 2)
        vanishing_burst();
    if (saucer.damage < 2)
        dome();   // a saucer hit twice has lost its dome
    fill_from_home(kUpperBand, 4, palette[kPaletteSaucerUpperBand]);
    if (saucer.gear > 0) {
        pen_push();
        side_leg(-1);
        side_leg(+1);
        ramp();
        pen_pop();
    }
    fill_from_home(kLowerHull, 3, palette[kPaletteSaucerHull]);
    fill_from_home(kRim, 4, palette[kPaletteSaucerRim]);
    if (saucer.gear > 0)
        central_strut();
    pen_return_home();
    gun_flashes();

    pen_set_scale(s0);
}
