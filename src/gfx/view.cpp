// The View's variables and the fit of the view to the draw buffer; the camera and zoom of
// the game screen move them.
#include "gfx/view.h"

#include "gfx/pen.h"
#include "shell/shell.h"

#include <allegro.h>

double view_w = 640.0;
double view_h = 480.0;
double zoom = 1.0;
double scroll_x = 0.0;
double centre_x = 320.0;
double band_top = 0.0;

void view_fit_output_scale()
{
    if (!draw_buffer)
        return;
    view_set_output_scale(draw_buffer->w / view_w, draw_buffer->h / view_h);
}
