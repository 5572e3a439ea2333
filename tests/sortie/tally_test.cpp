// The result tally: the end bonus, each step's wait and sound, and the results table's lines,
// colours and blinking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/game_screen.h"
#include "sortie/messages.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"
#include "hud_fixture.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"

#include <allegro.h>

namespace {

// The statistics a game ends with.
struct Game {
    int shots, hits, saucers, saved;
    int placed = kPeopleTotal;   // hard and impossible find room for 60 only
};

// Each test starts from hud_test_start with the end countdown, game clock and message cleared, and
// TearDown puts the people, saucer and scoring globals back, since every test writes those globals
// directly.
class Tally : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_test_start();
        end_countdown = 0;
        game_clock = 0;
        // Showing an empty message with zero timings replaces any message an earlier test left, so
        // message_draw in ResultsReplaceTheMessage starts from this one.
        message_show("", 0.0, 0.0, 0, 0);
    }
    void TearDown() override
    {
        scoring_reset();
        people_saved = 0;
        people_lost = 0;
        // Back to the Game default, so a case that sets placed to 60 does not carry it into the
        // next test.
        people_placed = kPeopleTotal;
        saucers_left = 0;
        end_countdown = 0;
    }
    // Writes only the statistics and leaves tally_step alone, so each caller runs scoring_reset
    // first to start the tally again at its first step.
    static void end_with(const Game& g)
    {
        shots_fired = g.shots;
        hits = g.hits;
        saucers_left = g.saucers;
        people_saved = g.saved;
        people_placed = g.placed;
    }
    // A fixture member, so it exists for the whole of every test; the sound checks read what was
    // played through fake_voices_plays and fake_voices_last_play.
    FakeVoiceLayer voices;
};

// Each case scores a finished game from scratch and checks the two results the tally keeps,
// accuracy and end_bonus.
TEST_F(Tally, BonusIsAccuracySaucersLeftAndAPerfectRescue)
{
    struct Case {
        Game game;
        int accuracy;
        int bonus;
    };
    // The cases imply a bonus of accuracy times 100, plus 5000 for each saucer left when that
    // count is positive, plus 20000 when saved reaches placed; accuracy is hits times 100 over
    // shots in whole numbers, and 0 when no shot was fired.
    const Case cases[] = {
        {.game = {.shots = 20, .hits = 9, .saucers = 2, .saved = 60}, .accuracy = 45, .bonus = 14500},
        {.game = {.shots = 0, .hits = 0, .saucers = 0, .saved = 30}, .accuracy = 0, .bonus = 0},
        // Won with the first saucer: 15000 for saucers, 20000 for all 64.
        {.game = {.shots = 10, .hits = 10, .saucers = 3, .saved = 64}, .accuracy = 100, .bonus = 45000},
        // A landscape that held 60: all of them saved is perfect.
        {.game = {.shots = 10, .hits = 10, .saucers = 3, .saved = 60, .placed = 60}, .accuracy = 100, .bonus = 45000},
        // After "the end" no saucer is left: -1 earns nothing, not -5000.
        {.game = {.shots = 3, .hits = 1, .saucers = -1, .saved = 64}, .accuracy = 33, .bonus = 23300},
        // Truncated, not rounded: 2 of 3 is 66 %.
        {.game = {.shots = 3, .hits = 2, .saucers = 0, .saved = 63}, .accuracy = 66, .bonus = 6600},
        // 29 of 100 is exactly 29 %, whatever a floating quotient would make of it.
        {.game = {.shots = 100, .hits = 29, .saucers = 1, .saved = 0}, .accuracy = 29, .bonus = 7900},
    };
    for (const Case& c : cases) {
        // Puts the tally back at its start as well, as the next test shows it at step 1 again, so
        // every case is scored afresh.
        scoring_reset();
        end_with(c.game);
        // One advance, to step 1, already fixes accuracy and end_bonus: 9 hits of 20 shots gives
        // 45, and 45 * 100 + 2 * 5000 + 0, as 60 of 64 saved is not perfect, makes 14500.
        tally_advance();
        // Names the case in any failure, since the checks below report only the two values.
        SCOPED_TRACE(testing::Message() << c.game.hits << " of " << c.game.shots << ", saucers " << c.game.saucers
                                        << ", saved " << c.game.saved);
        EXPECT_EQ(accuracy, c.accuracy);
        EXPECT_EQ(end_bonus, c.bonus);
    }
}

