// The high-score tables: the defaults, inserting a result, the high-score screen with its
// initials entry and countdowns, the rows as drawn, and the darts.
#include "frontend_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "frontend/title.h"
#include "support/scratch_dir.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "sortie/scoring.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

ScoreEntry result(int32_t s, int saved, int lost, int32_t acc = 0)
{
    ScoreEntry r = {};
    r.score = s;
    r.saved = static_cast<uint8_t>(saved);
    r.lost = static_cast<uint8_t>(lost);
    r.accuracy = acc;
    return r;
}

std::string row(int difficulty, int rank_index, uint32_t t = 0)
{
    char line[80];
    scores_row_text(line, sizeof line, difficulty, rank_index, t);
    return line;
}

// A finished game's result handed to the high-score screen, from the game screen.
void finish_game(int32_t s, int saved, int lost, int32_t acc)
{
    score = s;
    stored_saved = saved;
    stored_lost = lost;
    accuracy = acc;
    scores_enter_result();
}

ScoreEntry& entered() { return score_table[setting(SET_DIFFICULTY)][new_rank - 1]; }

}  // namespace

using Scores = FrontEnd;

TEST_F(Scores, DefaultTablesAreTheSameForEveryDifficulty)
{
    const char* names[] = {"MKW", "DRV", "QAX", "HGF", "TBN"};
    const int32_t scores[] = {50000, 25000, 10000, 5000, 500};
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            SCOPED_TRACE(d * 10 + r);
            const ScoreEntry& e = score_table[d][r];
            EXPECT_STREQ(e.name, names[r]);
            EXPECT_EQ(e.score, scores[r]);
            EXPECT_EQ(e.accuracy, 0);
            EXPECT_EQ(e.saved, 0);
            EXPECT_EQ(e.lost, 0);
        }
    }
    EXPECT_EQ(scores_extra, 0);
    EXPECT_STREQ(scores_difficulty_name(0), "easy");
    EXPECT_STREQ(scores_difficulty_name(1), "normal");
    EXPECT_STREQ(scores_difficulty_name(2), "hard");
    EXPECT_STREQ(scores_difficulty_name(3), "impossible");
}

TEST_F(Scores, InsertionAndTies)
{
    // Fixed table: 900/10/5, 500/10/5, 500/8/5, 500/8/3, 100/0/0.
    struct Case {
        const char* what;
        ScoreEntry r;
        int rank;
    };
    const Case cases[] = {
        {"best", result(901, 0, 0), 1},
        {"equal score, more saved", result(500, 11, 9), 2},
        {"equal score and saved, fewer lost", result(500, 10, 4), 2},
        {"equal in all three goes below", result(500, 10, 5), 3},
        {"fewer saved than all the 500s", result(500, 7, 0), 5},
        {"equal to the last does not qualify", result(100, 0, 0), 0},
        {"one more saved than the last qualifies", result(100, 1, 0), 5},
        {"more lost than the last does not qualify", result(100, 0, 1), 0},
        {"below everything", result(99, 64, 0), 0},
    };
    const ScoreEntry table[] = {result(900, 10, 5), result(500, 10, 5), result(500, 8, 5), result(500, 8, 3),
                                result(100, 0, 0)};
    settings[SET_DIFFICULTY].value = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < kScoreRanks; ++i)
            score_table[2][i] = table[i];
        std::strcpy(score_table[2][4].name, "LST");
        EXPECT_EQ(score_insert(c.r), c.rank);
        if (c.rank == 0) {
            EXPECT_STREQ(score_table[2][4].name, "LST");
            continue;
        }
        const ScoreEntry& in = score_table[2][c.rank - 1];
        EXPECT_EQ(in.score, c.r.score);
        EXPECT_EQ(in.saved, c.r.saved);
        EXPECT_STREQ(in.name, "");
        // Those below moved down one rank; the old last one is gone.
        for (int i = c.rank; i < kScoreRanks; ++i)
            EXPECT_EQ(score_table[2][i].score, table[i - 1].score);
    }
    // The other tables are untouched.
    EXPECT_EQ(score_table[1][0].score, 50000);
}

