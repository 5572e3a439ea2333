// The game screen's horizontal camera, the zoom of the View and the flashing scene colour.
#include "sortie/camera.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "sortie/palette.h"
#include "world/world.h"

// Cleared by game_reset; set to 10 when the saucer is hit.
int flash_timer = 0;

namespace {

constexpr double kBandWidth = 640.0;   // the play band at zoom 1
constexpr double kZoomMin = 1.0;
constexpr double kZoomMax = 7.0;       // 7 x 640 = 4480: the whole world in view

// The sky flashes in six-tick cycles: three ticks magenta, three orange.
constexpr int kFlashCycle = 6;

}  // namespace

void camera_place(double x)
{
    scroll_x = x - view_w / 2.0;
    if (scroll_x < 0.0)
        scroll_x = 0.0;
    else if (scroll_x > kWorldWidth - view_w)
        scroll_x = kWorldWidth - view_w;
    centre_x = scroll_x + view_w / 2.0;
}

void zoom_set(double f)
{
    zoom = kZoomMax * f;
    zoom_apply();
}

void zoom_add(double d)
{
    zoom += d;
    zoom_apply();
}

void zoom_scale(double f)
{
    zoom *= f;
    zoom_apply();
}

void zoom_apply()
{
    if (zoom < kZoomMin)
        zoom = kZoomMin;
    else if (zoom > kZoomMax)
        zoom = kZoomMax;
    view_w = kBandWidth * zoom;
    view_h = kBandHeight * zoom;
    view_fit_output_scale();   // left alone without a draw buffer
}

void scene_colour(int i)
{
    if (flash_timer == 0)
        pen_set_colour(palette[i]);
    else if (flash_timer % kFlashCycle < kFlashCycle / 2)
        pen_set_colour(palette[kPaletteMagenta]);
    else
        pen_set_colour(palette[kPaletteOrange]);
}
