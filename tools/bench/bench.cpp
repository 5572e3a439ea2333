// The benchmark: plays the busiest game the scene can make and measures, in one run, the world
// tick, the frame at every video size, depth and zoom beside its bare pixel work, the heap
// allocations made in play, the voices the scene asks of the mixer, and (under a private X
// server) the real game's start-up time and what its title screen costs while idle, and the
// busy scene in a real window: its frame rate, the blit's share and the cost of play at 100 Hz.
// Usage: vorplex_bench [--ticks N] [--frame-every K] [--one-size] [--no-game] [--idle SECONDS]
//                      [--voices N] [--game PATH] [--sfx DIR] [--no-window] [--demo FILE | --no-demo]
//                      | --smoke
#include "frames.h"
#include "demo_runs.h"
#include "game_runs.h"
#include "heap_count.h"
#include "samples.h"
#include "scene.h"
#include "voice_count.h"
#include "window_runs.h"

#include "shell/loop.h"
#include "sound/sound.h"
#include "world/entity.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include <allegro.h>

namespace {

// Warm-up ticks are played and drawn but never sampled. Because the heap counter is armed before
// the loop, any allocation made while the pools first fill is still counted.
constexpr int kWarmUpTicks = 300;   // lift-off and the pools filling; inside the heap count
// This is the largest --ticks and --frame-every that is accepted. It also sizes tick_store, which
// can never overflow because only measured ticks are added.
constexpr int kMaxTicks = 40000;
// The goals are only printed beside their figures. The exit code depends on the heap count alone.
constexpr double kGoalRatio = 1.15;   // frame / bare on the busiest frames, at every size
constexpr double kGoalIdlePercent = 10.0;
constexpr double kGoalPlayPercent = 10.0;   // playing at 1280 x 1024 x 32, of one core

struct Options {
    int ticks = 20000;
    int frame_every = 100;
    bool one_size = false;
    bool run_game = true;
    bool run_window = true;
    double idle_seconds = 10.0;
    // Only the voice model uses this count. --voices accepts 1 to 256.
    int voices = kSoundVoices;   // hardware voices in the model
    // The paths are filled in beside the bench by options_read before the arguments are read, so
    // --game and --sfx replace them.
    char game[PATH_MAX] = "";
    char sfx[PATH_MAX] = "";
    bool run_demo = true;
    char demo[PATH_MAX] = VORPLEX_BUSY_DEMO;
    // No option sets this, so every demo is played for 10 seconds.
    double play_seconds = 10.0;
};

double tick_store[kMaxTicks];
// The tick samples live in a static array, so adding one inside the armed region needs no heap
// storage.
Samples tick_times{.values = tick_store, .capacity = kMaxTicks, .count = 0};

struct PoolPeaks {
    int full_ticks;   // ticks after which some pool had no free record left
    // The peaks are held in back, mid, front order, matching the live array in pools_sample.
    int most[3];
};
PoolPeaks pools{};

void pools_sample()
{
    // This is sampled after each measured tick, so full_ticks counts ticks that ended with at
    // least one pool at kPoolSize.
    const int live[] = {back_pool.count, mid_pool.count, front_pool.count};
    bool full = false;
    for (int i = 0; i < 3; ++i) {
        pools.most[i] = std::max(pools.most[i], live[i]);
        full = full || live[i] == kPoolSize;
    }
    pools.full_ticks += full ? 1 : 0;
}

bool number_arg(const char* text, long low, long high, long* out)
{
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    // The whole text must be a decimal number in [low, high]. Empty text, trailing characters such
    // as "12x", and values strtol reports as out of range (errno set) are rejected. *out is left
    // untouched on failure.
    if (errno != 0 || end == text || *end != '\0' || n < low || n > high)
        return false;
    *out = n;
    return true;
}

// The directory of this program, for the default paths of the game and its sounds.
void beside_bench(const char* relative, char* out, int size)
{
    char self[PATH_MAX];
    // readlink does not write a terminating null, so one byte is kept for it. On failure the
    // relative path is used as it stands, relative to the working directory.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        std::snprintf(out, size, "%s", relative);
        return;
    }
    self[n] = '\0';
    // Cutting at the last slash leaves the executable's directory. For
    // /b/tools/bench/vorplex_bench and "../../vorplex" this gives /b/tools/bench/../../vorplex.
    if (char* slash = std::strrchr(self, '/'))
        *slash = '\0';
    // If the joined path would be truncated, the bare relative path is used instead.
    if (std::snprintf(out, size, "%s/%s", self, relative) >= size)
        std::snprintf(out, size, "%s", relative);
}

