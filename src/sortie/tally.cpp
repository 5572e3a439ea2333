// The end bonus, the steps of the result tally with their sounds, and the results table.
#include "sortie/scoring.h"

#include <cstdio>

#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "sound/sound.h"

namespace {

constexpr int kPointsPerPercent = 100;     // the accuracy part of the bonus
constexpr int kPointsPerSaucer = 5000;     // each saucer left, the one still flying included
constexpr int kPerfectBonus = 20000;       // every person saved
constexpr int kLastStep = 6;

// Waits before the next step; the bonus line stays longer.
constexpr int kLineWait = 100;
constexpr int kBonusWait = 500;

// Sizes (percent of the view width per character) and rows (fractions of the view height).
constexpr double kHeadingSize = 7.0;
constexpr double kLineSize = 5.0;
constexpr double kHeadingRow = 0.15;
constexpr double kAccuracyRow = 0.3;
constexpr double kSaucersRow = 0.4;
constexpr double kPerfectRow = 0.5;
constexpr double kBonusRow = 0.7;

// The bonus line blinks: 16 ticks lit, 16 ticks black.
constexpr int kBlinkBit = 16;

// Whole percent of shots that hit, truncated; 0 before any shot.
int accuracy_percent() { return shots_fired == 0 ? 0 : hits * 100 / shots_fired; }

int accuracy_points() { return kPointsPerPercent * accuracy_percent(); }

// After "the end" saucers_left is -1: nothing for saucers then.
int saucer_points() { return kPointsPerSaucer * (saucers_left > 0 ? saucers_left : 0); }

int perfect_points() { return people_saved == people_placed ? kPerfectBonus : 0; }

// "tally" when the line earned something, "tally2" when it did not.
void line_sound(bool earned) { sound_play_ui(earned ? SFX_TALLY : SFX_TALLY2); }

void line_draw(double row, const char* text, double size)
{
    pen_move_to(view_w / 2.0, row * view_h);
    pen_set_heading(0.0);
    text_draw_sized(text, size);
}

}  // namespace

void tally_line_format(char* out, int out_size, const char* label, int value)
{
    std::snprintf(out, static_cast<size_t>(out_size), "%-10s: %5d", label, value);
}

void tally_bonus_format(char* out, int out_size, int bonus)
{
    std::snprintf(out, static_cast<size_t>(out_size), "%s: %6d", "BONUS", bonus);
}

void tally_advance()
{
    accuracy = accuracy_percent();
    end_bonus = accuracy_points() + saucer_points() + perfect_points();
    if (tally_step == kLastStep)
        return;
    tally_step += 1;
    switch (tally_step) {
    case 1:   // the heading alone, in silence
        end_countdown = kLineWait;
        break;
    case 2:
        end_countdown = kLineWait;
        line_sound(accuracy != 0);
        break;
    case 3:
        end_countdown = kLineWait;
        line_sound(saucers_left > 0);
        break;
    case 4:
        end_countdown = kLineWait;
        line_sound(people_saved == people_placed);
        break;
    case 5:
        end_countdown = kBonusWait;
        sound_play_ui(end_bonus != 0 ? SFX_BONUS : SFX_NOBONUS);
        break;
    default:   // 6: the end checks end the game
        break;
    }
}

void results_draw()
{
    char text[kTallyTextSize];
    pen_set_colour(palette[kPaletteCyan]);
    line_draw(kHeadingRow, "* results *", kHeadingSize);

    pen_set_colour(palette[kPaletteWhite]);
    if (tally_step >= 2) {
        tally_line_format(text, kTallyTextSize, "accuracy", accuracy_points());
        line_draw(kAccuracyRow, text, kLineSize);
    }
    if (tally_step >= 3) {
        tally_line_format(text, kTallyTextSize, "saucers", saucer_points());
        line_draw(kSaucersRow, text, kLineSize);
    }
    if (tally_step >= 4) {
        tally_line_format(text, kTallyTextSize, "perfect", perfect_points());
        line_draw(kPerfectRow, text, kLineSize);
    }
    if (tally_step >= 5) {
        const bool lit = (game_clock & kBlinkBit) != 0;
        if (end_bonus != 0) {
            pen_set_colour(palette[lit ? kPaletteYellow : kPaletteBlack]);
            tally_bonus_format(text, kTallyTextSize, end_bonus);
            line_draw(kBonusRow, text, kHeadingSize);
        } else {
            pen_set_colour(palette[lit ? kPaletteRed : kPaletteBlack]);
            line_draw(kBonusRow, "NO BONUS", kHeadingSize);
        }
    }
}
