// The fifty darts drifting right and slightly down behind the high-score tables.
#include "frontend/scores.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "world/kinds.h"
#include "world/rng.h"

#include <allegro.h>

Dart darts[kDartCount];

namespace {

constexpr double kFrameW = 640.0;
constexpr double kFrameH = 480.0;
constexpr double kDartHeading = 94.0;
constexpr int kFastDartsFrom = 40;   // the last ten may be faster and larger

struct DartColour {
    double r, g, b;
};
// By rng_next mod 5: gold, blue, red, and white twice as often.
constexpr DartColour kDartColours[] = {
    {.r = 255, .g = 192, .b = 0},   {.r = 32, .g = 128, .b = 255}, {.r = 255, .g = 64, .b = 64},
    {.r = 255, .g = 255, .b = 255}, {.r = 255, .g = 255, .b = 255},
};

// A polygon point d units from the pen, at angle to its heading; the pen stays where it is.
void add_point_towards(double angle, double d)
{
    pen_push();
    pen_step_polar(angle, d);
    poly_add_point();
    pen_pop();
}

}  // namespace

void darts_init()
{
    for (int k = 0; k < kDartCount; ++k) {
        Dart& d = darts[k];
        const double a = k < kFastDartsFrom ? 3.0 : 10.0;
        const double speed = rng_unit(rng_current) * a + 2.0;
        d.x = rng_unit(rng_current) * kFrameW;
        d.y = rng_unit(rng_current) * kFrameH;
        d.heading = kDartHeading;
        d.size = speed * 0.125;
        const DartColour& c = kDartColours[rng_next(rng_current) % 5];
        d.r = c.r;
        d.g = c.g;
        d.b = c.b;
        polar_to_velocity(kDartHeading, speed, &d.vx, &d.vy);
    }
}

void darts_update()
{
    for (Dart& d : darts) {
        d.x += d.vx;
        d.y += d.vy;
        // Off one edge, back in at the opposite one at a new place along it.
        if (d.x < -50.0) {
            d.x = 690.0;
            d.y = rng_unit(rng_current) * kFrameH;
        } else if (d.x > 690.0) {
            d.x = -50.0;
            d.y = rng_unit(rng_current) * kFrameH;
        }
        if (d.y < -50.0) {
            d.y = 505.0;
            d.x = rng_unit(rng_current) * kFrameW;
        } else if (d.y > 530.0) {
            d.y = -25.0;
            d.x = rng_unit(rng_current) * kFrameW;
        }
    }
}

void darts_draw()
{
    const double saved_scale = pen_scale();
    for (const Dart& d : darts) {
        pen_set_colour(makecol(static_cast<int>(d.r), static_cast<int>(d.g), static_cast<int>(d.b)));
        pen_set_heading(d.heading);
        pen_move_to(d.x * view_w / kFrameW, d.y * view_h / kFrameH);
        pen_set_scale(d.size * view_w / kFrameW);
        // Tail, one barb, the tip, the other barb.
        poly_clear();
        poly_add_point();
        add_point_towards(-7.0, 15.0);
        add_point_towards(0.0, 20.0);
        add_point_towards(7.0, 15.0);
        poly_fill();
    }
    pen_set_scale(saved_scale);
}