bool options_read(int argc, char** argv, Options* o)
{
    beside_bench("../../vorplex", o->game, sizeof o->game);
    beside_bench("../../sfx", o->sfx, sizeof o->sfx);
    // Options are applied left to right, so a flag after --smoke overrides what --smoke set. An
    // unknown word, a flag missing its value, or a bad number makes the whole command line fail.
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool has_value = i + 1 < argc;
        long n = 0;
        if (std::strcmp(a, "--smoke") == 0) {
            o->ticks = 300;
            o->frame_every = 50;
            o->one_size = true;
            o->run_game = false;
            o->run_window = false;
            o->run_demo = false;
        } else if (std::strcmp(a, "--no-window") == 0) {
            o->run_window = false;
        } else if (std::strcmp(a, "--one-size") == 0) {
            o->one_size = true;
        } else if (std::strcmp(a, "--no-game") == 0) {
            o->run_game = false;
            // --no-game also turns off the demo runs, which are given the same game path.
            o->run_demo = false;
        } else if (std::strcmp(a, "--no-demo") == 0) {
            o->run_demo = false;
        } else if (std::strcmp(a, "--demo") == 0 && has_value) {
            std::snprintf(o->demo, sizeof o->demo, "%s", argv[++i]);
        } else if (std::strcmp(a, "--ticks") == 0 && has_value && number_arg(argv[++i], 1, kMaxTicks, &n)) {
            o->ticks = static_cast<int>(n);
        } else if (std::strcmp(a, "--frame-every") == 0 && has_value && number_arg(argv[++i], 1, kMaxTicks, &n)) {
            o->frame_every = static_cast<int>(n);
        } else if (std::strcmp(a, "--idle") == 0 && has_value && number_arg(argv[++i], 1, 600, &n)) {
            o->idle_seconds = static_cast<double>(n);
        } else if (std::strcmp(a, "--voices") == 0 && has_value && number_arg(argv[++i], 1, 256, &n)) {
            o->voices = static_cast<int>(n);
        } else if (std::strcmp(a, "--game") == 0 && has_value) {
            std::snprintf(o->game, sizeof o->game, "%s", argv[++i]);
        } else if (std::strcmp(a, "--sfx") == 0 && has_value) {
            std::snprintf(o->sfx, sizeof o->sfx, "%s", argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

// The counter must see allocations made inside the library as well as the bench's own,
// or a zero at the end would mean nothing.
bool heap_counter_works()
{
    heap_count_arm();
    // A bitmap made and freed inside the library has to show up as malloc-family calls. The
    // volatile pointer keeps the compiler from dropping the new and delete.
    destroy_bitmap(create_bitmap(8, 8));
    int* volatile probe = new int(1);
    delete probe;
    heap_count_disarm();
    const HeapCount seen = heap_count_read();
    // The counter is accepted only if it saw at least one operator new and more than one
    // malloc-family call.
    return seen.news > 0 && seen.c_calls > 1;
}

void machine_cpu_name(char* out, int size)
{
    // "unknown" stays when /proc/cpuinfo cannot be opened or has no "model name" line. Otherwise
    // only the first such line is used.
    std::snprintf(out, size, "unknown");
    FILE* f = std::fopen("/proc/cpuinfo", "r");
    if (!f)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "model name", 10) != 0)
            continue;
        if (const char* colon = std::strchr(line, ':')) {
            std::snprintf(out, size, "%s", colon + 2);
            // The newline fgets keeps is cut from the copied name.
            out[std::strcspn(out, "\n")] = '\0';
        }
        break;
    }
    std::fclose(f);
}

