// The HUD: where the score and the people counters stand, how a counter lights up when it
// changes, the saucer's radar blip and the spare-saucer icons.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/screen_state.h"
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
#include "support/scenario.h"

#include <allegro.h>

namespace {

constexpr int kWhite = 1, kSteady = 3, kBlue = 4, kRed = 5, kPurple = 8;

class Hud : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_test_start();
        hud_reset();
        // Nothing of the enemy on the radar, whatever an earlier test left active.
        emplacements_reset();
        chopper_defaults();
        jets_reset();
        tank_defaults();
        saucer = Saucer{};
        saucer.x = 2240.0;
        saucer.y = 240.0;
        saucers_left = 1;
        people_saved = 0;
        people_lost = 0;
        game_clock = 0;
        frame_clock = 1000;   // the HUD is drawn here without the loop, which would latch it
        view_at_zoom(1.0);
    }
    void TearDown() override
    {
        saucer = Saucer{};
        saucers_left = 0;
        people_saved = 0;
        people_lost = 0;
        game_clock = 0;
        frame_clock = 0;
        settings_defaults();
    }
    FakeVoiceLayer voices;   // the enemies' resets stop their voices
    // The view at a zoom, and the pen scale that hud_draw gives the radar.
    static void view_at_zoom(double z)
    {
        view_w = 640.0 * z;
        view_h = 480.0 * z;
        pen_set_scale(view_w / 3000.0);
    }
};

// The polygons of the HUD line (above the radar and left of the spare saucers) whose first
// point lies in [x0, x1).
std::vector<const RecordedPoly*> hud_polys_between(double x0, double x1)
{
    std::vector<const RecordedPoly*> found;
    for (int i = 0; i < recorded_poly_count(); ++i) {
        const PolyPoint p = recorded_poly(i).poly.points[0];
        if (p.y < 0.1 * view_h && p.x >= x0 * view_w && p.x < x1 * view_w)
            found.push_back(&recorded_poly(i));
    }
    return found;
}

// The one colour the polygons of a counter are filled in; -1 when they differ or none.
int counter_colour_drawn(double x0, double x1)
{
    std::vector<const RecordedPoly*> polys = hud_polys_between(x0, x1);
    if (polys.empty())
        return -1;
    for (const RecordedPoly* p : polys) {
        if (p->colour != polys.front()->colour)
            return -1;
    }
    return polys.front()->colour;
}

// Column ranges of the three counters (their glyph and number), in fractions of view_w.
constexpr double kAboard[2] = {0.29, 0.45};
constexpr double kSaved[2] = {0.45, 0.61};
constexpr double kLost[2] = {0.61, 0.77};

TEST_F(Hud, CounterLightsForTwentyTicksAfterAChange)
{
    struct Moment {
        unsigned tick;
        int aboard, saved, lost;
        int aboard_colour, saved_colour, lost_colour;
    };
    const Moment moments[] = {
        {1000, 0, 0, 0, kSteady, kSteady, kSteady},
        {1000, 0, 1, 0, kSteady, kBlue, kSteady},      // saved: blue
        {1019, 0, 1, 0, kSteady, kBlue, kSteady},
        {1020, 0, 1, 0, kSteady, kSteady, kSteady},    // 20 ticks later it rests
        {1030, 0, 1, 1, kSteady, kSteady, kRed},       // lost is bad news: red
        {1049, 0, 1, 1, kSteady, kSteady, kRed},
        {1050, 0, 1, 1, kSteady, kSteady, kSteady},
        {1060, 3, 1, 1, kBlue, kSteady, kSteady},      // aboard: blue
        {1070, 3, 2, 1, kBlue, kBlue, kSteady},
        {1080, 3, 3, 1, kSteady, kBlue, kSteady},      // a new change starts the 20 ticks again
        {1099, 2, 3, 1, kBlue, kBlue, kSteady},        // fewer aboard is a change too
        {1100, 2, 3, 1, kBlue, kSteady, kSteady},
    };
    for (const Moment& m : moments) {
        frame_clock = m.tick;
        saucer.aboard = m.aboard;
        people_saved = m.saved;
        people_lost = m.lost;
        recording_filler_clear();
        hud_draw();
        SCOPED_TRACE(testing::Message() << "tick " << m.tick);
        EXPECT_EQ(counter_colour_drawn(kAboard[0], kAboard[1]), palette[m.aboard_colour]);
        EXPECT_EQ(counter_colour_drawn(kSaved[0], kSaved[1]), palette[m.saved_colour]);
        EXPECT_EQ(counter_colour_drawn(kLost[0], kLost[1]), palette[m.lost_colour]);
    }
}

