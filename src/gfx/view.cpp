// The View's variables and the fit of the view to the draw buffer; the camera and zoom of
// the game screen move them.
#include "gfx/view.h"

#include <cmath>

#include "gfx/pen.h"
#include "shell/shell.h"

#include <allegro.h>

double view_w = 640.0;
double view_h = 480.0;
double zoom = 1.0;
double scroll_x = 0.0;
double centre_x = 320.0;
double band_top = 0.0;
bool view_culling = true;

void view_fit_output_scale()
{
    if (!draw_buffer)
        return;
    view_set_output_scale(draw_buffer->w / view_w, draw_buffer->h / view_h);
}

bool view_misses(double x, double y, double reach)
{
    if (!view_culling || !draw_buffer)
        return false;
    // A vertex lands within reach of the point, give or take the rounding to thousandths and
    // then to whole pixels; the filler leaves out a polygon only when all of it lies more than
    // two pixels beyond one edge. Four pixels to spare cover both.
    constexpr double kSparePixels = 4.0;
    const double r = std::fabs(reach * pen_scale());
    const double rx = r * pen.out_x + kSparePixels;
    const double ry = r * pen.out_y + kSparePixels;
    const double px = x * pen.out_x;
    const double py = y * pen.out_y;
    return px + rx < 0.0 || py + ry < 0.0 || px - rx > draw_buffer->w || py - ry > draw_buffer->h;
}

bool view_beside(double x, double reach)
{
    // A vertex is rounded to whole pixels by adding a half and cutting off the fraction,
    // which brings one up to a pixel and a half left of the view onto its first column: two
    // pixels more either side keep such a figure.
    constexpr double kRoundingPixels = 2.0;
    const double r = reach + kRoundingPixels / pen.out_x;
    return x + r < 0.0 || x - r > view_w;
}
