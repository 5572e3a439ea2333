// The line along the top of the game: the score and the three people counters, whose
// changes light up for a moment; the radar is drawn at its end.
#include "sortie/messages.h"

#include <atomic>
#include <cstdio>

#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"

HudCounter hud_counters[HUD_COUNTER_COUNT] = {};

namespace {

// Pen units per view width: every item scales with the view.
constexpr double kHudUnitsAcross = 3000.0;
constexpr double kBaselineRow = 0.0349;   // fraction of view_h

// Centres of the items, in fractions of view_w.
constexpr double kScoreColumn = 0.13;
constexpr double kAboardColumn = 0.32;
constexpr double kSavedColumn = 0.479;
constexpr double kLostColumn = 0.639;

// A changed counter is lit for 0.2 s of the never-stopping 100 Hz clock.
constexpr unsigned kLitTicks = 20;

constexpr int kScoreTextSize = 16;

// Notes a change of the counter's value and answers the palette entry to show it in.
int counter_colour(HudCounter& c, int value, bool bad_news)
{
    const unsigned now = frame_clock;
    if (value != c.last) {
        c.last = value;
        c.lit_until = now + kLitTicks;
    }
    if (now < c.lit_until)
        return bad_news ? kPaletteRed : kPaletteBlue;
    return kPaletteMint;
}

void counter_draw(double column, HudCounterId id, const char* glyph, int value, bool bad_news)
{
    pen_set_colour(palette[counter_colour(hud_counters[id], value, bad_news)]);
    pen_move_to(column * view_w, kBaselineRow * view_h);
    pen_set_heading(0.0);
    text_draw_aligned(kTrue, kTrue, glyph);
    text_draw_int(value);
}

void score_draw()
{
    char text[kScoreTextSize];
    std::snprintf(text, sizeof text, "%5d", score);
    pen_set_colour(palette[kPaletteWhite]);
    pen_move_to(kScoreColumn * view_w, kBaselineRow * view_h);
    pen_set_heading(0.0);
    text_draw_aligned(kTrue, kTrue, text);
}

}  // namespace

void hud_reset()
{
    for (HudCounter& c : hud_counters)
        c = HudCounter{.last = 0, .lit_until = 0};
}

void hud_draw()
{
    const double saved_scale = pen_scale();
    pen_set_scale(view_w / kHudUnitsAcross);
    pen_push();
    counter_draw(kAboardColumn, HUD_ABOARD, "+", saucer.aboard, false);
    counter_draw(kSavedColumn, HUD_SAVED, "#", people_saved, false);
    counter_draw(kLostColumn, HUD_LOST, "-", people_lost, true);
    score_draw();
    radar_draw();
    pen_pop();
    pen_set_scale(saved_scale);
}
