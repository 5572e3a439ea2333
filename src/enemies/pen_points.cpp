// Aiming through the pen, so that turrets and missiles turn exactly as the pen would face.
#include "enemies/face_point.h"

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
