// Start-up and idle measurements of the real game under Xvfb. The first frame is seen from
// outside: the game's window is read back from the X server until it shows anything but black.
#include "game_runs.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFirstDisplay = 180;
constexpr int kLastDisplay = 240;
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr int kProbeRows = 8;               // rows of the window read back per look
constexpr auto kLookEvery = std::chrono::milliseconds(1);
constexpr double kFirstFrameTimeout = 20.0; // seconds
constexpr double kIdleSettle = 2.0;         // seconds on the title before the idle count starts

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void sleep_seconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

}  // namespace

pid_t spawn(const char* const argv[], const char* dir, const char* home, const char* display, const char* out_path)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int null_fd = open("/dev/null", O_RDWR);
    // An output file that cannot be made gets nothing, rather than the bench's own report.
    const int file_fd = out_path ? open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    const int out_fd = file_fd >= 0 ? file_fd : null_fd;
    dup2(null_fd, STDIN_FILENO);
    dup2(out_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    if (dir && chdir(dir) != 0)
        _exit(127);
    if (home)
        setenv("HOME", home, 1);
    if (display)
        setenv("DISPLAY", display, 1);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
}

void end_process(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleep_seconds(0.02);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A display number with no server on it, and its server.
pid_t start_x(char* display, int size, const char* screen)
{
    const char* xvfb = "/usr/bin/Xvfb";
    if (access(xvfb, X_OK) != 0)
        return -1;
    for (int n = kFirstDisplay; n <= kLastDisplay; ++n) {
        char lock[64];
        char socket[64];
        std::snprintf(lock, sizeof lock, "/tmp/.X%d-lock", n);
        std::snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", n);
        if (access(lock, F_OK) == 0 || access(socket, F_OK) == 0)
            continue;
        std::snprintf(display, size, ":%d", n);
        const char* argv[] = {xvfb, display, "-screen", "0", screen, "-nolisten", "tcp", nullptr};
        const pid_t pid = spawn(argv, nullptr, nullptr, nullptr);
        const Clock::time_point start = Clock::now();
        while (seconds_since(start) < 10.0) {
            if (Display* d = XOpenDisplay(display)) {
                XCloseDisplay(d);
                return pid;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                break;   // taken meanwhile: try the next number
            sleep_seconds(0.05);
        }
        end_process(pid);
    }
    return -1;
}

namespace {

// The game's window: the only mapped top-level window of the game's size on this server.
Window game_window(Display* d)
{
    Window root_back, parent;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root_back, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            a.width == kWindowWidth && a.height == kWindowHeight)
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// True once a few rows across the window hold anything but black.
bool window_shows_frame(Display* d, Window w)
{
    for (int r = 0; r < kProbeRows; ++r) {
        const int y = (2 * r + 1) * kWindowHeight / (2 * kProbeRows);
        XImage* row = XGetImage(d, w, 0, y, kWindowWidth, 1, AllPlanes, ZPixmap);
        if (!row)
            return false;
        bool lit = false;
        for (int x = 0; x < kWindowWidth && !lit; ++x)
            lit = XGetPixel(row, x, 0) != 0;
        XDestroyImage(row);
        if (lit)
            return true;
    }
    return false;
}

// Starts the game and waits for its first frame; the milliseconds since exec, or -1.
double start_game(pid_t* pid, const char* game, const char* dir, const char* display, Display* d)
{
    const char* argv[] = {game, nullptr};
    const Clock::time_point start = Clock::now();
    *pid = spawn(argv, dir, dir, display);
    while (seconds_since(start) < kFirstFrameTimeout) {
        if (waitpid(*pid, nullptr, WNOHANG) == *pid) {
            *pid = -1;
            return -1.0;
        }
        const Window w = game_window(d);
        if (w && window_shows_frame(d, w))
            return seconds_since(start) * 1000.0;
        std::this_thread::sleep_for(kLookEvery);
    }
    return -1.0;
}

double median5(double* v, int n)
{
    double sorted[kStartRuns];
    std::memcpy(sorted, v, sizeof(double) * n);
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && sorted[j] < sorted[j - 1]; --j)
            std::swap(sorted[j], sorted[j - 1]);
    return sorted[n / 2];
}

}  // namespace

// User plus system time of a process, in seconds, from /proc.
double cpu_seconds(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f)
        return -1.0;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!read)
        return -1.0;
    // Fields after the command name, which ends at the last ')': state is field 3, utime 14.
    const char* p = std::strrchr(line, ')');
    if (!p)
        return -1.0;
    unsigned long utime = 0, stime = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1.0;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool make_run_dir(char* dir, const char* sfx_dir)
{
    if (!mkdtemp(dir))
        return false;
    char path[512];
    std::snprintf(path, sizeof path, "%s/sfx", dir);
    if (symlink(sfx_dir, path) != 0)
        return false;
    std::snprintf(path, sizeof path, "%s/vorplex.cfg", dir);
    FILE* f = std::fopen(path, "w");
    if (!f)
        return false;
    std::fputs("frameskip = 0\nwindowed = 1\ndraw = 0\nsize = 2\ndepth = 2\n", f);
    std::fclose(f);
    return true;
}