TEST_F(Scores, TypingFiveLettersKeepsThreeAndClosesAfter500Ticks)
{
    finish_game(60000, 40, 24, 55);
    EXPECT_EQ(state_current(), &scores_screen);
    EXPECT_EQ(new_rank, 1);
    EXPECT_NE(entry_active, 0);
    EXPECT_EQ(scores_countdown, 3000);
    EXPECT_EQ(entry_char, 'A');

    const int counts[] = {3000, 3000, 500, 500, 500};   // after each letter (one tick spent each)
    const char* typed = "abcde";
    for (int i = 0; i < 5; ++i) {
        press(KEY_A + (typed[i] - 'a'), typed[i]);
        EXPECT_EQ(scores_countdown, counts[i]) << "letter " << i;
    }
    EXPECT_STREQ(entered().name, "abc");   // stored as typed
    EXPECT_EQ(entry_char, 'E');
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP3), 3);
    EXPECT_NE(entry_active, 0);

    // 500 ticks after the last key the entry closes; 500 more and the title comes back.
    scenario_tick(499);
    EXPECT_NE(entry_active, 0);
    scenario_tick();
    EXPECT_EQ(entry_active, 0);
    EXPECT_EQ(scores_countdown, 500);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP5), 1);
    scenario_tick(499);
    EXPECT_EQ(state_current(), &scores_screen);
    scenario_tick();
    EXPECT_EQ(state_current(), &title_screen);
    EXPECT_EQ(new_rank, 0);
    EXPECT_EQ(score_table[1][0].score, 60000);
    EXPECT_EQ(score_table[1][0].saved, 40);
    EXPECT_EQ(score_table[1][0].lost, 24);
    EXPECT_EQ(score_table[1][0].accuracy, 55);
}

TEST_F(Scores, UpAndDownStepTheCandidateWithTheirWrapPoints)
{
    struct Case {
        char from;
        int key;
        char to;
    };
    const Case cases[] = {
        {'~', KEY_UP, ' '}, {' ', KEY_DOWN, '~'}, {'`', KEY_UP, '{'}, {'{', KEY_DOWN, '`'},
        {'A', KEY_UP, 'B'}, {'A', KEY_DOWN, '@'}, {'Z', KEY_UP, '['},
    };
    finish_game(60000, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.from) + (c.key == KEY_UP ? " up" : " down"));
        entry_char = c.from;
        scores_countdown = 10;
        fake_voices_clear();
        press(c.key);
        EXPECT_EQ(entry_char, c.to);
        EXPECT_EQ(scores_countdown, 3000);
        EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP4), 1);
        EXPECT_STREQ(entered().name, "");   // up and down only offer a character
    }
}

TEST_F(Scores, PickingWithTheStickAndDeletingWithLeftOrBackspace)
{
    settings[SET_JOY_ENABLED].value = 0;
    finish_game(60000, 0, 0, 0);
    // Up while right is held: the next character is offered and taken.
    scenario_hold_buttons(BUTTON_RIGHT);
    press(KEY_UP);
    scenario_release_all();
    EXPECT_STREQ(entered().name, "B");
    press(KEY_Q, 'q');
    EXPECT_STREQ(entered().name, "Bq");

    // Backspace removes the last one and offers it, upper-cased.
    fake_voices_clear();
    press(KEY_BACKSPACE, 8);
    EXPECT_STREQ(entered().name, "B");
    EXPECT_EQ(entry_char, 'Q');
    EXPECT_EQ(scores_countdown, 3000);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP4), 1);

    // Any key while left is held deletes too; on an empty name it only sounds.
    scenario_hold_buttons(BUTTON_LEFT);
    press(KEY_LEFT);
    EXPECT_STREQ(entered().name, "");
    EXPECT_EQ(entry_char, 'B');
    press(KEY_M, 'm');
    EXPECT_STREQ(entered().name, "");
    scenario_release_all();
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP4), 3);

    // Backspace on an empty name is not printable and adds nothing.
    press(KEY_BACKSPACE, 8);
    EXPECT_STREQ(entered().name, "");
    EXPECT_NE(entry_active, 0);
}

TEST_F(Scores, JoystickButtonAddsTheCandidateAndEndsAFullName)
{
    finish_game(60000, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        key_code = kJoySelectCode;   // what a newly pressed pad button gives
        key_char = 0;
        scores_update();
    }
    EXPECT_STREQ(entered().name, "AAA");
    EXPECT_NE(entry_active, 0);
    key_code = kJoySelectCode;
    scores_update();
    EXPECT_EQ(entry_active, 0);
    EXPECT_EQ(scores_countdown, 500);
    key_code = 0;
}

