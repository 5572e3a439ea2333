// The one message in the middle of the view: it grows, holds, and gives way to the results.
#include "sortie/messages.h"

#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"

Message message = {.text = "", .scale = 0.0, .step = 0.0, .steps = 0, .hold = 0};

void message_show(const char* text, double start_scale, double end_scale, int steps, int hold)
{
    message.text = text;
    message.scale = start_scale;
    // Without growth ticks the step is never added, so it need not be computed.
    message.step = steps > 0 ? (end_scale - start_scale) / steps : 0.0;
    message.steps = steps;
    message.hold = hold;
}

void message_step()
{
    if (message.hold == 0)
        return;
    if (message.steps > 0) {
        message.scale += message.step;
        message.steps -= 1;
    } else if (message.hold > 0) {
        message.hold -= 1;   // a hold of -1 never runs out
    }
}

void message_draw()
{
    if (tally_step != 0) {
        results_draw();
        return;
    }
    if (message.hold == 0)
        return;
    pen_set_colour(palette[kPaletteWhite]);
    const double saved_scale = pen_scale();
    pen_set_scale(view_w * kTextSizeToScale * message.scale);
    pen_push();
    pen_move_to(view_w / 2.0, view_h / 2.0);
    pen_set_heading(0.0);
    text_draw_aligned(kTrue, kTrue, message.text);
    pen_pop();
    pen_set_scale(saved_scale);
}
