// Strings, numbers and aligned text drawn with the segment font.
#include "gfx/text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"

namespace {

// Centring starts half a cell per character left of the pen, then moves right by half the
// gap after a glyph, so that the drawn glyphs (not the cells) are centred.
constexpr double kCentreNudge = 5.0;

// Raising lifts the text by half a glyph's height (90 of the 100-unit cell) so that it is
// centred vertically on the pen.
constexpr double kRaise = 45.0;

// "%d" of any int, with its sign and terminator.
constexpr int kNumberTextSize = 16;

}  // namespace

void text_draw(const char* text)
{
    // Characters that start at or past the right edge would never be seen; ones that start
    // left of it are drawn whole.
    for (const char* c = text; *c != '\0' && pen_x() < view_w; ++c)
        font_draw_char(static_cast<char>(std::toupper(static_cast<unsigned char>(*c))));
}

void text_draw_aligned(int centre, int raise, const char* text)
{
    double x0 = centre ? -(kFontAdvance / 2.0) * static_cast<double>(std::strlen(text)) : 0.0;
    pen_step(x0 + kCentreNudge, raise ? kRaise : 0.0);
    text_draw(text);
}

void text_draw_number(int centre, int raise, int value)
{
    char buffer[kNumberTextSize];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    text_draw_aligned(centre, raise, buffer);
}

void text_draw_int(int value) { text_draw_number(0, 0, value); }

void text_draw_sized(const char* text, double size)
{
    double saved_scale = pen_scale();
    pen_set_scale(view_w * kTextSizeToScale * size);
    pen_push();
    text_draw_aligned(kTrue, kTrue, text);
    pen_pop();
    pen_set_scale(saved_scale);
}
