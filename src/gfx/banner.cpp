// The scrolling credits banner of the title and high-score screens.
#include "gfx/text.h"

#include <cmath>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"

const char kCreditsText[] =
    "Vorplex  -  a rescue mission in flat-shaded vectors  -  designed, programmed, drawn and "
    "given its sounds by the Vorplex team  -  thanks to everyone who flew the test sorties, "
    "reported the bugs and always asked for one more go  -  "
    "arrows fly, Z, C and X fire, Esc pauses, F shows the frame rate  -  "
    "land beside an open prison, fill your saucer and bring every one of them home!";

namespace {

// The one scrolling line. Set by banner_set; nothing else resets them.
const char* banner_text = "";     // the whole line
const char* banner_cursor = "";   // the first character still shown
double banner_size = 0.0;         // character advance in percent of the screen width
double banner_pos = 1.0;          // x of the text start in screen widths; 1.0 is the right edge

// Screen widths scrolled per tick: 0.96 view units at zoom 1.
constexpr double kScrollPerTick = 0.0015;

// A size is percent of the screen width per character advance.
constexpr double kSizeToAdvance = 0.01;

}  // namespace

void banner_set(const char* text, double size)
{
    banner_text = text;
    banner_cursor = text;
    banner_size = size;
    banner_pos = 1.0;
}

void banner_update()
{
    double advance = banner_size * kSizeToAdvance;
    banner_pos -= kScrollPerTick;
    // The first character is dropped only once it is two advances off the left edge, and
    // the rest of the line stays where it was, so the scroll never jumps.
    if (banner_pos > -2.0 * advance)
        return;
    banner_pos = -advance;
    // An empty line has no character to drop; stepping past its terminator would read
    // beyond the text.
    if (*banner_cursor != '\0')
        banner_cursor += 1;
    if (*banner_cursor == '\0') {
        banner_cursor = banner_text;
        banner_pos = 1.0;
    }
}

void banner_draw(double y_frac, double spread)
{
    double saved_scale = pen_scale();
    pen_set_scale(view_w * kTextSizeToScale * banner_size * spread);
    pen_push();
    pen_set_heading(0.0);
    // Spread stretches the line about the screen's vertical centre line.
    pen_move_to(((banner_pos - 0.5) * spread + 0.5) * view_w, view_h * y_frac);
    text_draw(banner_cursor);
    pen_pop();
    pen_set_scale(saved_scale);
}

void banner_draw_wobbling()
{
    // A slow bob up and down and a breathing stretch, on the wall clock so that it keeps
    // moving while a menu is open.
    double t = static_cast<double>(frame_clock);
    banner_draw(0.93 + 0.0175 * std::cos(0.05 * t), 1.06 + 0.06 * std::sin(0.05 * t));
}
