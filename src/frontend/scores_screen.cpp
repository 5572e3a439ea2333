// The high-score screen: a finished game's result goes into its table, initials are typed or
// picked with the stick, and the table is drawn over the darts.
#include "frontend/menus.h"
#include "frontend/scores.h"
#include "frontend/title.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"
#include "sound/sound.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <allegro.h>

bool scores_save_on_entry = false;
int new_rank = 0;
int entry_active = 0;
int scores_countdown = 0;
int scores_unsaved = 0;
char entry_char = 'A';

namespace {

constexpr int kNameMax = 3;
constexpr char kUnsavedText[] = "could not save the scores";
constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
// Up and down skip the lowercase letters: the font draws them as capitals anyway.
constexpr char kBeforeLowercase = '`';   // 96
constexpr char kAfterLowercase = '{';    // 123

ScoreEntry& entry_row() { return score_table[setting(SET_DIFFICULTY)][new_rank - 1]; }

// The tables as they now stand go to disk at once, when the player's files are kept; a save
// that fails is said on the screen, so that the player knows the result is not kept.
void keep_tables()
{
    if (scores_save_on_entry)
        scores_unsaved = scores_save() ? 0 : kTrue;
}

void close_entry(int countdown)
{
    scores_countdown = countdown;
    entry_active = 0;
    sound_play_ui(SFX_MENUBIP5);
    keep_tables();   // the initials as entered
}

char char_after(char c)
{
    if (c == kLastPrintable)
        return kFirstPrintable;
    if (c == kBeforeLowercase)
        return kAfterLowercase;
    return static_cast<char>(c + 1);
}

char char_before(char c)
{
    if (c == kFirstPrintable)
        return kLastPrintable;
    if (c == kAfterLowercase)
        return kBeforeLowercase;
    return static_cast<char>(c - 1);
}

bool printable(char c) { return c >= kFirstPrintable && c <= kLastPrintable; }

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// One key of the initials entry, in the order the keys are tested.
void entry_key()
{
    ScoreEntry& row = entry_row();
    const int len = static_cast<int>(std::strlen(row.name));
    if (key_code == KEY_ENTER || (key_code == kJoySelectCode && len == kNameMax)) {
        close_entry(kViewTicks);
        return;
    }
    if (key_code == KEY_ESC) {
        close_entry(kViewAfterEscTicks);
        return;
    }
    if ((key_code == KEY_BACKSPACE && len > 0) || (buttons & BUTTON_LEFT)) {
        // The deleted initial becomes the candidate, so the stick can step on from it.
        if (len > 0) {
            entry_char = upper(row.name[len - 1]);
            row.name[len - 1] = '\0';
        }
        sound_play_ui(SFX_MENUBIP4);
        scores_countdown = kEntryWaitTicks;
        return;
    }
    if (key_code == KEY_UP || key_code == KEY_DOWN) {
        entry_char = key_code == KEY_UP ? char_after(entry_char) : char_before(entry_char);
        sound_play_ui(SFX_MENUBIP4);
        scores_countdown = kEntryWaitTicks;
    }
    char ch;
    if (key_code == kJoySelectCode || (buttons & BUTTON_RIGHT))
        ch = entry_char;
    else if (printable(key_char))
        ch = key_char;
    else
        return;
    entry_char = upper(ch);
    if (len < kNameMax) {
        row.name[len] = ch;
        row.name[len + 1] = '\0';
        sound_play_ui(SFX_MENUBIP3);
    }
    // After the third initial the screen closes soon unless the player acts.
    scores_countdown = len < kNameMax - 1 ? kEntryWaitTicks : kViewTicks;
}

void scores_enter() { scores_countdown = 0; }

void scores_leave()
{
    new_rank = 0;
    entry_active = 0;
    scores_unsaved = 0;
}

void scores_draw() { scores_table_draw(setting(SET_DIFFICULTY)); }

double tick_time() { return static_cast<double>(frame_clock); }

// A colour channel made from a wave may reach just outside 0 .. 255.
int channel(double v)
{
    const int c = static_cast<int>(v);
    return c < 0 ? 0 : (c > 255 ? 255 : c);
}

void move_to_fraction(double fx, double fy) { pen_move_to(fx * view_w, fy * view_h); }

}  // namespace