// Walks all six steps for each game, with fake_voices_clear before each so only that step's plays
// are counted.
TEST_F(Tally, EachStepSetsItsWaitAndPlaysItsSound)
{
    // One past the last real sample, so it can mark a step that must play nothing.
    constexpr Sample kNone = SFX_COUNT;
    struct Case {
        const char* what;
        Game game;
        Sample sounds[6];   // by step 1..6
    };
    // In the last case 1 hit of 200 shots truncates to 0 %, so even the accuracy step plays
    // SFX_TALLY2.
    const Case cases[] = {
        {.what = "everything earned",
         .game = {.shots = 20, .hits = 9, .saucers = 2, .saved = 64},
         .sounds = {kNone, SFX_TALLY, SFX_TALLY, SFX_TALLY, SFX_BONUS, kNone}},
        {.what = "nothing earned",
         .game = {.shots = 0, .hits = 0, .saucers = 0, .saved = 30},
         .sounds = {kNone, SFX_TALLY2, SFX_TALLY2, SFX_TALLY2, SFX_NOBONUS, kNone}},
        {.what = "shots that all missed, last saucer home, all saved",
         .game = {.shots = 12, .hits = 0, .saucers = 1, .saved = 64},
         .sounds = {kNone, SFX_TALLY2, SFX_TALLY, SFX_TALLY, SFX_BONUS, kNone}},
        {.what = "all 60 placed on hard saved",
         .game = {.shots = 20, .hits = 9, .saucers = 2, .saved = 60, .placed = 60},
         .sounds = {kNone, SFX_TALLY, SFX_TALLY, SFX_TALLY, SFX_BONUS, kNone}},
        {.what = "after the end",
         .game = {.shots = 5, .hits = 1, .saucers = -1, .saved = 10},
         .sounds = {kNone, SFX_TALLY, SFX_TALLY2, SFX_TALLY2, SFX_BONUS, kNone}},
        {.what = "1 hit in 200 shots is below one percent",
         .game = {.shots = 200, .hits = 1, .saucers = 0, .saved = 2},
         .sounds = {kNone, SFX_TALLY2, SFX_TALLY2, SFX_TALLY2, SFX_NOBONUS, kNone}},
    };
    const int waits[6] = {100, 100, 100, 100, 500, -7};   // -7: step 6 leaves the countdown alone
    for (const Case& c : cases) {
        scoring_reset();
        end_with(c.game);
        // Steps 2 to 4 play SFX_TALLY when their line earns something and SFX_TALLY2 when it earns
        // nothing, and step 5 plays SFX_BONUS or SFX_NOBONUS; in "after the end" 1 of 5 shots is
        // 20 % and earns, while -1 saucers and 10 saved do not.
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(testing::Message() << c.what << ", step " << step);
            fake_voices_clear();
            // A value no step writes, so the check below can tell a step that leaves the countdown
            // alone from one that sets it.
            end_countdown = -7;
            tally_advance();
            EXPECT_EQ(tally_step, step);
            EXPECT_EQ(end_countdown, waits[step - 1]);
            const Sample expected = c.sounds[step - 1];
            if (expected == kNone) {
                EXPECT_TRUE(fake_voices_plays().empty());
            } else {
                // An ASSERT, so a missing play stops the check before fake_voices_last_play is
                // read.
                ASSERT_EQ(fake_voices_plays().size(), 1u);
                EXPECT_EQ(fake_voices_last_play().sample, expected);
            }
        }
        // Past the last step nothing moves and nothing sounds.
        fake_voices_clear();
        // Again a value the tally would not write, to show that a seventh advance changes nothing.
        end_countdown = 3;
        tally_advance();
        EXPECT_EQ(tally_step, 6) << c.what;
        EXPECT_EQ(end_countdown, 3) << c.what;
        EXPECT_TRUE(fake_voices_plays().empty()) << c.what;
    }
}

// Runs both formatters into one buffer; each expected string is compared in full, so every call
// must write the whole line.
TEST_F(Tally, LinesAreFormattedInTheirColumns)
{
    char text[kTallyTextSize];
    struct Line {
        const char* label;
        int value;
        const char* expected;
    };
    // The label is padded to ten columns, then ": " and the value right-aligned in five, so 10000
    // fills the field exactly.
    const Line lines[] = {
        {.label = "accuracy", .value = 4500, .expected = "accuracy  :  4500"},
        {.label = "saucers", .value = 15000, .expected = "saucers   : 15000"},
        {.label = "perfect", .value = 0, .expected = "perfect   :     0"},
        {.label = "accuracy", .value = 10000, .expected = "accuracy  : 10000"},
    };
    for (const Line& l : lines) {
        tally_line_format(text, kTallyTextSize, l.label, l.value);
        EXPECT_STREQ(text, l.expected);
    }
    // The value is right-aligned in six after "BONUS: ", so 123456 fills the field and 300 gets
    // three spaces of padding.
    const std::pair<int, const char*> bonuses[] = {
        {14500, "BONUS:  14500"}, {300, "BONUS:    300"}, {45000, "BONUS:  45000"}, {123456, "BONUS: 123456"}};
    for (const auto& [bonus, expected] : bonuses) {
        tally_bonus_format(text, kTallyTextSize, bonus);
        EXPECT_STREQ(text, expected);
    }
}

