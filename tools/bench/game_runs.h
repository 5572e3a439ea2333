// The real game, started under a private X server: how long it takes from exec to its first
// frame on screen, and what the title screen costs the processor while nobody plays.
#pragma once
#include <sys/types.h>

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

// A private X server (Xvfb) on a display number nobody uses, written into `display`; its process
// id, or -1 when none could be started.
// Its screen is `screen` (WIDTHxHEIGHTxDEPTH), by default large enough for every window measured.
pid_t start_x(char* display, int size, const char* screen = "2560x1600x24");
// Runs a program (argv[0] is its path) in dir with HOME and DISPLAY set where given, its
// standard output into out_path, or thrown away with everything else when that is null; the
// child's process id.
pid_t spawn(const char* const argv[], const char* dir, const char* home, const char* display,
            const char* out_path = nullptr);
// Ends a started process (politely first) and waits for it.
void end_process(pid_t pid);
// User plus system time of a process so far, in seconds, from /proc; -1 when it is gone.
double cpu_seconds(pid_t pid);
// Makes the directory named by the mkdtemp pattern `dir`, with the sounds linked in as sfx/
// and a configuration of a 640 x 480 window at 32 bits with frame skip 0; then removes it with
// what the game leaves there.
bool make_run_dir(char* dir, const char* sfx_dir);
void remove_run_dir(const char* dir);
