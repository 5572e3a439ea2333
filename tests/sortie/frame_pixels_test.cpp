// Busy frames of a long fight, drawn by the screen's filler, are the same pixels as the same
// frames drawn by handing every polygon to the library unfiltered: the filler leaves out only
// polygons with nothing to fill.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "shell/screen_state.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "sortie/camera.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/rules.h"
#include "support/bot.h"
#include "support/fake_voices.h"
#include "support/scenario.h"

#include <allegro.h>

namespace {

constexpr int kTicks = 3000;
constexpr int kDrawEvery = 250;

// Every polygon to polygon(), rounded as the screen's filler rounds.
void unfiltered_filler(const PolyBuffer& poly, int colour)
{
    static int points[kPolyMaxPoints * 2];
    for (unsigned i = 0; i < poly.count; ++i) {
        points[2 * i] = static_cast<int>(poly.points[i].x + 0.5);
        points[2 * i + 1] = static_cast<int>(poly.points[i].y + 0.5);
    }
    if (poly.count > 0)
        polygon(draw_buffer, static_cast<int>(poly.count), points, colour);
}

class FramePixels : public ::testing::Test {
protected:
    void TearDown() override
    {
        pen_set_filler(pen_allegro_filler);
        scenario_switch(&none_screen);
        input_use_script(nullptr);
        if (copy)
            destroy_bitmap(copy);
    }
    FakeVoiceLayer voices;
    BITMAP* copy = nullptr;
};

// Frames at the closest zoom leave most of the world outside; at the widest, only what flies
// above or beside the band.
TEST_F(FramePixels, TheScreensFillerDrawsWhatEveryPolygonDraws)
{
    scenario_start();
    settings[SET_DIFFICULTY].value = DIFFICULTY_HARD;
    scenario_switch(&game_screen);
    BITMAP* frame = scenario_bitmap();
    copy = create_bitmap_ex(bitmap_color_depth(frame), frame->w, frame->h);
    ASSERT_NE(copy, nullptr);
    const int bytes = (bitmap_color_depth(frame) + 7) / 8;
    Bot bot;
    bot_start(&bot, 4242);
    int compared = 0;
    for (int t = 1; t <= kTicks && state_current() == &game_screen; ++t) {
        if (t % 400 == 0) {
            alert_cooldown = 0;
            alert_raise();   // wake the enemy early, for a busier sky
        }
        scenario_release_all();
        scenario_hold_buttons(bot_buttons(&bot));
        scenario_tick();
        if (t % kDrawEvery != 0)
            continue;
        for (double zoom_factor : {0.0, 1.0}) {
            zoom_set(zoom_factor);
            pen_set_filler(pen_allegro_filler);
            scenario_draw();
            blit(frame, copy, 0, 0, 0, 0, frame->w, frame->h);
            pen_set_filler(unfiltered_filler);
            scenario_draw();
            pen_set_filler(pen_allegro_filler);
            for (int y = 0; y < frame->h; ++y)
                ASSERT_EQ(std::memcmp(frame->line[y], copy->line[y], frame->w * bytes), 0)
                    << "row " << y << " at tick " << t << ", zoom " << zoom;
            compared += 1;
        }
        zoom_set(0.0);
    }
    EXPECT_GE(compared, 8);
}

}  // namespace