// What one line of the table should fill: the text at its size, centred on the row.
std::vector<RecordedPoly> reference_line(const char* text, double row, double size, int entry)
{
    // Clears the record so only this line's polygons are returned.
    recording_filler_clear();
    pen_set_colour(palette[entry]);
    // Centred across the view and placed at row as a share of its height: row 0.15 in a 480 view
    // is y 72.
    pen_move_to(view_w / 2.0, row * view_h);
    pen_set_heading(0.0);
    text_draw_sized(text, size);
    // Copied out because the next recording_filler_clear starts the record over.
    return std::vector<RecordedPoly>(recorded_polys(), recorded_polys() + recorded_poly_count());
}

// One expected line of the table: row is a share of the view height and entry an index into
// palette.
struct Row {
    const char* text;
    double row;
    double size;
    int entry;
};

void expect_same_polygons(const std::vector<RecordedPoly>& got, const std::vector<RecordedPoly>& want)
{
    // Checked first and as an ASSERT so the indexing below never runs past either list; order
    // matters, so the table must draw its lines in the expected order.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].colour, want[i].colour) << "polygon " << i;
        ASSERT_EQ(got[i].poly.count, want[i].poly.count) << "polygon " << i;
        for (unsigned k = 0; k < got[i].poly.count; ++k) {
            ASSERT_DOUBLE_EQ(got[i].poly.points[k].x, want[i].poly.points[k].x) << "polygon " << i;
            ASSERT_DOUBLE_EQ(got[i].poly.points[k].y, want[i].poly.points[k].y) << "polygon " << i;
        }
    }
}

TEST_F(Tally, ResultsTableShowsTheLinesOfTheStepsReached)
{
    // Palette indices; kBlack is the bonus line's dark phase of the blink.
    constexpr int kCyan = 9, kWhite = 1, kBlack = 0, kRed = 5, kYellow = 6;
    const Row heading = {.text = "* results *", .row = 0.15, .size = 7, .entry = kCyan};
    struct Case {
        const char* what;
        Game game;
        int step;
        int clock;
        std::vector<Row> rows;   // after the heading
    };
    // The positional games read shots, hits, saucers and saved, with placed left at kPeopleTotal;
    // clocks 16 and 31 show the bonus line lit and 32 and 47 show it black, so 31 and 32 sit on
    // either side of a change.
    const Case cases[] = {
        {.what = "heading alone", .game = {20, 9, 2, 60}, .step = 1, .clock = 16, .rows = {}},
        {.what = "accuracy",
         .game = {20, 9, 2, 60},
         .step = 2,
         .clock = 16,
         .rows = {{"accuracy  :  4500", 0.3, 5, kWhite}}},
        {.what = "no shot fired",
         .game = {0, 0, 2, 60},
         .step = 2,
         .clock = 16,
         .rows = {{"accuracy  :     0", 0.3, 5, kWhite}}},
        {.what = "saucers",
         .game = {20, 9, 2, 60},
         .step = 3,
         .clock = 16,
         .rows = {{"accuracy  :  4500", 0.3, 5, kWhite}, {"saucers   : 10000", 0.4, 5, kWhite}}},
        {.what = "after the end",
         .game = {20, 9, -1, 60},
         .step = 4,
         .clock = 16,
         .rows = {{"accuracy  :  4500", 0.3, 5, kWhite},
                  {"saucers   :     0", 0.4, 5, kWhite},
                  {"perfect   :     0", 0.5, 5, kWhite}}},
        {.what = "all saved with the first saucer",
         .game = {20, 9, 3, 64},
         .step = 4,
         .clock = 16,
         .rows = {{"accuracy  :  4500", 0.3, 5, kWhite},
                  {"saucers   : 15000", 0.4, 5, kWhite},
                  {"perfect   : 20000", 0.5, 5, kWhite}}},
        {.what = "bonus lit",
         .game = {20, 9, 2, 60},
         .step = 5,
         .clock = 16,
         .rows = {{"accuracy  :  4500", 0.3, 5, kWhite},
                  {"saucers   : 10000", 0.4, 5, kWhite},
                  {"perfect   :     0", 0.5, 5, kWhite},
                  {"BONUS:  14500", 0.7, 7, kYellow}}},
        {.what = "bonus dark",
         .game = {20, 9, 2, 60},
         .step = 6,
         .clock = 47,
         .rows = {{"accuracy  :  4500", 0.3, 5, kWhite},
                  {"saucers   : 10000", 0.4, 5, kWhite},
                  {"perfect   :     0", 0.5, 5, kWhite},
                  {"BONUS:  14500", 0.7, 7, kBlack}}},
        {.what = "no bonus lit",
         .game = {0, 0, 0, 30},
         .step = 5,
         .clock = 31,
         .rows = {{"accuracy  :     0", 0.3, 5, kWhite},
                  {"saucers   :     0", 0.4, 5, kWhite},
                  {"perfect   :     0", 0.5, 5, kWhite},
                  {"NO BONUS", 0.7, 7, kRed}}},
        {.what = "no bonus dark",
         .game = {0, 0, 0, 30},
         .step = 6,
         .clock = 32,
         .rows = {{"accuracy  :     0", 0.3, 5, kWhite},
                  {"saucers   :     0", 0.4, 5, kWhite},
                  {"perfect   :     0", 0.5, 5, kWhite},
                  {"NO BONUS", 0.7, 7, kBlack}}},
    };
    // Two view sizes, so every position and glyph size in the table must follow view_w and view_h
    // rather than fixed pixels.
    for (const double z : {1.0, 2.5}) {
        view_w = 640.0 * z;
        view_h = 480.0 * z;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", zoom " << z);
            scoring_reset();
            end_with(c.game);
            // Each advance moves exactly one step, so this stops on the step the case names.
            while (tally_step < c.step)
                tally_advance();
            // Set after advancing, as results_draw reads it for the bonus line's blink.
            game_clock = c.clock;

            // Heading first, then the rows from top to bottom, the order results_draw is expected
            // to draw in.
            std::vector<RecordedPoly> want = reference_line(heading.text, heading.row, heading.size, heading.entry);
            for (const Row& r : c.rows) {
                std::vector<RecordedPoly> line = reference_line(r.text, r.row, r.size, r.entry);
                want.insert(want.end(), line.begin(), line.end());
            }
            recording_filler_clear();
            results_draw();
            std::vector<RecordedPoly> got(recorded_polys(), recorded_polys() + recorded_poly_count());
            expect_same_polygons(got, want);
        }
    }
    // TearDown does not restore view_w and view_h, so later tests get the default size back here.
    view_w = 640.0;
    view_h = 480.0;
}