double load_average()
{
    // This is the first field of /proc/loadavg, the one-minute average. It is -1 when the file is
    // missing or does not start with a number.
    double load = -1.0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = -1.0;
        std::fclose(f);
    }
    return load;
}

// A bare time of zero or less gives a ratio of 0 instead of dividing by it.
double ratio(double frame, double bare) { return bare > 0.0 ? frame / bare : 0.0; }

// The row of the goal size at 32 bits whose busiest frame had the most vertices.
const FrameRow* goal_row()
{
    // Among the 1280-wide, 32-bit rows, the one whose busiest frames had the most vertices wins.
    // The result is null when no row has that size.
    const FrameRow* best = nullptr;
    for (int i = 0; i < frames_row_count(); ++i) {
        const FrameRow& r = frames_row(i);
        if (r.width == 1280 && r.bits == 32 && (!best || r.busiest_vertices > best->busiest_vertices))
            best = &r;
    }
    return best;
}

// The row whose busiest frames cost the most beside their bare replay.
const FrameRow* worst_row()
{
    // The first row wins a tie, and an empty table gives null.
    const FrameRow* worst = nullptr;
    for (int i = 0; i < frames_row_count(); ++i) {
        const FrameRow& r = frames_row(i);
        if (!worst || ratio(r.busiest_frame, r.busiest_bare) > ratio(worst->busiest_frame, worst->busiest_bare))
            worst = &r;
    }
    return worst;
}

void report_frames()
{
    std::printf("\nframes, each drawn into a memory bitmap and blitted once; bare = the same polygons "
                "that reach the bitmap replayed with polygon() alone, plus the blit\n");
    std::printf("%-16s %4s %6s %6s %7s %7s %5s %9s %9s %9s %9s %9s %6s %8s\n", "size", "zoom", "polys", "max",
                "verts", "max", "off", "frame p50", "frame p99", "bare p50", "bare p99", "build p50", "ratio",
                "busiest");
    for (int i = 0; i < frames_row_count(); ++i) {
        const FrameRow& r = frames_row(i);
        char size[32];
        // A star marks rows whose screen size differs from the buffer drawn into.
        if (r.screen_width != r.width || r.screen_height != r.height)
            std::snprintf(size, sizeof size, "%dx%dx%d*", r.screen_width, r.screen_height, r.bits);
        else
            std::snprintf(size, sizeof size, "%dx%dx%d", r.width, r.height, r.bits);
        // A row with no samples is divided by 1, so its means print as 0 rather than as a division
        // by zero.
        const double n = r.samples ? r.samples : 1;
        const double frame = samples_at(r.frame, 0.5);
        const double bare = samples_at(r.bare, 0.5);
        std::printf("%-16s %4d %6.0f %6d %7.0f %7d %5d %9.0f %9.0f %9.0f %9.0f %9.0f %6.3f %8.3f\n", size,
                    r.zoom, r.polys_sum / n, r.polys_max, r.vertices_sum / n, r.vertices_max, r.culled_max, frame,
                    samples_at(r.frame, 0.99), bare, samples_at(r.bare, 0.99), samples_at(r.build, 0.5),
                    ratio(frame, bare), ratio(r.busiest_frame, r.busiest_bare));
    }
    std::printf("(times in microseconds of the bench's own processor time; polys and verts: mean and most per frame; off: most polygons "
                "wholly off the bitmap; build: the same frame drawn with a filler that fills nothing, the "
                "game's and the pen's own work; ratio: frame p50 / bare p50; busiest: the same over the tenth "
                "of the frames with the most vertices)\n");
    std::printf("(* a wide screen: the 4:3 picture drawn at the screen's height into a buffer of its own size, "
                "%dx%d and %dx%d, and blitted into the middle of the screen)\n",
                1080 * 4 / 3, 1080, 1440 * 4 / 3, 1440);
}