// The game screen's enter clears the records: the counters of a new game at 0 do not light
// up even though the last game left them at other values a moment ago.
TEST_F(Hud, ResetForgetsTheLastGamesCounters)
{
    people_saved = 40;
    people_lost = 24;
    hud_draw();
    frame_clock = 1005;
    people_saved = 0;
    people_lost = 0;
    hud_reset();
    recording_filler_clear();
    hud_draw();
    EXPECT_EQ(counter_colour_drawn(kSaved[0], kSaved[1]), palette[kSteady]);
    EXPECT_EQ(counter_colour_drawn(kLost[0], kLost[1]), palette[kSteady]);
}

// The pen keeps positions in thousandths, so a long line drifts by a few of them.
bool has_poly_starting_at(double x, double y, int colour)
{
    constexpr double kNear = 0.005;
    for (int i = 0; i < recorded_poly_count(); ++i) {
        const RecordedPoly& p = recorded_poly(i);
        if (p.colour == colour && std::fabs(p.poly.points[0].x - x) < kNear && std::fabs(p.poly.points[0].y - y) < kNear)
            return true;
    }
    return false;
}

// The first stroke of each item at zoom 1 (pen units of 640 / 3000 view units, baseline
// y 16.752); a zoomed view puts every item at the same fraction of the view.
TEST_F(Hud, ItemsStandAtTheirFractionsOfTheView)
{
    const double s = 640.0 / 3000.0;
    const double base = 0.0349 * 480;
    struct Item {
        const char* what;
        double x, y;
        int colour;
    };
    const Item items[] = {
        // "+" centred on x 0.32: its first bar is 40 glyph units down (0.9 x 40 = 36).
        {"aboard glyph", 0.32 * 640 - 45 * s, base - 45 * s + 36 * s, kSteady},
        // The number follows the glyph's cell and a 5-unit nudge; "0" starts with its top bar.
        {"aboard number", 0.32 * 640 + 60 * s, base - 45 * s, kSteady},
        // "#" begins with the middle column's top block, 40 glyph units across.
        {"saved glyph", 0.479 * 640 - 45 * s + 36 * s, base - 45 * s, kSteady},
        {"saved number", 0.479 * 640 + 60 * s, base - 45 * s, kSteady},
        {"lost glyph", 0.639 * 640 - 45 * s, base - 45 * s + 36 * s, kSteady},
        {"lost number", 0.639 * 640 + 60 * s, base - 45 * s, kSteady},
        // "%5d" of 0 is four blanks and a "0", centred on x 0.13: the "0" is the fifth cell.
        {"score", 0.13 * 640 - 245 * s + 400 * s, base - 45 * s, kWhite},
    };
    for (const double z : {1.0, 3.0}) {
        view_at_zoom(z);
        recording_filler_clear();
        hud_draw();
        for (const Item& item : items)
            EXPECT_TRUE(has_poly_starting_at(item.x * z, item.y * z, palette[item.colour]))
                << item.what << " at zoom " << z;
    }
    view_at_zoom(1.0);
}

TEST_F(Hud, ScoreIsRightAlignedInFivePlaces)
{
    // With five digits the first "1" stands in the first cell; with four, in the second.
    const double s = 640.0 / 3000.0;
    const double base = 0.0349 * 480;
    struct Case {
        int score;
        int cell;
    };
    const Case cases[] = {{12345, 0}, {1234, 1}, {1, 4}};
    for (const Case& c : cases) {
        score = c.score;
        recording_filler_clear();
        hud_draw();
        // "1" starts with the left half of its top bar, at the cell's corner.
        EXPECT_TRUE(has_poly_starting_at(0.13 * 640 - 245 * s + 100 * s * c.cell, base - 45 * s,
                                         palette[kWhite]))
            << "score " << c.score;
    }
}

// ---- Radar and spare saucers ----

