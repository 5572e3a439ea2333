// Aiming and walking through the pen, so that turrets, missiles, muzzles and blasts turn and
// land exactly where the pen would put them.
#include "enemies/pen_points.h"

#include "gfx/pen.h"

double face_point_heading(double from_x, double from_y, double to_x, double to_y)
{
    pen_push();
    pen_move_to(from_x, from_y);
    pen_face_point(to_x, to_y);
    double h = pen_heading();
    pen_pop();
    return h;
}

PenPoint pen_walk_forward(double x, double y, double heading, double d)
{
    const double scale = pen.scale;
    const double mirror_x = pen.mirror_x;
    const double mirror_y = pen.mirror_y;
    pen.scale = 1.0;
    pen.mirror_x = 1.0;
    pen.mirror_y = -1.0;
    pen_push();
    pen_move_to(x, y);
    pen_set_heading(heading);
    pen_forward(d);
    const PenPoint p = {pen_x(), pen_y()};
    pen_pop();
    pen.scale = scale;
    pen.mirror_x = mirror_x;
    pen.mirror_y = mirror_y;
    return p;
}
