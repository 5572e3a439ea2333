// The real game's demo modes under Xvfb, from outside: the timedemo's own line read from its
// standard output, and --play's processor time read from /proc.
#include "demo_runs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "game_runs.h"
#include "record/recording.h"
#include "record/recording_read.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window of a listed size on the usual server, or full screen on a server whose screen is
// that size (full screen opens at the screen's own size, whatever the size setting says).
struct DemoSize {
    int width, height, size_setting;
    bool full_screen;
    const char* screen;   // the server's screen
};
constexpr const char* kWindowScreen = "2560x1600x24";
constexpr DemoSize kSizes[kDemoSizes] = {
    {.width = 640, .height = 480, .size_setting = 2, .full_screen = false, .screen = kWindowScreen},
    {.width = 1280, .height = 1024, .size_setting = 6, .full_screen = false, .screen = kWindowScreen},
    {.width = 1920, .height = 1080, .size_setting = 2, .full_screen = true, .screen = "1920x1080x24"},
    {.width = 2560, .height = 1440, .size_setting = 2, .full_screen = true, .screen = "2560x1440x24"},
};
constexpr int kDepth32Setting = 2;
constexpr double kTimedemoTimeout = 300.0;   // seconds
constexpr double kPlaySettle = 1.0;          // seconds after the start before --play is counted

// Runs `game` in one of its demo modes on `file`, in `dir` (also its HOME) on `display`, its
// standard output into `out_path` (or thrown away when null).
pid_t start(const char* game, const char* mode, const char* file, const char* dir, const char* display,
            const char* out_path)
{
    const char* argv[] = {game, mode, file, nullptr};
    return spawn(argv, dir, dir, display, out_path);
}

// The recording's copy at one size: a window or full screen, at 32 bits.
bool write_resized(const CheckedRecording& rec, const DemoSize& size, const char* path)
{
    RecordingHeader header = rec.header;
    header.settings[SET_SIZE] = size.size_setting;
    header.settings[SET_DEPTH] = kDepth32Setting;
    header.settings[SET_WINDOWED] = size.full_screen ? 0 : 1;
    TickWriter body{};
    body.bytes = const_cast<uint8_t*>(rec.body);
    body.used = rec.body_bytes;
    body.ticks = rec.header.ticks;
    body.full = (rec.header.flags & RECORDING_CUT_SHORT) != 0;
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool written = recording_write(f, header, body);
    return std::fclose(f) == 0 && written;
}

// "timedemo: T ticks, F frames, S seconds, P frames per second, slowest frame M ms, a frame's
// draw D ms and blit to the window B ms"
bool read_timedemo(const char* path, DemoRun* run)
{
    FILE* f = std::fopen(path, "r");
    if (!f)
        return false;
    char line[512] = "";
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    unsigned ticks = 0;
    double seconds = 0.0, slowest = 0.0;
    return read && std::sscanf(line,
                               "timedemo: %u ticks, %d frames, %lf seconds, %lf frames per second, slowest frame "
                               "%lf ms, a frame's draw %lf ms and blit to the window %lf ms",
                               &ticks, &run->frames, &seconds, &run->fps, &slowest, &run->draw_ms,
                               &run->blit_ms) == 7;
}

// Waits for a process to end by itself, up to `timeout` seconds; false (and ended) when it
// did not.
bool wait_for(pid_t pid, double timeout)
{
    const Clock::time_point t0 = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - t0).count() < timeout) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    end_process(pid);
    return false;
}

// One size: a timedemo, then --play for play_seconds, each on a server of its own (a server
// that has had a game window before has been seen to leave the next game idling).
bool measure_size(const char* game, const char* dir, const char* file, const char* screen, double play_seconds,
                  DemoRun* run, char* note, size_t note_size)
{
    char display[16];
    char out_path[512];
    std::snprintf(out_path, sizeof out_path, "%s/timedemo.txt", dir);
    pid_t xvfb = start_x(display, sizeof display, screen);
    if (xvfb < 0) {
        std::snprintf(note, note_size, "no X server (Xvfb) could be started");
        return false;
    }
    const pid_t demo = start(game, "--timedemo", file, dir, display, out_path);
    const bool timed = wait_for(demo, kTimedemoTimeout) && read_timedemo(out_path, run);
    end_process(xvfb);
    unlink(out_path);
    if (!timed) {
        std::snprintf(note, note_size, "the timedemo at %dx%d printed no line", run->width, run->height);
        return false;
    }

    xvfb = start_x(display, sizeof display, screen);
    if (xvfb < 0) {
        std::snprintf(note, note_size, "no X server (Xvfb) could be started");
        return false;
    }
    const pid_t play = start(game, "--play", file, dir, display, nullptr);
    std::this_thread::sleep_for(std::chrono::duration<double>(kPlaySettle));
    const double cpu0 = cpu_seconds(play);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(play_seconds));
    const double cpu1 = cpu_seconds(play);
    run->play_seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const bool still_playing = waitpid(play, nullptr, WNOHANG) == 0;
    end_process(play);
    end_process(xvfb);
    if (cpu0 < 0.0 || cpu1 < 0.0 || !still_playing) {
        std::snprintf(note, note_size, "--play at %dx%d ended before %.0f s", run->width, run->height,
                      play_seconds + kPlaySettle);
        return false;
    }
    run->play_percent = 100.0 * (cpu1 - cpu0) / run->play_seconds;
    return true;
}

}  // namespace

DemoRuns demo_runs_measure(const char* game, const char* sfx_dir, const char* recording, double play_seconds)
{
    DemoRuns result{};
    for (int i = 0; i < kDemoSizes; ++i) {
        result.runs[i].width = kSizes[i].width;
        result.runs[i].height = kSizes[i].height;
        result.runs[i].full_screen = kSizes[i].full_screen;
    }
    if (access(game, X_OK) != 0) {
        std::snprintf(result.note, sizeof result.note, "no game at %s", game);
        return result;
    }
    std::vector<uint8_t> bytes(kRecordingHeaderMax + kSessionRecordingBytes);
    size_t size = 0;
    CheckedRecording rec{};
    const RecordingProblem problem = recording_file_read(recording, bytes.data(), bytes.size(), &size, &rec);
    if (problem != RECORDING_OK) {
        recording_problem_line(result.note, sizeof result.note, recording, problem, rec);
        return result;
    }
    char dir[] = "/tmp/vorplex_demo_XXXXXX";
    if (!make_run_dir(dir, sfx_dir)) {
        std::snprintf(result.note, sizeof result.note, "cannot make a run directory");
        return result;
    }
    char file[512];
    std::snprintf(file, sizeof file, "%s/demo.vrec", dir);
    bool ok = true;
    for (int i = 0; i < kDemoSizes && ok; ++i) {
        ok = write_resized(rec, kSizes[i], file);
        if (!ok)
            std::snprintf(result.note, sizeof result.note, "cannot write %.150s", file);
        else
            ok = measure_size(game, dir, file, kSizes[i].screen, play_seconds, &result.runs[i], result.note,
                              sizeof result.note);
        result.runs[i].done = ok;
        unlink(file);
    }
    remove_run_dir(dir);
    result.done = ok;
    return result;
}
