// The two missile shapes with their flickering exhaust flames.
#include "enemies/missiles.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "world/entity.h"

namespace {

// Three flame sizes, chosen by the clock; the pen stays where it was.
void flame_draw()
{
    pen_push();
    pen_turn(180.0);   // backwards, out of the tail
    int phase = game_clock % 8;
    if (phase == 0 || phase == 1) {
        pen_set_colour(palette[kPaletteMissileFlameSmall]);
        draw_box(0.0, 2.0, 1.0);
        pen_forward(2.0);
        draw_box(1.0, 5.0, 0.0);
    } else if (game_clock & 4) {
        pen_set_colour(palette[kPaletteMissileFlameLarge]);
        draw_box(0.0, 4.0, 2.0);
        pen_forward(4.0);
        draw_box(2.0, 15.0, 0.0);
    } else {
        pen_set_colour(palette[kPaletteMissileFlameMedium]);
        draw_box(0.0, 3.0, 1.5);
        pen_forward(3.0);
        draw_box(1.75, 10.0, 0.0);
    }
    pen_pop();
}

// Fins, body with its stripe and the nose, from the tail forwards.
struct Shape {
    double tail;         // from the pen back to the tail
    double fin_half;     // the rear fins' half width
    double front_fins;   // distance to a second, smaller pair of fins (0: none)
    double front_fin_half;
    double body;         // body length
    int body_colour, stripe_colour;
    double nose;         // nose length
};

constexpr Shape kJetShape = {
    .tail = 7.0,
    .fin_half = 6.0,
    .front_fins = 10.0,
    .front_fin_half = 5.0,
    .body = 14.0,
    .body_colour = kPaletteJetMissileBody,
    .stripe_colour = kPaletteJetMissileStripe,
    .nose = 8.0,
};

constexpr Shape kSamShape = {
    .tail = 10.0,
    .fin_half = 5.0,
    .front_fins = 0.0,
    .front_fin_half = 0.0,
    .body = 10.0,
    .body_colour = kPaletteSamBody,
    .stripe_colour = kPaletteSamStripe,
    .nose = 6.0,
};

void shape_draw(const Shape& s, int flame)
{
    pen_push();
    pen_backward(s.tail);
    if (flame)
        flame_draw();
    pen_set_colour(palette[kPaletteMissileFin]);
    draw_box(s.fin_half, 2.0, 2.0);
    if (s.front_fins != 0.0) {
        pen_push();
        pen_forward(s.front_fins);
        draw_box(s.front_fin_half, 2.0, 2.0);
        pen_pop();
    }
    pen_forward(1.0);
    pen_set_colour(palette[s.body_colour]);
    draw_box(1.5, s.body, 1.5);
    pen_set_colour(palette[s.stripe_colour]);
    draw_box(0.75, s.body, 0.75);
    pen_forward(s.body);
    pen_set_colour(palette[kPaletteMissileFin]);
    draw_box(2.0, s.nose, 0.5);
    pen_pop();
}

// The longest flame ends 29 behind the pen, the nose 16 ahead of it, the fins 6 to a side.
constexpr double kMissileReach = 30.0;

void missile_pen_at(const Entity* e, double screen_x, double y)
{
    pen_move_to(screen_x, band_top + y);
    pen_set_heading(e->angle);
}

}  // namespace

void jet_missile_shape(int flame) { shape_draw(kJetShape, flame); }

void sam_missile_shape(int flame) { shape_draw(kSamShape, flame); }

void sam_missile_draw(Entity* e, double screen_x, double y)
{
    if (view_misses(screen_x, band_top + y, kMissileReach))
        return;
    missile_pen_at(e, screen_x, y);
    sam_missile_shape(-1);
}

void jet_missile_draw(Entity* e, double screen_x, double y)
{
    if (view_misses(screen_x, band_top + y, kMissileReach))
        return;
    missile_pen_at(e, screen_x, y);
    jet_missile_shape(-1);
}
