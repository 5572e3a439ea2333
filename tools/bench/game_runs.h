// The real game, started under a private X server: how long it takes from exec to its first
// frame on screen, and what the title screen costs the processor while nobody plays.
#pragma once

constexpr int kStartRuns = 5;

struct GameRuns {
    bool done;                    // false: no X server or game could be started (why: note)
    char note[160];
    double start_ms[kStartRuns];  // exec to the first presented frame, per start
    double start_median_ms;
    int failed_starts;            // starts that showed no frame and were tried again
    double idle_seconds;          // how long the idle cost was measured
    double idle_cpu_seconds;      // user + system time the game used meanwhile
    double idle_percent;          // of one core
};

// Starts `game` in a fresh run directory holding `sfx_dir` and a configuration of a
// 640 x 480 window at 32 bits with frame skip 0, kStartRuns times, then once more to idle
// on the title for `idle_seconds`.
GameRuns game_runs_measure(const char* game, const char* sfx_dir, double idle_seconds);