void report_voices(const VoiceCounts& v, bool loaded)
{
    std::printf("\nvoices: %d hardware voices in the model (the game reserves %d; the Linux ALSA driver "
                "gives 8 unless asked, at most 64)%s\n",
                v.hardware_voices, kSoundVoices, loaded ? "" : " -- no sounds loaded, nothing counted");
    std::printf("  sounds started           %lld (%lld loops), %lld found no voice\n",
                static_cast<long long>(v.plays), static_cast<long long>(v.loop_plays),
                static_cast<long long>(v.refused));
    std::printf("  one-shot took a loop's   %lld\n", static_cast<long long>(v.one_shot_took_loop));
    std::printf("  one-shot took a one-shot %lld\n", static_cast<long long>(v.one_shot_took_one_shot));
    std::printf("  loop took a loop's       %lld\n", static_cast<long long>(v.loop_took_loop));
    std::printf("  loop took a one-shot's   %lld\n", static_cast<long long>(v.loop_took_one_shot));
    std::printf("  most sounding at once    %d (%d loops); wanted with voices to spare %d\n", v.peak_sounding,
                v.peak_loops, v.peak_wanted);
}

void report_window(const WindowRuns& w, const Options& o)
{
    // There are three outcomes: switched off by the option, tried but failed with a note, or
    // measured.
    if (!o.run_window) {
        std::printf("\nreal window: not run (--no-window)\n");
        return;
    }
    if (!w.done) {
        std::printf("\nreal window: not measured: %s\n", w.note);
        return;
    }
    std::printf("\nthe busy scene in a real window under Xvfb at 32 bits, through the game's own video code; "
                "frames per second of wall time, draw and blit in processor time per frame; play: the processor time of all "
                "the process's threads\n");
    for (const WindowRun& r : w.runs) {
        if (!r.done) {
            std::printf("  a window could not be opened or measured\n");
            continue;
        }
        const double frame = r.draw_us + r.blit_us;
        char picture[32] = "";
        if (r.picture_width != r.width || r.picture_height != r.height)
            std::snprintf(picture, sizeof picture, " (picture %dx%d)", r.picture_width, r.picture_height);
        std::printf("  %4dx%-4d%s as fast as frames come %6.1f fps: draw %5.0f us, blit to the window %5.0f us "
                    "(%4.1f %% of draw + blit); at 100 Hz, every tick drawn: %5.1f %% of a core\n",
                    r.width, r.height, picture, r.fps, r.draw_us, r.blit_us, frame > 0.0 ? 100.0 * r.blit_us / frame : 0.0,
                    r.play_percent);
    }
}

void report_game(const GameRuns& g, const Options& o)
{
    if (!o.run_game) {
        std::printf("\nreal game: not run (--no-game)\n");
        return;
    }
    if (!g.done) {
        std::printf("\nreal game: not measured: %s\n", g.note);
        return;
    }
    std::printf("\nreal game under Xvfb, 640x480x32 window, frame skip 0\n");
    std::printf("  start-up to the first frame  median %.0f ms of", g.start_median_ms);
    // Every start-up time is listed after the median, in the order stored.
    for (double ms : g.start_ms)
        std::printf(" %.0f", ms);
    if (g.failed_starts)
        std::printf(" (%d starts showed no frame and were tried again)", g.failed_starts);
    std::printf("\n  idle on the title            %.2f CPU s in %.1f s = %.1f %% of a core (goal at most %.0f %%)\n",
                g.idle_cpu_seconds, g.idle_seconds, g.idle_percent, kGoalIdlePercent);
}

