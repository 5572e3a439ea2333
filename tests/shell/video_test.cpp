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

// Each case pairs a windowed flag, a size index, a depth index and the desktop's colour depth with
// the mode expected. Per the table, sizes 0 to 7 map to listed dimensions, and 8 or -1 give
// 640x480. Depth 0, 1 and 2 give 8, 16 and 32 bits, while depth 3 takes the desktop's depth, so it
// gives 24, or 0 when the desktop depth is 0. A windowed value of 0 gives full screen, and both 1
// and -1 give a window.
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
        // All cases run inside one test, so the trace names the size and depth of whichever case
        // fails.
        SCOPED_TRACE(testing::Message() << "size " << c.size << " depth " << c.depth);
        const VideoMode m = video_mode_for(c.windowed, c.size, c.depth, c.desktop);
        // The fields are checked one by one so that a failure names the field that differs.
        EXPECT_EQ(m.card, c.mode.card);
        EXPECT_EQ(m.width, c.mode.width);
        EXPECT_EQ(m.height, c.mode.height);
        EXPECT_EQ(m.bits, c.mode.bits);
    }
}

// The expected picture is the largest 4:3 rectangle that fits, centred. For 1366x768 the height
// limits it: 768 x 4/3 = 1024 wide, and x = (1366 - 1024) / 2 = 171. For 1080x1920 the width
// limits it: 1080 x 3/4 = 810 tall, and y = (1920 - 810) / 2 = 555.
TEST(VideoPicture, ViewScaledToTheScreenAndCentred)
{
    struct Case {
        int screen_w, screen_h;
        PictureRect picture;
    };
    const Case kCases[] = {
        // Wider than 4:3: the height sets the scale, black bars left and right.
        {.screen_w = 1366, .screen_h = 768, .picture = {.x = 171, .y = 0, .width = 1024, .height = 768}},
        {.screen_w = 1920, .screen_h = 1080, .picture = {.x = 240, .y = 0, .width = 1440, .height = 1080}},
        {.screen_w = 2560, .screen_h = 1440, .picture = {.x = 320, .y = 0, .width = 1920, .height = 1440}},
        {.screen_w = 3840, .screen_h = 2160, .picture = {.x = 480, .y = 0, .width = 2880, .height = 2160}},
        // Exactly 4:3: all of it.
        {.screen_w = 640, .screen_h = 480, .picture = {.x = 0, .y = 0, .width = 640, .height = 480}},
        // Narrower than 4:3: the width sets the scale, bars above and below.
        {.screen_w = 1280, .screen_h = 1024, .picture = {.x = 0, .y = 32, .width = 1280, .height = 960}},
        {.screen_w = 1080, .screen_h = 1920, .picture = {.x = 0, .y = 555, .width = 1080, .height = 810}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.screen_w << "x" << c.screen_h);
        const PictureRect p = video_picture_in(c.screen_w, c.screen_h);
        EXPECT_EQ(p.x, c.picture.x);
        EXPECT_EQ(p.y, c.picture.y);
        EXPECT_EQ(p.width, c.picture.width);
        EXPECT_EQ(p.height, c.picture.height);
    }
}

