// Video settings to modes, and the fall-back when no mode can be set.
#include <gtest/gtest.h>

#include "gfx/pen.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "support/allegro_start.h"

#include <allegro.h>

namespace {

TEST(VideoMode, SettingsPickSizeDepthAndDriver)
{
    struct Case {
        int windowed, size, depth, desktop;
        VideoMode mode;
    };
    const Case kCases[] = {
        {.windowed = -1, .size = 0, .depth = 0, .desktop = 24,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 320, .height = 240, .bits = 8}},
        {.windowed = 1, .size = 1, .depth = 1, .desktop = 24,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 400, .height = 300, .bits = 16}},
        {.windowed = 0, .size = 2, .depth = 2, .desktop = 24,
         .mode = {.card = GFX_AUTODETECT, .width = 640, .height = 480, .bits = 32}},
        {.windowed = 0, .size = 3, .depth = 3, .desktop = 24,
         .mode = {.card = GFX_AUTODETECT, .width = 800, .height = 600, .bits = 24}},
        {.windowed = -1, .size = 4, .depth = 3, .desktop = 0,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 1024, .height = 768, .bits = 0}},
        {.windowed = -1, .size = 5, .depth = 2, .desktop = 16,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 1152, .height = 864, .bits = 32}},
        {.windowed = -1, .size = 6, .depth = 2, .desktop = 16,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 1280, .height = 1024, .bits = 32}},
        {.windowed = -1, .size = 7, .depth = 2, .desktop = 16,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 468, .height = 60, .bits = 32}},
        {.windowed = -1, .size = 8, .depth = 2, .desktop = 16,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 640, .height = 480, .bits = 32}},
        {.windowed = -1, .size = -1, .depth = 2, .desktop = 16,
         .mode = {.card = GFX_AUTODETECT_WINDOWED, .width = 640, .height = 480, .bits = 32}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " depth " << c.depth);
        const VideoMode m = video_mode_for(c.windowed, c.size, c.depth, c.desktop);
        EXPECT_EQ(m.card, c.mode.card);
        EXPECT_EQ(m.width, c.mode.width);
        EXPECT_EQ(m.height, c.mode.height);
        EXPECT_EQ(m.bits, c.mode.bits);
    }
}

// Without a display no mode can be set, which exercises the fall-back and the failure.
class VideoFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        settings_defaults();
        saved_buffer = draw_buffer;
        quit_requested = 0;
    }
    void TearDown() override
    {
        draw_buffer = saved_buffer;
        quit_requested = 0;
        settings_defaults();
    }
    BITMAP* saved_buffer = nullptr;
};

TEST_F(VideoFailure, FailedModeRestoresTheLastGoodModeButKeepsTheDrawChoice)
{
    settings[SET_SIZE].value = 6;
    settings[SET_DEPTH].value = 0;
    settings[SET_WINDOWED].value = 0;
    settings[SET_DRAW].value = 1;
    pen_set_filler(nullptr);

    EXPECT_EQ(video_set_mode(), 0);
    EXPECT_EQ(setting(SET_SIZE), 2);
    EXPECT_EQ(setting(SET_DEPTH), 3);
    EXPECT_EQ(setting(SET_WINDOWED), -1);
    EXPECT_EQ(setting(SET_DRAW), 1);
    EXPECT_EQ(settings[SET_SIZE].last_good, 2) << "only a mode that worked becomes last good";
    EXPECT_EQ(pen.filler, &pen_allegro_filler) << "the filler goes back in after a failure";
    EXPECT_EQ(draw_buffer, nullptr) << "no frame may be drawn into released pages";
}

TEST_F(VideoFailure, FailedAltEnterQuitsThroughTheNormalShutdown)
{
    loop_toggle_window();
    EXPECT_NE(quit_requested, 0);
    EXPECT_EQ(setting(SET_WINDOWED), -1) << "the fall-back put the last good window mode back";
    EXPECT_EQ(draw_buffer, nullptr);
}

}  // namespace
