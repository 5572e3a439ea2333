// The frames-per-second counter drawn over every frame while show_fps is set.
#include "gfx/text.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"

#include <allegro.h>

namespace {

// Small text: one character advance is 1/30 of the view width.
constexpr double kCounterScaleDivisor = 3000.0;

// Centred near the bottom of the screen.
constexpr double kCounterX = 0.5;
constexpr double kCounterY = 0.965;

}  // namespace

void fps_overlay_draw()
{
    if (!show_fps)
        return;
    double saved_scale = pen_scale();
    pen_push();
    pen_set_colour(makecol(64, 255, 128));
    pen_set_scale(view_w / kCounterScaleDivisor);
    pen_move_to(kCounterX * view_w, kCounterY * view_h);
    pen_set_heading(0.0);
    text_draw_number(kTrue, kTrue, fps_shown.load(std::memory_order_relaxed));
    pen_set_scale(saved_scale);
    pen_pop();
}