std::vector<const RecordedPoly*> polys_of(int entry, unsigned count)
{
    std::vector<const RecordedPoly*> found;
    for (int i = 0; i < recorded_poly_count(); ++i) {
        const RecordedPoly& p = recorded_poly(i);
        if (p.colour == palette[entry] && p.poly.count == count)
            found.push_back(&p);
    }
    return found;
}

// The saucer's blip: a four-point white diamond down in the radar strip (the spare icons have
// five points, and the score's strokes stand at the top).
std::vector<const RecordedPoly*> saucer_blips()
{
    std::vector<const RecordedPoly*> found;
    for (const RecordedPoly* p : polys_of(kWhite, 4)) {
        if (p->poly.points[0].y > 0.5 * view_h)
            found.push_back(p);
    }
    return found;
}

TEST_F(Hud, SaucerBlipBlinksAndGoesWhenTheSaucerShrinksAway)
{
    struct Case {
        int clock;
        int exit_phase;
        bool shown;
    };
    const Case cases[] = {
        {16, 0, true}, {31, 0, true}, {15, 0, false}, {32, 0, false}, {48, 1, true},
        {48, 2, true}, {48, 3, false}, {0, 3, false}, {16, 3, false},
    };
    for (const Case& c : cases) {
        game_clock = c.clock;
        saucer.exit_phase = c.exit_phase;
        recording_filler_clear();
        radar_draw();
        EXPECT_EQ(saucer_blips().size(), c.shown ? 1u : 0u) << "clock " << c.clock << ", exit phase " << c.exit_phase;
    }
}

// The world's 4480 units across the view; the band's 480 units onto one thirtieth of the view
// height, ground level at 0.95 of it. The diamond stands on its tip 16 pen units below.
TEST_F(Hud, SaucerBlipMapsTheWorldOntoTheStrip)
{
    struct Case {
        double zoom;
        double x, y, tilt;
        double rx, ry;   // the blip's centre
        double tip_dx, tip_dy;   // first vertex relative to the centre, in pen units
    };
    const Case cases[] = {
        {1, 2240, 240, 0, 320, 448, 0, 16},
        {1, 0, 480, 0, 0, 456, 0, 16},
        {1, 4480, 0, 0, 640, 440, 0, 16},
        {1, 4400, 387.5, 0, 628.5714286, 456 - 92.5 / 30, 0, 16},
        {2, 2240, 240, 0, 640, 896, 0, 16},
        // Tilted right by 90: the tip that hung below now points left.
        {1, 2240, 240, 90, 320, 448, -16, 0},
    };
    game_clock = 16;
    for (const Case& c : cases) {
        view_at_zoom(c.zoom);
        saucer.x = c.x;
        saucer.y = c.y;
        saucer.tilt = c.tilt;
        recording_filler_clear();
        radar_draw();
        SCOPED_TRACE(testing::Message() << "saucer at " << c.x << ", " << c.y << ", zoom " << c.zoom);
        ASSERT_EQ(saucer_blips().size(), 1u);
        const PolyBuffer& d = saucer_blips().front()->poly;
        const double s = view_w / 3000.0;
        EXPECT_NEAR(d.points[0].x, c.rx + c.tip_dx * s, 1e-3);
        EXPECT_NEAR(d.points[0].y, c.ry + c.tip_dy * s, 1e-3);
        // The opposite tip lies mirrored through the centre.
        EXPECT_NEAR(d.points[2].x, c.rx - c.tip_dx * s, 1e-3);
        EXPECT_NEAR(d.points[2].y, c.ry - c.tip_dy * s, 1e-3);
    }
    view_at_zoom(1.0);
}

// radar_draw runs with the HUD's pen scale; hud_draw sets it first.
TEST_F(Hud, RadarDrawnWithTheHudsScale)
{
    game_clock = 16;
    pen_set_scale(1.0);
    recording_filler_clear();
    hud_draw();
    ASSERT_EQ(saucer_blips().size(), 1u);
    EXPECT_NEAR(saucer_blips().front()->poly.points[0].y, 448 + 16 * 640.0 / 3000.0, 1e-3);
    EXPECT_EQ(pen_scale(), 1.0);
}

