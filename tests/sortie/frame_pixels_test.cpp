// Busy frames of a long fight, drawn as the game draws them (objects outside the view culled,
// the screen's filler leaving out polygons with nothing to fill), are the same pixels as the
// same frames drawn with every object built and every polygon on the bitmap handed to the
// library; and
// drawing them, culled or not, at any zoom, leaves the world as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "record/digest.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/rules.h"
#include "support/bot.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

constexpr int kTicks = 3000;
constexpr int kDrawEvery = 250;
constexpr double kZoomMax = 7.0;
// Every whole zoom, and two between them as the auto-zoom leaves it.
constexpr double kZooms[] = {1.0, 1.37, 2.0, 3.0, 4.0, 4.62, 5.0, 6.0, 7.0};

// Every polygon to polygon(), rounded as the screen's filler rounds, but for those whose
// vertices all lie more than two pixels beyond one edge of the bitmap, which the screen's
// filler leaves out too: a small one near x = 8192 pixels has an edge whose fixed point wraps
// around, and the library paints whole rows of the bitmap for it.
void unfiltered_filler(const PolyBuffer& poly, int colour)
{
    static int points[kPolyMaxPoints * 2];
    for (unsigned i = 0; i < poly.count; ++i) {
        points[2 * i] = static_cast<int>(poly.points[i].x + 0.5);
        points[2 * i + 1] = static_cast<int>(poly.points[i].y + 0.5);
    }
    if (!poly_off_bitmap(points, poly.count, draw_buffer->w, draw_buffer->h))
        polygon(draw_buffer, static_cast<int>(poly.count), points, colour);
}

class FramePixels : public ::testing::Test {
protected:
    void TearDown() override
    {
        view_culling = true;
        pen_set_filler(pen_allegro_filler);
        draw_buffer = scenario_bitmap();
        scenario_switch(&none_screen);
        input_use_script(nullptr);
        for (BITMAP* b : {copy, large, large_copy})
            if (b)
                destroy_bitmap(b);
    }

    // A hard fight flown by the bot, the alert raised early for a busier sky; `at` runs every
    // kDrawEvery ticks, and the count of its runs is returned.
    int fight(const std::function<void(int tick)>& at)
    {
        scenario_start();
        settings[SET_DIFFICULTY].value = DIFFICULTY_HARD;
        scenario_switch(&game_screen);
        Bot bot;
        bot_start(&bot, 4242);
        int runs = 0;
        for (int t = 1; t <= kTicks && state_current() == &game_screen; ++t) {
            if (t % 400 == 0) {
                alert_cooldown = 0;
                alert_raise();
            }
            scenario_release_all();
            scenario_hold_buttons(bot_buttons(&bot));
            scenario_tick();
            if (t % kDrawEvery != 0)
                continue;
            at(t);
            runs += 1;
            zoom_set(0.0);
        }
        return runs;
    }

    // The frame as the game draws it, then as drawn with nothing culled or left out; the first
    // row that differs fails.
    void expect_same_frame(BITMAP* frame, BITMAP* reference, int tick, double z)
    {
        draw_buffer = frame;
        zoom_set(z / kZoomMax);
        view_culling = false;
        pen_set_filler(unfiltered_filler);
        scenario_draw();
        blit(frame, reference, 0, 0, 0, 0, frame->w, frame->h);
        view_culling = true;
        pen_set_filler(pen_allegro_filler);
        scenario_draw();
        const int bytes = (bitmap_color_depth(frame) + 7) / 8;
        for (int y = 0; y < frame->h; ++y)
            ASSERT_EQ(std::memcmp(frame->line[y], reference->line[y], frame->w * bytes), 0)
                << "row " << y << " of " << frame->w << "x" << frame->h << " at tick " << tick << ", zoom " << z;
    }

    BITMAP* copy = nullptr;
    BITMAP* large = nullptr;
    BITMAP* large_copy = nullptr;
    FakeVoiceLayer voices;
};

// At the closest zoom most of the world's objects lie outside the view; at the widest, only what
// flies above or beside the band. The largest window has another shape than 640 x 480.
TEST_F(FramePixels, CulledAndFilteredFramesKeepEveryPixel)
{
    int compared = 0;
    const int runs = fight([&](int tick) {
        BITMAP* frame = scenario_bitmap();
        if (!copy) {
            const int depth = bitmap_color_depth(frame);
            copy = create_bitmap_ex(depth, frame->w, frame->h);
            large = create_bitmap_ex(depth, 1280, 1024);
            large_copy = create_bitmap_ex(depth, 1280, 1024);
            ASSERT_TRUE(copy && large && large_copy);
        }
        for (double z : kZooms) {
            expect_same_frame(frame, copy, tick, z);
            expect_same_frame(large, large_copy, tick, z);
            if (HasFatalFailure())
                return;
            compared += 2;
        }
        draw_buffer = frame;
    });
    EXPECT_GE(runs, 8);
    EXPECT_EQ(compared, runs * 2 * static_cast<int>(std::size(kZooms)));
}

// The world and the random sequence after a frame, then after frames at every zoom culled and
// not: the same.
TEST_F(FramePixels, DrawingCulledOrNotLeavesTheWorldAsItWas)
{
    const int runs = fight([&](int tick) {
        zoom_set(0.0);
        scenario_draw();   // the camera as a drawn frame leaves it
        const uint64_t before = world_digest();
        const uint32_t seed = rng_seed;
        for (double z : kZooms) {
            for (bool culling : {true, false}) {
                view_culling = culling;
                zoom_set(z / kZoomMax);
                scenario_draw();
            }
        }
        view_culling = true;
        zoom_set(0.0);
        scenario_draw();
        EXPECT_EQ(rng_seed, seed) << "at tick " << tick;
        EXPECT_EQ(world_digest(), before) << "at tick " << tick;
    });
    EXPECT_GE(runs, 8);
}

}  // namespace