TEST_F(Scores, CountdownsOfTheScreen)
{
    struct Case {
        const char* what;
        int32_t score;   // 60000 makes the table, 0 does not
        int key, character;
        unsigned joy_buttons;   // pressed on the pad in the key's tick
        int active_after;
        int countdown_after;    // after the key's tick
    };
    constexpr unsigned kPadButton = 1u << 4;
    const Case cases[] = {
        {"enter closes the entry", 60000, KEY_ENTER, 13, 0, 0, 500},
        {"esc closes it sooner", 60000, KEY_ESC, 27, 0, 0, 50},
        {"a result off the table is shown 500 ticks", 0, 0, 0, 0, 0, 499},
        {"enter leaves a shown table on the next tick", 0, KEY_ENTER, 13, 0, 0, 1},
        {"esc too", 0, KEY_ESC, 27, 0, 0, 1},
        {"a joystick button too", 0, 0, 0, kPadButton, 0, 1},
        {"other keys do nothing there", 0, KEY_A, 'a', 0, 0, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        settings[SET_JOY_ENABLED].value = 1;
        finish_game(c.score, 0, 0, 0);
        EXPECT_EQ(new_rank != 0, c.score != 0);
        scenario_input().joy_buttons = c.joy_buttons;
        if (c.key)
            press(c.key, c.character);
        else
            scenario_tick();
        scenario_release_all();
        EXPECT_EQ(entry_active, c.active_after);
        EXPECT_EQ(scores_countdown, c.countdown_after);
        if (c.countdown_after == 1) {
            scenario_tick();
            EXPECT_EQ(state_current(), &title_screen);
        }
        TearDown();
    }
}

// The tables on disk as they stand in memory.
bool disk_holds_the_tables()
{
    uint8_t disk[kScoresFileBytes];
    uint8_t memory[kScoresFileBytes];
    scores_encode(memory);
    return scores_file_content(disk) && std::memcmp(disk, memory, sizeof disk) == 0;
}

// When the player's files are kept, a result is on disk as it enters the table, and its
// initials as soon as the entry closes, whichever way it closes; otherwise nothing is written.
TEST_F(Scores, KeptTablesReachTheDiskAtTheResultAndAtTheInitials)
{
    struct Case {
        const char* what;
        int key, character;   // closes the entry; 0: the entry runs out
    };
    const Case cases[] = {
        {"enter", KEY_ENTER, 13},
        {"esc", KEY_ESC, 27},
        {"the entry running out", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ScratchDir scratch("vorplex_scores_entry");
        scores_save_on_entry = true;
        finish_game(60000, 40, 24, 55);
        EXPECT_TRUE(disk_holds_the_tables()) << "the result, before any initial";
        press(KEY_A, 'a');
        press(KEY_B, 'b');
        if (c.key)
            press(c.key, c.character);
        else
            scenario_tick(kEntryWaitTicks);
        ASSERT_EQ(entry_active, 0);
        EXPECT_STREQ(entered().name, "ab");
        EXPECT_TRUE(disk_holds_the_tables()) << "the initials";
        scores_save_on_entry = false;
        TearDown();
    }

    ScratchDir scratch("vorplex_scores_entry");
    finish_game(60000, 40, 24, 55);
    press(KEY_ENTER, 13);
    EXPECT_EQ(access("scores.save", F_OK), -1) << "written although the files are not kept";
}

// Pixels of the bottom strip of the frame, where nothing but that line is drawn while a
// result is on the screen.
std::vector<int> bottom_strip()
{
    scenario_draw();
    BITMAP* b = scenario_bitmap();
    std::vector<int> pixels;
    for (int y = b->h * 86 / 100; y < b->h * 95 / 100; ++y)
        for (int x = 0; x < b->w; ++x)
            pixels.push_back(getpixel(b, x, y));
    return pixels;
}

// A result the disk will not take is shown as entered but said to be unsaved, on the screen and
// on stderr; a later save that works clears the line.
TEST_F(Scores, AResultThatCannotBeSavedIsSaidOnTheScreen)
{
    ScratchDir scratch("vorplex_scores_unsaved");
    ASSERT_EQ(mkdir("scores.save", 0755), 0);   // nothing can replace it
    scores_save_on_entry = true;
    testing::internal::CaptureStderr();
    finish_game(60000, 40, 24, 55);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(new_rank, 0);
    EXPECT_TRUE(scores_unsaved);
    EXPECT_NE(said.find("scores.save"), std::string::npos) << said;
    const std::vector<int> with_line = bottom_strip();
    scores_unsaved = 0;
    EXPECT_NE(with_line, bottom_strip()) << "the line is not drawn";
    scores_unsaved = kTrue;

    ASSERT_EQ(rmdir("scores.save"), 0);
    press(KEY_A, 'a');
    press(KEY_ENTER, 13);
    EXPECT_FALSE(scores_unsaved) << "the initials were saved";
    scores_save_on_entry = false;
}

TEST_F(Scores, WithNoKeyTheEntryClosesAfter3000TicksAndTheTitleComes500Later)
{
    finish_game(60000, 0, 0, 0);
    scenario_tick(2999);
    EXPECT_NE(entry_active, 0);
    scenario_tick();
    EXPECT_EQ(entry_active, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP5), 1);
    scenario_tick(499);
    EXPECT_EQ(state_current(), &scores_screen);
    scenario_tick();
    EXPECT_EQ(state_current(), &title_screen);
    EXPECT_EQ(entry_active, 0);
}

TEST_F(Scores, RowsAsDrawn)
{
    settings[SET_DIFFICULTY].value = 0;
    score_table[0][1] = result(123456, 64, 0, 87);
    std::strcpy(score_table[0][1].name, "ab");
    EXPECT_EQ(row(0, 0), "1. MKW   50000 #00 -00   0%");
    EXPECT_EQ(row(0, 1), "2. ab   123456 #64 -00  87%");

    // The row being entered: starred, and the place after the name blinks the candidate.
    new_rank = 2;
    entry_active = kTrue;
    entry_char = 'C';
    EXPECT_EQ(row(0, 1, 0), "*2. ab   123456 #64 -00  87%*");
    EXPECT_EQ(row(0, 1, 16), "*2. abC  123456 #64 -00  87%*");
    entry_char = ' ';
    EXPECT_EQ(row(0, 1, 15), "*2. ab_  123456 #64 -00  87%*");
    std::strcpy(score_table[0][1].name, "abc");
    EXPECT_EQ(row(0, 1, 31), "*2. abc_ 123456 #64 -00  87%*");
    entry_active = 0;
    EXPECT_EQ(row(0, 1, 31), "*2. abc  123456 #64 -00  87%*");
    new_rank = 0;
}

// The row just inserted pulses in its own colour, (pulse, pulse / 2, wave) of the 100 Hz
// clock; the other rows stay in the green wave.
TEST_F(Scores, TheNewRowIsDrawnInItsPulsingColour)
{
    struct Case {
        unsigned tick;
        Rgb colour;
    };
    const Case cases[] = {{0, {215, 107, 128}}, {24, {208, 104, 232}}, {47, {213, 106, 248}}};
    constexpr int kRowY[kScoreRanks] = {192, 240, 288, 336, 384};   // row centres at 640 x 480
    constexpr int kHalfRow = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        SetUp();
        finish_game(30000, 0, 0, 0);
        ASSERT_EQ(new_rank, 2);
        tick_counter = c.tick;
        scenario_draw();
        for (int i = 0; i < kScoreRanks; ++i) {
            int own = 0, green = 0;
            for (int y = kRowY[i] - kHalfRow; y <= kRowY[i] + kHalfRow; ++y)
                for (int x = 0; x < kScenarioWidth; ++x) {
                    const Rgb p = scenario_pixel(x, y);
                    own += p == c.colour ? 1 : 0;
                    green += p.r == 0 && p.b == 0 && p.g > 0 ? 1 : 0;
                }
            if (i == new_rank - 1) {
                EXPECT_GT(own, 100) << "the new row";
                EXPECT_EQ(green, 0) << "the new row";
            } else {
                EXPECT_EQ(own, 0) << "row " << i + 1;
                EXPECT_GT(green, 100) << "row " << i + 1;
            }
        }
        TearDown();
    }
}