// The heading's place worked out by hand, so the table above rests on more than itself:
// "* results *" at size 7 is 0.448 view units per glyph unit at zoom 1, centred on x 320 and
// raised by 45 glyph units about y 72; the first stroke of "*" is the middle column's block.
TEST_F(Tally, HeadingIsCentredOnItsRow)
{
    // Step 1 draws the heading alone, so the first polygon recorded is the heading's.
    tally_step = 1;
    recording_filler_clear();
    results_draw();
    ASSERT_GT(recorded_poly_count(), 0);
    // The 0.448 named above, which puts the first point at x 320 - 244.16 + 16.128 = 91.968 and y
    // 72 - 20.16 = 51.84.
    const double s = 640 * 0.0001 * 7;
    const PolyPoint first = recorded_poly(0).poly.points[0];
    EXPECT_NEAR(first.x, 320 - 545 * s + 40 * 0.9 * s, 0.001);
    EXPECT_NEAR(first.y, 72 - 45 * s, 0.001);
    EXPECT_EQ(recorded_poly(0).colour, palette[9]);
}

// Through message_draw: while the tally runs the table replaces even a message held for good.
TEST_F(Tally, ResultsReplaceTheMessage)
{
    message_show("Victory", 0.5, 10.0, 150, -1);
    // The message is stepped 200 times before it is drawn, so the comparison below follows a
    // message that has been running, not one just shown.
    for (int i = 0; i < 200; ++i)
        message_step();
    recording_filler_clear();
    message_draw();
    EXPECT_GT(recorded_poly_count(), 0);
    EXPECT_EQ(recorded_poly(0).colour, palette[1]) << "the message before the tally";

    // One advance starts the tally at step 1, which is enough for message_draw to hand over to the
    // table.
    tally_advance();
    recording_filler_clear();
    message_draw();
    std::vector<RecordedPoly> got(recorded_polys(), recorded_polys() + recorded_poly_count());
    recording_filler_clear();
    results_draw();
    std::vector<RecordedPoly> table(recorded_polys(), recorded_polys() + recorded_poly_count());
    // message_draw must give exactly the polygons results_draw gives, so nothing of the message is
    // drawn with the table.
    expect_same_polygons(got, table);
}

}  // namespace