void scores_row_text(char* out, size_t size, int difficulty, int rank_index, uint32_t t)
{
    const ScoreEntry& e = score_table[difficulty][rank_index];
    if (rank_index != new_rank - 1) {
        std::snprintf(out, size, "%d. %-3s  %6d #%02d -%02d %3d%%", rank_index + 1, e.name, e.score, e.saved,
                      e.lost, e.accuracy);
        return;
    }
    // The row just inserted: framed by stars, the place after the name blinking the candidate.
    std::snprintf(out, size, "*%d. %-3s  %6d #%02d -%02d %3d%%*", rank_index + 1, e.name, e.score, e.saved,
                  e.lost, e.accuracy);
    const size_t len = std::strlen(e.name);
    char mark = ' ';
    if (entry_active) {
        if (t % 32 < 16)
            mark = entry_char == ' ' ? '_' : ' ';
        else
            mark = len == kNameMax ? '_' : entry_char;
    }
    out[4 + len] = mark;
}

const ScreenState scores_screen = {
    .enter = scores_enter,
    .update = scores_update,
    .draw = scores_draw,
    .leave = scores_leave,
};

void scores_enter_result()
{
    entry_char = 'A';
    state_switch(&scores_screen);
    ScoreEntry result = {};
    result.score = score;
    result.accuracy = accuracy;
    result.saved = static_cast<uint8_t>(stored_saved);
    result.lost = static_cast<uint8_t>(stored_lost);
    new_rank = score_insert(result);
    if (new_rank != 0) {
        entry_active = kTrue;
        scores_countdown = kEntryWaitTicks;
        keep_tables();   // the result, still without initials
    } else {
        scores_countdown = kViewTicks;
    }
}

void scores_update()
{
    darts_update();
    if (scores_countdown == 0) {
        banner_update();
        return;
    }
    scores_countdown -= 1;
    if (scores_countdown == 0) {
        if (entry_active)
            close_entry(kViewTicks);
        else
            state_switch(&title_screen);
        return;
    }
    if (key_code == 0)
        return;
    if (!entry_active) {
        if (key_code == KEY_ESC || key_code == KEY_ENTER || key_code == kJoySelectCode)
            scores_countdown = 1;   // leaves on the next tick
        return;
    }
    entry_key();
}

void scores_table_draw(int difficulty)
{
    const double t = tick_time();
    const int pulse = static_cast<int>(215.0 + 40.0 * std::sin(0.4 * t));
    const int wave = static_cast<int>(128.0 + 127.0 * std::sin(0.04 * t));
    const int phase = static_cast<int>(0.05 * t);

    clear_to_color(draw_buffer, makecol(0, 0, 64));
    darts_draw();
    pen_set_heading(0.0);
    pen_push();

    move_to_fraction(0.5, 0.1);
    pen_set_colour(palette[kPaletteWhite]);
    text_draw_sized("high scores", 7.0);

    char line[80];
    move_to_fraction(0.5, 0.2);
    pen_set_colour(makecol(0, pulse, pulse));
    std::snprintf(line, sizeof line, "* %s *", scores_difficulty_name(difficulty));
    text_draw_sized(line, 5.0);

    for (int i = 0; i < kScoreRanks; ++i) {
        move_to_fraction(0.5, 0.1 * (i + 3.5) + 0.05);
        if (i == new_rank - 1)
            pen_set_colour(makecol(pulse, pulse / 2, wave));
        else   // a green wave running down the list
            pen_set_colour(makecol(0, channel(127.0 + 128.0 * std::sin(0.05 * t + 0.6283185308 * (phase - i))), 0));
        scores_row_text(line, sizeof line, difficulty, i, static_cast<uint32_t>(t));
        text_draw_sized(line, 3.5);
    }

    if (scores_unsaved) {
        move_to_fraction(0.5, 0.9);
        pen_set_colour(palette[kPaletteWhite]);
        text_draw_sized(kUnsavedText, 3.0);
    }
    if (scores_countdown == 0) {
        pen_set_colour(makecol(wave, 255 - wave, 255));
        banner_draw_wobbling();
    }
    pen_pop();
}
