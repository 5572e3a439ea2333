// The message in the middle of the view: its growth and hold tick by tick, where and how
// large it is drawn, and the sortie name as the game screen shows it.
#include <gtest/gtest.h>

#include "frontend/title.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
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

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_test_start();
    }
    void TearDown() override { message_show("", 0.0, 0.0, 0, 0); }
};

void steps(int n)
{
    for (int i = 0; i < n; ++i)
        message_step();
}

TEST_F(Messages, GrowsThenHoldsThenEnds)
{
    struct Case {
        const char* what;
        double start, end;
        int steps, hold;
        int ticks;
        double scale;   // after the ticks
        int steps_left, hold_left;
    };
    const Case cases[] = {
        {"sortie name, fresh", 0.5, 5.0, 150, 125, 0, 0.5, 150, 125},
        {"sortie name, one tick", 0.5, 5.0, 150, 125, 1, 0.53, 149, 125},
        {"sortie name, grown", 0.5, 5.0, 150, 125, 150, 5.0, 0, 125},
        {"sortie name, first held tick", 0.5, 5.0, 150, 125, 151, 5.0, 0, 124},
        {"sortie name, last tick shown", 0.5, 5.0, 150, 125, 274, 5.0, 0, 1},
        {"sortie name, gone", 0.5, 5.0, 150, 125, 275, 5.0, 0, 0},
        {"sortie name, long gone", 0.5, 5.0, 150, 125, 400, 5.0, 0, 0},
        {"verdict held for good", 0.5, 10.0, 150, -1, 20000, 10.0, 0, -1},
        {"shrinking", 4.0, 1.0, 3, 2, 2, 2.0, 1, 2},
        // No growth ticks: the step is never added, the hold starts at once.
        {"no growth", 2.0, 9.0, 0, 10, 4, 2.0, 0, 6},
        // Hold 0 is no message at all: nothing counts down, nothing grows.
        {"cleared", 0.5, 5.0, 150, 0, 10, 0.5, 150, 0},
    };
    for (const Case& c : cases) {
        message_show("first sortie", c.start, c.end, c.steps, c.hold);
        steps(c.ticks);
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(message.scale, c.scale, 1e-9);
        EXPECT_EQ(message.steps, c.steps_left);
        EXPECT_EQ(message.hold, c.hold_left);
    }
}

TEST_F(Messages, StepIsTheGrowthSpreadOverTheTicks)
{
    message_show("Victory", 0.5, 10.0, 150, -1);
    EXPECT_DOUBLE_EQ(message.step, 9.5 / 150);
    message_show("x", 3.0, 3.0, 0, 5);
    EXPECT_EQ(message.step, 0.0) << "no division by zero growth ticks";
}

// The text is centred on the middle of the view at view_w x 0.0001 x scale per glyph unit,
// whatever the zoom; the first stroke of "F" is the left column's block 25 glyph units down
// (0.9 x 25 at the glyph's scale).
TEST_F(Messages, DrawnWhiteAndCentredAtItsScale)
{
    struct Case {
        double zoom;
        double scale;
    };
    const Case cases[] = {{1.0, 5.0}, {1.0, 0.5}, {3.0, 10.0}};
    for (const Case& c : cases) {
        view_w = 640.0 * c.zoom;
        view_h = 480.0 * c.zoom;
        message_show("First", c.scale, c.scale, 0, 10);
        pen_set_scale(0.75);
        recording_filler_clear();
        message_draw();
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", scale " << c.scale);
        ASSERT_GT(recorded_poly_count(), 0);
        const double s = view_w * 0.0001 * c.scale;
        const PolyPoint first = recorded_poly(0).poly.points[0];
        // Five characters: 245 glyph units left of the centre; raised by 45.
        EXPECT_NEAR(first.x, view_w / 2 - 245 * s, 1e-3);
        EXPECT_NEAR(first.y, view_h / 2 - 45 * s + 22.5 * s, 1e-3);
        for (int i = 0; i < recorded_poly_count(); ++i)
            EXPECT_EQ(recorded_poly(i).colour, palette[1]);
        EXPECT_EQ(pen_scale(), 0.75) << "the caller's step scale comes back";
    }
    view_w = 640.0;
    view_h = 480.0;
}

TEST_F(Messages, NothingDrawnWithoutAHold)
{
    message_show("first sortie", 0.5, 5.0, 150, 1);
    steps(150);
    recording_filler_clear();
    message_draw();
    EXPECT_GT(recorded_poly_count(), 0) << "the last tick of the hold";
    message_step();
    recording_filler_clear();
    message_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
}

// ---- Through the game screen ----

int white_pixels(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            n += scenario_pixel(x, y) == Rgb{255, 255, 255} ? 1 : 0;
    }
    return n;
}

// A new game shows the sortie name in the middle of the view for 150 ticks of growth and
// 125 of hold, then clears it.
TEST(MessagesScenario, SortieNameShowsForItsGrowthAndHold)
{
    FakeVoiceLayer voices;
    scenario_start();
    // As in the game, through the title, whose world leaves a game's saucer counts behind;
    // the name reads them, whatever an earlier test left there.
    scenario_switch(&title_screen);
    scenario_switch(&game_screen);
    EXPECT_STREQ(message.text, "first sortie");
    scenario_tick(150);
    EXPECT_NEAR(message.scale, 5.0, 1e-9);
    scenario_draw();
    // "first sortie" at size 5 spans 384 units across the middle of a 640-unit view.
    const int shown = white_pixels(150, 225, 490, 255);
    EXPECT_GT(shown, 500);
    scenario_tick(124);
    EXPECT_EQ(message.hold, 1);
    scenario_tick();
    EXPECT_EQ(message.hold, 0);
    scenario_draw();
    EXPECT_LT(white_pixels(150, 225, 490, 255), shown / 10);
    scenario_switch(&none_screen);
    settings_defaults();
    draw_buffer = nullptr;
}

}  // namespace