TEST_F(Scores, TableScreenCoversTheWholeScreen)
{
    finish_game(0, 0, 0, 0);
    clear_to_color(scenario_bitmap(), makecol(255, 0, 0));
    scenario_draw();
    int red = 0;
    for (int y = 0; y < kScenarioHeight; y += 8)
        for (int x = 0; x < kScenarioWidth; x += 8)
            red += scenario_pixel(x, y) == Rgb{255, 0, 0} ? 1 : 0;
    EXPECT_EQ(red, 0);
    EXPECT_EQ(scenario_pixel(1, 1), (Rgb{0, 0, 64}));
}

TEST_F(Scores, DartsStartInTheirRangesAndComeBackAtTheOppositeEdge)
{
    rng_seed = 99;
    darts_init();
    // The same draws again, dart by dart: speed (2 to 5 for the first forty, 2 to 12 for the
    // last ten), x, y, colour.
    uint32_t replay = 99;
    double fastest_slow = 0.0, fastest_fast = 0.0;
    for (int k = 0; k < kDartCount; ++k) {
        SCOPED_TRACE(k);
        const Dart& d = darts[k];
        const double speed = rng_unit(&replay) * (k < 40 ? 3.0 : 10.0) + 2.0;
        const double x = rng_unit(&replay) * 640.0;
        const double y = rng_unit(&replay) * 480.0;
        rng_next(&replay);
        EXPECT_NEAR(std::hypot(d.vx, d.vy), speed, 1e-9);
        EXPECT_NEAR(d.size, speed / 8.0, 1e-12);
        EXPECT_EQ(d.x, x);
        EXPECT_EQ(d.y, y);
        double& fastest = k < 40 ? fastest_slow : fastest_fast;
        fastest = std::max(fastest, speed);
        EXPECT_GE(speed, 2.0);
        EXPECT_LT(speed, k < 40 ? 5.0 : 12.0);
        EXPECT_EQ(d.heading, 94.0);
        EXPECT_NEAR(d.vx, std::sin(94.0 * 3.141592654 / 180.0) * speed, 1e-6);
        EXPECT_NEAR(d.vy, -std::cos(94.0 * 3.141592654 / 180.0) * speed, 1e-6);
        EXPECT_GT(d.vy, 0.0);   // drifting right and slightly down
        const bool known = (d.r == 255 && d.g == 192 && d.b == 0) || (d.r == 32 && d.g == 128 && d.b == 255) ||
                           (d.r == 255 && d.g == 64 && d.b == 64) || (d.r == 255 && d.g == 255 && d.b == 255);
        EXPECT_TRUE(known);
        EXPECT_GE(d.x, 0.0);
        EXPECT_LT(d.x, 640.0);
        EXPECT_GE(d.y, 0.0);
        EXPECT_LT(d.y, 480.0);
    }
    EXPECT_GT(fastest_slow, 4.0) << "the first forty reach towards 5";
    EXPECT_GT(fastest_fast, 8.0) << "the last ten may be much faster";

    // Off one edge a dart comes back at the opposite one, at a random place along it.
    constexpr double kAnyX = -1000.0;   // some x in 0 .. 640
    constexpr double kAnyY = -2000.0;   // some y in 0 .. 480
    struct Case {
        double x, y, vx, vy;
        double want_x, want_y;
    };
    const Case cases[] = {
        {690.0, 100.0, 1.0, 0.0, -50.0, kAnyY},
        {-50.0, 100.0, -1.0, 0.0, 690.0, kAnyY},
        {300.0, 530.0, 0.0, 1.0, kAnyX, -25.0},
        {300.0, -50.0, 0.0, -1.0, kAnyX, 505.0},
        {689.0, 529.0, 1.0, 1.0, 690.0, 530.0},
        {-49.0, -49.0, -1.0, -1.0, -50.0, -50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Dart& d = darts[0];
        d.x = c.x;
        d.y = c.y;
        d.vx = c.vx;
        d.vy = c.vy;
        darts_update();
        if (c.want_x == kAnyX) {
            EXPECT_GE(d.x, 0.0);
            EXPECT_LT(d.x, 640.0);
        } else {
            EXPECT_EQ(d.x, c.want_x);
        }
        if (c.want_y == kAnyY) {
            EXPECT_GE(d.y, 0.0);
            EXPECT_LT(d.y, 480.0);
        } else {
            EXPECT_EQ(d.y, c.want_y);
        }
    }
}
