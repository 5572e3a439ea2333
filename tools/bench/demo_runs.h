// The real game playing a recording under a private X server, in two window sizes and full
// screen on two larger screens: how fast
// `--timedemo` draws it, and what `--play` costs the processor in real time.
#pragma once

constexpr int kDemoSizes = 4;

struct DemoRun {
    int width, height;     // the window's size, or in full screen the screen's
    bool full_screen;
    bool done;             // false: see DemoRuns::note
    int frames;            // frames the timedemo drew
    double fps;            // the timedemo's frames per second
    double draw_ms;        // a frame's draw into the buffer, and its blit to the window
    double blit_ms;
    double play_seconds;   // how long --play was measured
    double play_percent;   // the processor time it used meanwhile, of one core
};

struct DemoRuns {
    bool done;
    char note[200];
    // 640 x 480 and 1280 x 1024 in a window, then full screen on 1920 x 1080 and 2560 x 1440
    // screens (the picture scaled to the screen's height); all at 32 bits
    DemoRun runs[kDemoSizes];
};

// Plays `recording` with `game`, once with --timedemo and once with --play for `play_seconds`
// (after a settling second), at each size, each run on a fresh Xvfb. The recording's video
// settings are changed to the size (a window or full screen, at 32 bits) in a copy, written with its check
// values renewed; nothing in the world reads the size, so every copy plays the same game.
DemoRuns demo_runs_measure(const char* game, const char* sfx_dir, const char* recording, double play_seconds);
