// A jet drawn from its tail point: afterburner, fin, fuselage, canopy, wing, the missile
// under the wing and the tail plane.
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "sortie/palette.h"

namespace {

constexpr double kJetScale = 1.37;
constexpr double kFlameScale = 1.5;
constexpr double kCanopyGlintSize = 0.6;
constexpr double kTailBehind = 30.0;   // the tail point lies this far behind the centre
constexpr double kCullMargin = 100.0;

struct Vertex {
    double along, up;   // along the fuselage towards the nose, and up
};

// A filled polygon of vertices stepped from the pen (the pen itself does not move).
template <int N>
void shape(int entry, const Vertex (&vertices)[N])
{
    pen_set_colour(palette[entry]);
    poly_clear();
    for (const Vertex& v : vertices) {
        pen_push();
        pen_step(v.along, v.up);
        poly_add_point();
        pen_pop();
    }
    poly_fill();
}

constexpr Vertex kFin[] = {{4, 4}, {0, 16}, {5, 16}, {14, 6}, {21, 4}};
constexpr Vertex kUpper[] = {{0, 4}, {35, 4}, {45, 5}, {61, 2}, {66, 0}, {0, 0}};
constexpr Vertex kLower[] = {{0, 0}, {66, 0}, {49, -1}, {49, -3}, {0, 0}};
constexpr Vertex kCanopyShape[] = {{-7.5, 0}, {1.5, 2}, {5.5, 0}, {7.5, -2.5}};
constexpr Vertex kWing[] = {{46, 1}, {17, 1}, {16, -4}, {19, -4}, {34, 0}};
constexpr Vertex kTailPlane[] = {{1, 1}, {12, 1}, {3, -2}, {0, -2}};
constexpr Vertex kCanopyAt = {49.5, 5};
constexpr Vertex kMissileAt = {27, -4};

// The afterburner's flame, flickering between three lengths; drawn backwards from the tail
// at one and a half times the plain scale, then the jet's own scale again for its body.
void afterburner(double plain_scale, double jet_scale)
{
    pen_push();
    pen_step(0.0, 2.0);
    pen_turn_back(90.0);
    pen_set_scale(plain_scale * kFlameScale);
    const int phase = game_clock % 8;
    if (phase == 0 || phase == 1) {
        pen_set_colour(palette[kPaletteJetFlameShort]);
        draw_box(0.0, 2.0, 1.0);
        pen_forward(2.0);
        draw_box(1.0, 5.0, 0.0);
    } else if (game_clock & 4) {
        pen_set_colour(palette[kPaletteJetFlameLong]);
        draw_box(0.0, 4.0, 2.0);
        pen_forward(4.0);
        draw_box(2.0, 15.0, 0.0);
    } else {
        pen_set_colour(palette[kPaletteJetFlameMiddle]);
        draw_box(0.0, 3.0, 1.5);
        pen_forward(3.0);
        draw_box(1.75, 10.0, 0.0);
    }
    pen_set_scale(jet_scale);
    pen_pop();
}

void canopy(double jet_scale)
{
    pen_push();
    pen_step(kCanopyAt.along, kCanopyAt.up);
    shape(kPaletteJetCanopy, kCanopyShape);
    pen_set_scale(jet_scale * kCanopyGlintSize);
    shape(kPaletteJetCanopyGlint, kCanopyShape);
    pen_set_scale(jet_scale);
    pen_pop();
}

void hanging_missile(const Jet& jet, double plain_scale, double jet_scale)
{
    pen_push();
    pen_step(kMissileAt.along, kMissileAt.up);
    pen_set_heading(90.0 - jet.pitch);
    pen_set_scale(plain_scale);
    jet_missile_shape(0);
    pen_set_scale(jet_scale);
    pen_pop();
}

}  // namespace

void jet_draw(const Jet& jet)
{
    const double sx = jet.x - scroll_x;
    if (jet.respawn_wait > 0 || view_beside(sx, kCullMargin))
        return;
    const double plain_scale = pen_scale();
    const double jet_scale = plain_scale * kJetScale;
    pen_set_scale(jet_scale);
    pen_push();
    pen_move_to(sx, band_top + jet.y);
    pen_set_heading(0.0);
    // A jet flying left is the mirror image.
    pen_set_mirror_x(jet.dir == -1);
    pen_turn_back(jet.pitch);
    pen_step(-kTailBehind, 0.0);
    if (jet.escaping)
        afterburner(plain_scale, jet_scale);
    shape(kPaletteJetWings, kFin);
    shape(kPaletteJetUpperFuselage, kUpper);
    shape(kPaletteJetLowerFuselage, kLower);
    canopy(jet_scale);
    shape(kPaletteJetWings, kWing);
    if (jet.missiles > 0)
        hanging_missile(jet, plain_scale, jet_scale);
    shape(kPaletteJetWings, kTailPlane);
    pen_pop();
    pen_set_mirror_x(0);
    pen_set_scale(plain_scale);
}

void jets_draw()
{
    for (const Jet& jet : jets) {
        if (jet.active)
            jet_draw(jet);
    }
}