// The table expects a size that does not fit to fall to a smaller listed size whose width and
// height both fit the area. For example, size 4 (1024x768) in a 1366x738 area drops to 3
// (800x600). An unknown size 9 counts as 640x480: it is kept when that fits, and with 639 pixels
// of width it falls to 1. When nothing fits, the result is 0.
TEST(VideoWindowFit, LargestListedSizeThatFitsTheArea)
{
    struct Case {
        const char* what;
        int size, area_w, area_h;
        int fitted;
    };
    const Case kCases[] = {
        {.what = "1024x768 over a 1366x768 screen's panel", .size = 4, .area_w = 1366, .area_h = 738, .fitted = 3},
        {.what = "exactly the area", .size = 4, .area_w = 1366, .area_h = 768, .fitted = 4},
        {.what = "1280x1024 on 1366x768", .size = 6, .area_w = 1366, .area_h = 768, .fitted = 4},
        {.what = "1152x864 one pixel short", .size = 5, .area_w = 1151, .area_h = 1000, .fitted = 4},
        {.what = "the width alone too small", .size = 3, .area_w = 700, .area_h = 1000, .fitted = 2},
        {.what = "a size that fits is kept", .size = 1, .area_w = 1920, .area_h = 1080, .fitted = 1},
        {.what = "the banner fits a wide strip", .size = 7, .area_w = 800, .area_h = 600, .fitted = 7},
        {.what = "nothing fits: the smallest", .size = 2, .area_w = 300, .area_h = 200, .fitted = 0},
        {.what = "an unknown size fits as 640x480", .size = 9, .area_w = 800, .area_h = 600, .fitted = 9},
        {.what = "an unknown size too large", .size = 9, .area_w = 639, .area_h = 600, .fitted = 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(video_size_that_fits(c.size, c.area_w, c.area_h), c.fitted);
    }
}

// Full screen takes the desktop's own width and height whatever the size setting, unless those are
// 0. A window is fitted to the work area, or to the screen when the work area is 0. The size
// setting stands alone only when neither is known.
TEST(VideoModeOnDesktop, FullScreenAtTheScreensSizeAndWindowsWithinTheWorkArea)
{
    struct Case {
        const char* what;
        int windowed, size;
        Desktop desktop;
        int width, height;
    };
    constexpr Desktop kLaptop = {.bits = 24, .width = 1366, .height = 768, .area_width = 1366, .area_height = 738};
    constexpr Desktop kScreenOnly = {.bits = 24, .width = 1366, .height = 768, .area_width = 0, .area_height = 0};
    constexpr Desktop kUnknown = {.bits = 24, .width = 0, .height = 0, .area_width = 0, .area_height = 0};
    const Case kCases[] = {
        {.what = "full screen: the screen's own size, whatever the size setting", .windowed = 0, .size = 0,
         .desktop = kLaptop, .width = 1366, .height = 768},
        {.what = "full screen on an unknown screen: the size setting's", .windowed = 0, .size = 3,
         .desktop = kUnknown, .width = 800, .height = 600},
        {.what = "a window too tall for the work area", .windowed = kTrue, .size = 4, .desktop = kLaptop,
         .width = 800, .height = 600},
        {.what = "no work area: the screen bounds the window", .windowed = kTrue, .size = 6,
         .desktop = kScreenOnly, .width = 1024, .height = 768},
        {.what = "nothing known: the size setting's", .windowed = kTrue, .size = 6, .desktop = kUnknown,
         .width = 1280, .height = 1024},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The depth index is fixed at 2, so every case expects 32 bits whatever the desktop depth.
        const VideoMode m = video_mode_on(c.windowed, c.size, 2, c.desktop);
        // Any non-zero windowed value is expected to choose the windowed driver.
        EXPECT_EQ(m.card, c.windowed ? GFX_AUTODETECT_WINDOWED : GFX_AUTODETECT);
        EXPECT_EQ(m.width, c.width);
        EXPECT_EQ(m.height, c.height);
        EXPECT_EQ(m.bits, 32);
    }
}

// Without a display no mode can be set, which exercises the fall-back and the failure.
class VideoFailure : public ::testing::Test {
protected:
    // The saved draw buffer lets TearDown restore it, because the failure path leaves draw_buffer
    // null. Clearing quit_requested stops one test's failed toggle from leaking into the next.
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
    // The requested mode, full-screen 1280x1024 at 8 bits, cannot be set without a display, so
    // video_set_mode has to fall back.
    settings[SET_SIZE].value = 6;
    settings[SET_DEPTH].value = 0;
    settings[SET_WINDOWED].value = 0;
    settings[SET_DRAW].value = 1;
    // Removing the filler first lets the test see the failure path put pen_allegro_filler back.
    pen_set_filler(nullptr);

    // A return of 0 means failure. Size, depth and windowed revert to their last good values, 2, 3
    // and -1, while the draw setting keeps the requested 1.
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
    // The toggle's mode change fails as well. The test expects a quit request rather than a crash,
    // with the window setting restored and draw_buffer left null.
    loop_toggle_window();
    EXPECT_NE(quit_requested, 0);
    EXPECT_EQ(setting(SET_WINDOWED), -1) << "the fall-back put the last good window mode back";
    EXPECT_EQ(draw_buffer, nullptr);
}

}  // namespace