void remove_run_dir(const char* dir)
{
    const char* names[] = {"sfx", "vorplex.cfg", "scores.save", "scores.save.tmp"};
    char path[512];
    for (const char* name : names) {
        std::snprintf(path, sizeof path, "%s/%s", dir, name);
        unlink(path);
    }
    rmdir(dir);
}

GameRuns game_runs_measure(const char* game, const char* sfx_dir, double idle_seconds)
{
    GameRuns result{};
    if (access(game, X_OK) != 0) {
        std::snprintf(result.note, sizeof result.note, "no game at %s", game);
        return result;
    }
    char dir[] = "/tmp/vorplex_bench_XXXXXX";
    if (!make_run_dir(dir, sfx_dir)) {
        std::snprintf(result.note, sizeof result.note, "cannot make a run directory");
        return result;
    }
    char display[16];
    const pid_t xvfb = start_x(display, sizeof display);
    if (xvfb < 0) {
        std::snprintf(result.note, sizeof result.note, "no X server (Xvfb) could be started");
        remove_run_dir(dir);
        return result;
    }
    Display* d = XOpenDisplay(display);
    XSetErrorHandler(ignore_x_errors);   // the window may vanish between two looks

    bool ok = d != nullptr;
    int failed_starts = 0;
    for (int run = 0; run < kStartRuns && ok; ++run) {
        // A start that shows no frame is tried again once: on a busy shared machine the
        // server or the game now and then loses the race with its own timeout.
        for (int attempt = 0; attempt < 2; ++attempt) {
            pid_t pid = -1;
            result.start_ms[run] = start_game(&pid, game, dir, display, d);
            end_process(pid);
            if (result.start_ms[run] >= 0.0)
                break;
            failed_starts += 1;
        }
        ok = result.start_ms[run] >= 0.0;
    }
    result.failed_starts = failed_starts;
    if (ok) {
        result.start_median_ms = median5(result.start_ms, kStartRuns);
        pid_t pid = -1;
        ok = start_game(&pid, game, dir, display, d) >= 0.0;
        if (ok) {
            sleep_seconds(kIdleSettle);
            const double cpu0 = cpu_seconds(pid);
            const Clock::time_point t0 = Clock::now();
            sleep_seconds(idle_seconds);
            const double cpu1 = cpu_seconds(pid);
            result.idle_seconds = seconds_since(t0);
            result.idle_cpu_seconds = cpu1 - cpu0;
            result.idle_percent = 100.0 * result.idle_cpu_seconds / result.idle_seconds;
            ok = cpu0 >= 0.0 && cpu1 >= 0.0;
        }
        end_process(pid);
    }
    if (!ok)
        std::snprintf(result.note, sizeof result.note, "the game did not show a frame on %s", display);
    result.done = ok;
    if (d)
        XCloseDisplay(d);
    end_process(xvfb);
    remove_run_dir(dir);
    return result;
}
