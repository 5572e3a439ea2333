// The busy scene in a real window under Xvfb: what a frame costs to draw and to blit to the
// window, and what playing at 100 ticks a second costs the processor (all of the process's
// threads, from getrusage), so that the window path is measured beside the memory bitmaps.
#include "window_runs.h"

#include "game_runs.h"
#include "samples.h"
#include "scene.h"

#include "gfx/view.h"
#include "shell/loop.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "sortie/palette.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <thread>

#include <allegro.h>

namespace {

using Clock = std::chrono::steady_clock;

struct WindowSize {
    int size_setting;    // the game's own video code opens it
    int width, height;   // or, for a wide screen, a window of this size
};
constexpr WindowSize kSizes[kWindowSizes] = {
    {.size_setting = 2, .width = 0, .height = 0},      // 640 x 480
    {.size_setting = 6, .width = 0, .height = 0},      // 1280 x 1024
    {.size_setting = 0, .width = 1920, .height = 1080},
    {.size_setting = 0, .width = 2560, .height = 1440},
};
constexpr int kDepth32 = 2;
constexpr int kBits = 32;
constexpr int kWarmUpTicks = 300;
constexpr int kTimedFrames = 1000;
constexpr int kPlayTicks = 1000;                      // 10 s at 100 ticks a second
constexpr auto kTick = std::chrono::microseconds(10000);

double us_between(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double process_cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

bool run_one(const char* self, const char* display, const WindowSize& size, WindowRun* out)
{
    char command[1024];
    std::snprintf(command, sizeof command, "DISPLAY=%s '%s' --window-child %d %d %d 2>/dev/null", display, self,
                  size.size_setting, size.width, size.height);
    FILE* child = popen(command, "r");
    if (!child)
        return false;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, child)) {
        if (std::sscanf(line, "WINDOW %dx%d picture=%dx%d fps=%lf draw_us=%lf blit_us=%lf play_percent=%lf",
                        &out->width, &out->height, &out->picture_width, &out->picture_height, &out->fps,
                        &out->draw_us, &out->blit_us, &out->play_percent) == 8)
            found = true;
    }
    return pclose(child) == 0 && found;
}


// The picture of a wide screen, blitted into the middle of the window.
void present_in_middle()
{
    blit(draw_buffer, screen, 0, 0, (SCREEN_W - draw_buffer->w) / 2, (SCREEN_H - draw_buffer->h) / 2, draw_buffer->w,
         draw_buffer->h);
}

// A window of a wide screen's size and a draw buffer of its 4:3 picture, at the screen's height.
bool open_wide_window(int width, int height)
{
    set_color_depth(kBits);
    if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, width, height, 0, 0) != 0)
        return false;
    draw_buffer = create_bitmap(height * 4 / 3, height);
    if (!draw_buffer)
        return false;
    palette_build();
    view_fit_output_scale();
    return true;
}

}  // namespace

WindowRuns window_runs_measure(const char* self)
{
    WindowRuns result{};
    char display[16];
    const pid_t xvfb = start_x(display, sizeof display);
    if (xvfb < 0) {
        std::snprintf(result.note, sizeof result.note, "no X server (Xvfb) could be started");
        return result;
    }
    result.done = true;
    for (int i = 0; i < kWindowSizes; ++i)
        result.runs[i].done = run_one(self, display, kSizes[i], &result.runs[i]);
    end_process(xvfb);
    return result;
}

int window_child_run(int size_setting, int screen_width, int screen_height)
{
    if (allegro_init() != 0 || install_timer() != 0)
        return 1;
    scene_prepare();
    void (*present)() = loop_present;
    if (screen_width > 0) {
        if (!open_wide_window(screen_width, screen_height))
            return 2;
        present = present_in_middle;
    } else {
        settings[SET_WINDOWED].value = 1;
        settings[SET_SIZE].value = size_setting;
        settings[SET_DEPTH].value = kDepth32;
        settings[SET_DRAW].value = 0;   // a back buffer blitted to the window, as on X11 always
        if (!video_set_mode())
            return 2;
    }
    scene_enter_game();
    Loop& loop = scene_loop();
    int tick = 0;
    for (; tick < kWarmUpTicks; ++tick) {
        scene_tick(tick);
        loop_frame_draw(loop);
        present();
    }
    // As fast as frames come: one tick and one frame at a time. The rate is wall time; the
    // draw and the blit are this thread's processor time, which other programs do not blur.
    double draw_us = 0.0;
    double blit_us = 0.0;
    double all_us = 0.0;
    for (int i = 0; i < kTimedFrames; ++i, ++tick) {
        const Clock::time_point start = Clock::now();
        scene_tick(tick);
        const double t1 = thread_us();
        loop_frame_draw(loop);
        const double t2 = thread_us();
        present();
        const double t3 = thread_us();
        draw_us += t2 - t1;
        blit_us += t3 - t2;
        all_us += us_between(start, Clock::now());
    }
    // Play: a tick and a frame every 10 ms, resting in between as the game's loop does.
    const double cpu0 = process_cpu_seconds();
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    for (int i = 0; i < kPlayTicks; ++i, ++tick) {
        scene_tick(tick);
        loop_frame_draw(loop);
        present();
        next += kTick;
        std::this_thread::sleep_until(next);
    }
    const double cpu = process_cpu_seconds() - cpu0;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    scene_leave();
    std::printf("WINDOW %dx%d picture=%dx%d fps=%.1f draw_us=%.1f blit_us=%.1f play_percent=%.2f\n", SCREEN_W,
                SCREEN_H, draw_buffer->w, draw_buffer->h, kTimedFrames / (all_us * 1e-6), draw_us / kTimedFrames, blit_us / kTimedFrames,
                100.0 * cpu / wall);
    return 0;
}
