// The tank's picture: launcher strut and rail, turret, road wheels, hull plate, hubs and body.
#include "enemies/tank.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "sortie/palette.h"

namespace {

constexpr double kHalfWidth = 65.0;   // off screen beyond this, times the scale
constexpr double kWheelDrop = 20.0;   // the wheel line lies this far below the reference point
constexpr double kRisingLine = 67.0;  // heading of the track's line rising 23 degrees at the ends

struct Vertex {
    double side, up;
};

// A filled polygon through points given as steps from the reference point.
template <int N>
void polygon_at(const Vertex (&points)[N], int colour)
{
    pen_set_colour(palette[colour]);
    poly_clear();
    for (const Vertex& v : points) {
        pen_push();
        pen_step(v.side, v.up);
        poly_add_point();
        pen_pop();
    }
    poly_fill();
}

// The pen at a point on the wheel line: `along` out from the centre, then `rise` along the
// line that climbs at the track's end.
void wheel_point(double along, double rise)
{
    pen_step(along, -kWheelDrop);
    if (rise != 0.0) {
        pen_set_heading(kRisingLine);
        pen_forward(rise);
    }
}

// A polygon of n sides and radius r at a wheel point, turned by `turn`.
void wheel_ngon(double along, double rise, double turn, double radius, int n, int colour)
{
    pen_push();
    wheel_point(along, rise);
    pen_set_heading(turn);
    pen_set_colour(palette[colour]);
    draw_ngon(radius, n);
    pen_pop();
}

// One side's road wheels, each turned 36 degrees more than the one before.
void wheels_side(double phase, bool centre_wheel)
{
    struct Place {
        double along, rise;
    };
    constexpr Place kPlaces[] = {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {18, 6}, {18, 12}};
    for (int i = centre_wheel ? 0 : 1; i < 6; ++i) {
        wheel_ngon(kPlaces[i].along, kPlaces[i].rise, phase, 9.0, 5, kPaletteTankWheel);
        phase += 36.0;
    }
}

void hubs_side(double phase)
{
    struct Hub {
        double along, rise, turn;
    };
    constexpr Hub kHubs[] = {{6, 0, 12}, {18, 0, 57}, {18, 12, 34}};
    for (const Hub& h : kHubs) {
        wheel_ngon(h.along, h.rise, phase + h.turn, 6.0, 5, kPaletteTankHub);
        wheel_ngon(h.along, h.rise, phase + h.turn, 2.5, 4, kPaletteTankHubCap);
    }
}

// The launcher arm: a hexagon at its tip and a strut whose ends lie across its lean.
void strut_draw()
{
    pen_push();
    pen_step(tank.tip_x, tank.tip_y);
    pen_set_colour(palette[kPaletteTankStrut]);
    draw_ngon(3.5, 6);
    pen_pop();

    poly_clear();
    pen_push();
    pen_step(tank.tip_x, tank.tip_y);
    pen_set_heading(tank.strut_angle);
    pen_step(-2.0, 0.0);
    poly_add_point();
    pen_step(4.0, 0.0);
    poly_add_point();
    pen_pop();
    pen_push();
    pen_step(15.0 * tank.arm_sin, 7.0);
    pen_set_heading(tank.strut_angle);
    pen_step(2.5, 0.0);
    poly_add_point();
    pen_step(-5.0, 0.0);
    poly_add_point();
    pen_pop();
    poly_fill();
}

void turret_draw()
{
    double slide = -5.0 * tank.arm_sin;   // the top slides against the arm's lean
    const Vertex top[] = {{slide - 9, 11}, {slide - 7, 14}, {slide + 7, 14}, {slide + 9, 11}};
    polygon_at(top, kPaletteTankTurret);
    constexpr Vertex kMiddle[] = {{-20, 5}, {-15, 11}, {15, 11}, {20, 5}};
    polygon_at(kMiddle, kPaletteTankBody);
    constexpr Vertex kSkirt[] = {{-20, 5}, {-18, 2}, {18, 2}, {20, 5}};
    polygon_at(kSkirt, kPaletteTankTurret);
}

}  // namespace

void tank_draw()
{
    if (!tank.active)
        return;
    double sx = tank.x - scroll_x;
    if (view_beside(sx, kHalfWidth * tank.scale))
        return;

    double s0 = pen_scale();
    pen_set_scale(s0 * tank.scale);
    pen_move_to(sx, band_top + tank.y);
    pen_set_heading(0.0);

    if (!tank.dying)
        strut_draw();

    // The launcher rail across the top of the hull.
    pen_push();
    pen_step(16.5, 1.0);
    pen_turn_back(90.0);
    pen_set_colour(palette[kPaletteTankStrut]);
    draw_box(2.0, 33.0, 2.0);
    pen_pop();
    if (!tank.dying)
        turret_draw();

    // The left side is the right one mirrored, with one more wheel at the centre.
    bool mirrored = pen.mirror_x < 0.0;
    wheels_side(tank.wheel_phase, false);
    pen_set_mirror_x(!mirrored);
    wheels_side(tank.wheel_phase - 36.0, true);
    pen_set_mirror_x(mirrored);

    constexpr Vertex kPlate[] = {{-31, -11}, {-31, -18}, {-21, -25}, {21, -25}, {31, -18}, {31, -11}};
    polygon_at(kPlate, kPaletteTankStrut);

    hubs_side(tank.wheel_phase);
    pen_set_mirror_x(!mirrored);
    hubs_side(tank.wheel_phase);
    pen_set_mirror_x(mirrored);

    constexpr Vertex kBody[] = {{-30, 0}, {-36, -8}, {36, -8}, {30, 0}};
    polygon_at(kBody, kPaletteTankBody);
    constexpr Vertex kBelly[] = {{-27, -8}, {-17, -13}, {17, -13}, {27, -8}};
    polygon_at(kBelly, kPaletteTankTurret);

    pen_set_scale(s0);
}