void report_demo(const DemoRuns& d, const Options& o)
{
    if (!o.run_demo) {
        std::printf("\nreal game's demo modes: not run (--no-demo)\n");
        return;
    }
    std::printf("\nthe real game playing %s under Xvfb at 32 bits, in a window or full screen (--timedemo: as fast as it "
                "draws the recorded frames; --play: in real time, the processor time of the whole process)\n",
                o.demo);
    for (const DemoRun& r : d.runs) {
        // Runs that were not done are skipped without a line. The note comes after whatever runs
        // were measured.
        if (!r.done)
            continue;
        const double frame = r.draw_ms + r.blit_ms;
        std::printf("  %4dx%-4d %-11s --timedemo %6.1f fps over %d frames: draw %.3f ms, blit to the window %.3f ms "
                    "(%4.1f %% of draw + blit); --play: %4.1f %% of a core over %.1f s (goal at 1280x1024 at most "
                    "%.0f %%)\n",
                    r.width, r.height, r.full_screen ? "full screen" : "window", r.fps, r.frames, r.draw_ms, r.blit_ms,
                    frame > 0.0 ? 100.0 * r.blit_ms / frame : 0.0, r.play_percent, r.play_seconds, kGoalPlayPercent);
    }
    if (!d.done)
        std::printf("  not measured: %s\n", d.note);
}

// A figure of one demo size for the BENCH line; -1 when not measured.
double demo_figure(const DemoRuns& d, int i, double DemoRun::*field)
{
    // The member pointer picks which figure to read, so one helper serves fps, play_percent and
    // the draw and blit times.
    return d.runs[i].done ? d.runs[i].*field : -1.0;
}

double demo_blit_share(const DemoRuns& d, int i)
{
    // For a run that was not done, this sum is of two -1s, so the done test that follows decides
    // the result before frame is used.
    const double frame = demo_figure(d, i, &DemoRun::draw_ms) + demo_figure(d, i, &DemoRun::blit_ms);
    return d.runs[i].done && frame > 0.0 ? d.runs[i].blit_ms / frame : -1.0;
}

// A figure of one window size for the BENCH line; -1 when not measured.
double window_figure(const WindowRuns& w, int i, double WindowRun::*field)
{
    // Unlike demo_figure, this also needs the whole window measurement to have finished.
    return w.done && w.runs[i].done ? w.runs[i].*field : -1.0;
}

double blit_share(const WindowRuns& w, int i)
{
    const double blit = window_figure(w, i, &WindowRun::blit_us);
    const double draw = window_figure(w, i, &WindowRun::draw_us);
    // -1 when the blit time is missing, or when draw plus blit is not positive.
    return blit >= 0.0 && blit + draw > 0.0 ? blit / (blit + draw) : -1.0;
}

}  // namespace

