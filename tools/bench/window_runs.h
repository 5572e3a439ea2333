// The real window path: the busy scene drawn and blitted to a window of a private X server, as
// fast as frames come and then at the game's 100 ticks a second.
#pragma once

// 640 x 480 and 1280 x 1024 through the game's video code; then windows of the wide screens,
// 1920 x 1080 and 2560 x 1440, each with the 4:3 picture drawn at its height into a buffer of
// the picture's size and blitted into its middle, as full screen on such a display shows it.
// All at 32 bits.
constexpr int kWindowSizes = 4;

struct WindowRun {
    int width, height;            // the window
    int picture_width, picture_height;   // the draw buffer
    bool done;
    double fps;               // frames drawn and presented per second of wall time, as fast as they come
    double draw_us;           // processor time per frame: the game's draw into its buffer
    double blit_us;           // ... and the blit of the buffer to the window
    double play_percent;      // processor use at 100 ticks a second, every tick drawn, of one core
};

struct WindowRuns {
    bool done;                // false: no X server could be started (why: note)
    char note[160];
    WindowRun runs[kWindowSizes];
};

// Starts a private X server and this program (`self`) once a size with --window-child.
WindowRuns window_runs_measure(const char* self);
// In that child: opens the window through the game's own video code (a size setting) or, when
// `screen_width` is not 0, a window of that size with the picture in its middle, and measures;
// prints one line "WINDOW WxH picture=WxH fps=... draw_us=... blit_us=... play_percent=..." and
// returns the exit code.
int window_child_run(int size_setting, int screen_width, int screen_height);
