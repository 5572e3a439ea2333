// The chopper with its two rotors, and its hangar.
#include <cmath>

#include "enemies/chopper.h"
#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "sortie/camera.h"
#include "sortie/palette.h"

namespace {

constexpr double kRotorA = 10.0;   // up the mast
constexpr double kRotorB = 15.0;
constexpr double kBladeLength = 30.0;
constexpr double kGlintLength = 20.0;

constexpr double kHangarGroundY = 402.0;
// The hangar's wings stand either side of its x and reach furthest out: it is drawn while
// any of them shows.
constexpr double kWingOffset = 32.0;
constexpr double kWingHalfBase = 30.0;
constexpr double kHangarReach = kWingOffset + kWingHalfBase;

void colour(int entry) { pen_set_colour(palette[entry]); }

// One blade of a rotor up the mast, seen edge-on: a thin spike of projected length
// 30 * p, and on a front blade a glint further along that shrinks as the blade turns across.
void blade(double up, double p, bool front)
{
    pen_push();
    pen_forward(up);
    pen_turn(90.0);
    pen_forward(3.0 * p);
    colour(kPaletteChopperBlade);
    draw_box(1.0, kBladeLength * p, 0.0);
    if (front) {
        const double glint = kGlintLength - kGlintLength * std::fabs(p);
        pen_forward(kBladeLength * p - glint / 2.0);
        colour(kPaletteChopperHighlight);
        draw_box(1.0, glint, 0.0);
    }
    pen_pop();
}

// The projection of the blade behind the mast: -p while the phase lies outside 90..270.
double back_projection(double phase, double p)
{
    const double m = std::fmod(phase, 360.0);
    const bool outside = m < 90.0 || m > 270.0;
    return outside ? -p : p;
}

void mast()
{
    pen_push();
    colour(kPaletteChopperMast);
    pen_forward(5.0);
    draw_box(3.0, 10.0, 3.0);
    pen_forward(10.0);
    draw_ngon_arc(3.0, 180.0, 5);
    pen_pop();
}

void body()
{
    colour(kPaletteChopperBodyTop);
    draw_box(20.0, 5.0, 15.0);
    pen_backward(5.0);
    colour(kPaletteChopperBody);
    draw_box(15.0, 5.0, 20.0);
    colour(kPaletteChopperTail);
    pen_backward(4.0);
    draw_box(4.0, 4.0, 4.0);
    pen_turn(180.0);
    colour(kPaletteChopperGun);
    pen_push();
    pen_forward(3.5);
    pen_turn_back(chopper.gun_angle);
    draw_box(2.0, 15.0, 1.5);
    pen_pop();
    colour(kPaletteChopperHighlight);
    draw_ngon_arc(7.0, 180.0, 5);
}

}  // namespace

void chopper_draw()
{
    if (!chopper.active)
        return;
    pen_push();
    pen_move_to(chopper.x - scroll_x, band_top + chopper.y);
    pen_set_heading(chopper.tilt);
    // Two rotors a quarter turn apart.
    const double s = std::sin(chopper.rotor_phase * kDegToRad);
    const double t = -std::cos(chopper.rotor_phase * kDegToRad);
    const double back_a = back_projection(chopper.rotor_phase, s);
    const double back_b = back_projection(chopper.rotor_phase + 90.0, t);
    blade(kRotorA, back_a, false);
    blade(kRotorB, back_b, false);
    mast();
    blade(kRotorA, -back_a, true);
    blade(kRotorB, -back_b, true);
    body();
    pen_pop();
}

void hangar_draw()
{
    const double sx = chopper.hangar_x - scroll_x;
    if (chopper.hangar_x <= 0.0 || view_beside(sx, kHangarReach))
        return;
    pen_push();
    pen_move_to(sx, band_top + kHangarGroundY);
    pen_set_heading(0.0);
    // The two wings of the building.
    pen_push();
    pen_step(-kWingOffset, 0.0);
    colour(kPaletteBuildingLight);
    draw_box(kWingHalfBase, 20.0, 15.0);
    pen_pop();
    pen_push();
    pen_step(kWingOffset, 0.0);
    colour(kPaletteStoneDark);
    draw_box(kWingHalfBase, 20.0, 15.0);
    pen_pop();
    // The pit under the doors flashes with the sky.
    scene_colour(kPaletteGround);
    draw_box(15.0, -10.0, 15.0);
    colour(kPaletteStone);
    draw_box(30.0, 20.0, 25.0);
    // The roof with its vents.
    pen_forward(20.0);
    colour(kPaletteRoof);
    draw_box(35.0, 8.0, 35.0);
    pen_step(-16.0, 0.0);
    colour(kPaletteWallShade);
    draw_box(16.0, 8.0, 16.0);
    colour(kPaletteWall);
    draw_box(8.0, 8.0, 8.0);
    pen_step(49.0, 0.0);
    colour(kPaletteVent);
    draw_box(2.0, 8.0, 2.0);
    pen_pop();
}