TEST_F(Hud, SpareSaucersOneIconPerSaucerNotYetFlown)
{
    const double s = 640.0 / 3000.0;
    struct Case {
        int saucers_left;
        bool radar;
        unsigned icons;
    };
    const Case cases[] = {
        {3, true, 2}, {2, true, 1}, {1, true, 0}, {0, true, 0}, {-1, true, 0}, {3, false, 2}, {1, false, 0},
        {6, true, 5},   // more than a game gives: every gap the same
    };
    // The pen rounds every step to thousandths, and the row is one walk: the error grows by
    // at most a few thousandths an icon, far below a changed spacing (a unit is 0.21 here).
    constexpr double kWalkError = 0.01;
    game_clock = 16;   // the saucer's blip lit
    for (const Case& c : cases) {
        saucers_left = c.saucers_left;
        settings[SET_RADAR].value = c.radar ? 1 : 0;
        recording_filler_clear();
        radar_draw();
        SCOPED_TRACE(testing::Message() << "saucers left " << c.saucers_left << ", radar " << c.radar);
        const std::vector<const RecordedPoly*> hulls = polys_of(kWhite, 5);
        const std::vector<const RecordedPoly*> domes = polys_of(kPurple, 4);
        ASSERT_EQ(hulls.size(), c.icons);
        ASSERT_EQ(domes.size(), c.icons);
        // With the radar off nothing else is drawn, not even the saucer's blip.
        EXPECT_EQ(recorded_poly_count(), static_cast<int>(2 * c.icons) + (c.radar ? 1 : 0));
        for (unsigned i = 0; i < c.icons; ++i) {
            const double x = 0.925 * 640 - 160 * s * i;
            const double y = 0.03 * 480;
            const PolyBuffer& h = hulls[i]->poly;
            const PolyPoint hull[5] = {{x, y}, {x - 48.5 * s, y + 18.5 * s}, {x, y + 37 * s}, {x + 48.5 * s, y + 18.5 * s}, {x, y}};
            for (int k = 0; k < 5; ++k) {
                EXPECT_NEAR(h.points[k].x, hull[k].x, kWalkError) << "icon " << i << ", point " << k;
                EXPECT_NEAR(h.points[k].y, hull[k].y, kWalkError) << "icon " << i << ", point " << k;
            }
            // The dome: a half hexagon of radius 27 on a base 10 pen units down, from its left end.
            const PolyBuffer& d = domes[i]->poly;
            EXPECT_NEAR(d.points[0].x, x - 27 * s, kWalkError) << "icon " << i;
            EXPECT_NEAR(d.points[0].y, y + 10 * s, kWalkError) << "icon " << i;
            EXPECT_NEAR(d.points[3].x, x + 27 * s, kWalkError) << "icon " << i;
            EXPECT_NEAR(d.points[3].y, y + 10 * s, kWalkError) << "icon " << i;
            EXPECT_LT(d.points[1].y, y + 10 * s) << "the dome rises above its base";
        }
    }
}

// ---- On the game screen ----

// A new game of three saucers: two spare icons in the top right corner, and the saucer's
// blip near the right end of the radar strip, lit while game_clock & 16.
TEST(HudScenario, GameScreenShowsSpareSaucersAndTheBlinkingBlip)
{
    FakeVoiceLayer voices;
    scenario_start();
    scenario_switch(&game_screen);
    ASSERT_EQ(saucers_left, 3);
    const Rgb white = {255, 255, 255};
    const Rgb purple = {128, 0, 128};
    scenario_tick(16);
    scenario_draw();
    EXPECT_EQ(scenario_pixel(592, 20), white) << "first spare hull";
    EXPECT_EQ(scenario_pixel(592, 14), purple) << "first spare dome";
    EXPECT_EQ(scenario_pixel(558, 20), white) << "second spare hull";
    EXPECT_NE(scenario_pixel(524, 20), white) << "no third icon";
    // The saucer waits at x 4400, y 387.5: radar point (628.6, 452.9).
    EXPECT_EQ(scenario_pixel(629, 453), white) << "blip lit";
    scenario_tick(16);
    scenario_draw();
    EXPECT_NE(scenario_pixel(629, 453), white) << "blip dark";
    scenario_switch(&none_screen);
    settings_defaults();
    draw_buffer = nullptr;
}

}  // namespace