int main(int argc, char** argv)
{
    // This exact form, with three numbers, is checked before any option parsing.
    // window_runs_measure is given this program's own path further down.
    if (argc == 5 && std::strcmp(argv[1], "--window-child") == 0)
        return window_child_run(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    Options o;
    // --help counts only when it is the sole argument. It prints to stdout and exits 0, while bad
    // usage prints to stderr and exits 2.
    const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    if (help || !options_read(argc, argv, &o)) {
        std::fprintf(help ? stdout : stderr,
                     "usage: %s [--ticks N] [--frame-every K] [--one-size] [--no-game] [--idle SECONDS] "
                     "[--voices N] [--game PATH] [--sfx DIR] [--no-window] [--demo FILE | --no-demo] | --smoke\n",
                     argv[0]);
        return help ? 0 : 2;
    }
    char model[128];
    machine_cpu_name(model, sizeof model);
    // The load is read before any work starts, so it reflects the machine rather than the bench.
    const double load_before = load_average();

    // SYSTEM_NONE starts the library without a platform driver, which is enough for memory
    // bitmaps. Later bitmaps are made at 32 bits.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    // Frames are sampled at measured ticks 0, K, 2K, and so on, which is at most ticks / K + 1
    // samples. For example, 20000 ticks with K = 100 give 200 samples against a capacity of 201.
    const int samples_per_row = o.ticks / o.frame_every + 1;
    frames_create(o.one_size, samples_per_row);
    frames_use_main();
    scene_prepare();
    sound_set_directory(o.sfx);
    const bool sounds = sound_load() != 0;
    voice_count_install(o.voices);
    // The counter is proven to work before it is armed for the real count.
    if (!heap_counter_works()) {
        std::fprintf(stderr, "the heap counter sees no allocations; its zero would mean nothing\n");
        return 1;
    }

    // From entering the game to the end of the run nothing may be allocated.
    heap_count_arm();
    scene_enter_game();
    const int total = kWarmUpTicks + o.ticks;
    for (int tick = 0; tick < total; ++tick) {
        voice_count_tick();
        // Only the world tick is timed, in the thread's processor time. The frame drawn after it
        // is outside this figure.
        const double start = thread_us();
        scene_tick(tick);
        const double us = thread_us() - start;
        // A frame is drawn on warm-up ticks too, so the drawing paths are already in use when
        // sampling begins.
        loop_frame_draw(scene_loop());   // one frame per tick, as at frame skip 0
        if (tick < kWarmUpTicks)
            continue;
        samples_add(tick_times, us);
        pools_sample();
        // The offset by kWarmUpTicks makes the first measured tick a frame sample.
        if ((tick - kWarmUpTicks) % o.frame_every == 0)
            frames_sample();
    }
    // The counter is disarmed before frames_finish, the voice read and the reports, so their
    // allocations are not counted.
    heap_count_disarm();
    const HeapCount heap = heap_count_read();
    frames_finish();
    const VoiceCounts voices = voice_count_read();
    voice_count_uninstall();
    scene_leave();
    const SceneFacts facts = scene_facts();

    // The real-game, window and demo runs all come after the count, and each is skipped when its
    // option turned it off.
    GameRuns game{};
    if (o.run_game)
        game = game_runs_measure(o.game, o.sfx, o.idle_seconds);
    WindowRuns window{};
    char self[PATH_MAX] = "";
    const ssize_t self_length = readlink("/proc/self/exe", self, sizeof self - 1);
    // A failed readlink leaves an empty path.
    self[self_length > 0 ? self_length : 0] = '\0';
    if (o.run_window)
        window = window_runs_measure(self);
    DemoRuns demo{};
    if (o.run_demo)
        demo = demo_runs_measure(o.game, o.sfx, o.demo, o.play_seconds);

    std::printf("vorplex_bench: %d warm-up ticks, %d measured ticks, frames sampled every %d ticks\n",
                kWarmUpTicks, o.ticks, o.frame_every);
    std::printf("machine: %ld cores, %s, load average %.2f at the start\n", sysconf(_SC_NPROCESSORS_ONLN), model,
                load_before);
    std::printf("scene: seed %u, hard at alert level %d, every enemy awake, a burst wave every %d ticks; "
                "saucer kept whole, flew x %.0f to %.0f with every gun firing, %d turns\n",
                facts.game_seed, facts.alert_level, facts.burst_every, facts.west_most, facts.east_most,
                facts.turns);
    std::printf("pools: most live back %d, mid %d, front %d of %d; %d ticks ended with a pool full\n",
                pools.most[0], pools.most[1], pools.most[2], kPoolSize, pools.full_ticks);
    const double tick_p50 = samples_at(tick_times, 0.5);
    const double tick_p99 = samples_at(tick_times, 0.99);
    const double tick_worst = samples_worst(tick_times);
    // The cost of one clock read is printed because every tick sample contains one.
    const double clock_us = clock_cost_us();
    std::printf("\nworld tick (budget 10000 us; processor time): median %.1f us, p99 %.1f us, worst %.1f us over %d ticks "
                "(each includes reading the clock, %.1f us)\n",
                tick_p50, tick_p99, tick_worst, tick_times.count, clock_us);
    report_frames();
    const FrameRow* goal = goal_row();
    // A missing goal row gives 0 here and prints no line.
    const double goal_ratio = goal ? ratio(goal->busiest_frame, goal->busiest_bare) : 0.0;
    if (goal)
        std::printf("frame / bare on the busiest 1280x1024x32 frames (zoom %d, %d vertices or more) = %.3f\n",
                    goal->zoom, goal->busiest_vertices, goal_ratio);
    const FrameRow* worst = worst_row();
    const double worst_ratio = worst ? ratio(worst->busiest_frame, worst->busiest_bare) : 0.0;
    if (worst)
        std::printf("goal: the worst busiest ratio, %dx%dx%d at zoom %d, = %.3f (at most %.2f at every size, "
                    "depth and zoom)\n",
                    worst->width, worst->height, worst->bits, worst->zoom, worst_ratio, kGoalRatio);
    if (frames_capture_overflows())
        std::printf("warning: %d fills did not fit the capture tables\n", frames_capture_overflows());
    report_voices(voices, sounds);
    std::printf("\nheap from entering the game to the end of the run (the rule is none): %llu operator new, "
                "%llu malloc family calls (%llu bytes)\n",
                static_cast<unsigned long long>(heap.news), static_cast<unsigned long long>(heap.c_calls),
                static_cast<unsigned long long>(heap.c_bytes));
    report_game(game, o);
    report_window(window, o);
    report_demo(demo, o);

    // One line for scripts.
    std::printf("\nBENCH tick_p50_us=%.1f tick_p99_us=%.1f tick_worst_us=%.1f goal_ratio=%.3f worst_ratio=%.3f allocations=%llu "
                "one_shot_took_loop=%lld voices_wanted=%d idle_percent=%.1f startup_ms=%.0f window_fps_640=%.1f window_fps_1280=%.1f blit_share_640=%.3f "
                "blit_share_1280=%.3f play_percent_640=%.1f play_percent_1280=%.1f demo_fps_640=%.1f demo_fps_1280=%.1f "
                "demo_blit_share_640=%.3f demo_blit_share_1280=%.3f demo_play_percent_640=%.1f demo_play_percent_1280=%.1f "
                "window_fps_1920=%.1f window_fps_2560=%.1f play_percent_1920=%.1f play_percent_2560=%.1f demo_fps_1920=%.1f "
                "demo_fps_2560=%.1f demo_play_percent_1920=%.1f demo_play_percent_2560=%.1f clock_us=%.1f\n",
                tick_p50, tick_p99, tick_worst, goal_ratio, worst_ratio,
                static_cast<unsigned long long>(heap.c_calls + heap.news),
                static_cast<long long>(voices.one_shot_took_loop), voices.peak_wanted,
                game.done ? game.idle_percent : -1.0, game.done ? game.start_median_ms : -1.0,
                window_figure(window, 0, &WindowRun::fps), window_figure(window, 1, &WindowRun::fps),
                blit_share(window, 0), blit_share(window, 1), window_figure(window, 0, &WindowRun::play_percent),
                window_figure(window, 1, &WindowRun::play_percent), demo_figure(demo, 0, &DemoRun::fps),
                demo_figure(demo, 1, &DemoRun::fps), demo_blit_share(demo, 0), demo_blit_share(demo, 1),
                demo_figure(demo, 0, &DemoRun::play_percent), demo_figure(demo, 1, &DemoRun::play_percent),
                window_figure(window, 2, &WindowRun::fps), window_figure(window, 3, &WindowRun::fps),
                window_figure(window, 2, &WindowRun::play_percent), window_figure(window, 3, &WindowRun::play_percent),
                demo_figure(demo, 2, &DemoRun::fps), demo_figure(demo, 3, &DemoRun::fps),
                demo_figure(demo, 2, &DemoRun::play_percent), demo_figure(demo, 3, &DemoRun::play_percent), clock_us);
    // The exit code is 0 only when nothing was allocated from entering the game onward, and 3
    // otherwise. The ratio, idle and play goals never change it.
    return heap.news == 0 && heap.c_calls == 0 ? 0 : 3;
}
