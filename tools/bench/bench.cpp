// The play benchmark: flies the saucer through a busy, fixed scene on the game screen, times
// every logic tick and every frame at the closest and the widest zoom, and counts the heap
// allocations made during play. Usage: vorplex_bench [ticks per zoom]
#include "heap_count.h"

#include "effects/effects.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/difficulty.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "world/entity.h"
#include "world/rng.h"
#include "world/world.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <allegro.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBufferWidth = 640;
constexpr int kBufferHeight = 480;
constexpr int kColourDepth = 32;

// Fixed seeds: the game's own draws, and the bench's choice of where the bursts go.
constexpr uint32_t kGameSeed = 12345;
constexpr uint32_t kSceneSeed = 20240611;

// Before counting starts: the lift-off, the pools filling up, every first-use path warmed.
constexpr int kWarmUpTicks = 300;
constexpr int kDefaultMeasuredTicks = 3000;   // per zoom
constexpr int kMaxMeasuredTicks = 20000;      // the size of the fixed sample arrays

constexpr double kTickBudgetMs = 1000.0 / kTicksPerSecond;
constexpr double kPercentile = 0.99;

// Flight: up is held this long at the start, which leaves the saucer hovering about 80 units
// above its pad once the climb has died away; then it flies left and right between the turn
// points with all three guns firing.
constexpr int kLiftTicks = 20;
constexpr double kTurnWestX = 400.0;
constexpr double kTurnEastX = 4000.0;

// Every enemy awake: hard, with the alert raised level by level past the last wake level
// (the third jet wakes at 6); the cooldown is cleared before each raise, as the debug key does.
constexpr int kTopAlertLevel = 7;

// Bursts: every kBurstEvery ticks one wave around the saucer, within one screen width at zoom
// 1 so that both zooms draw them; air bursts in the upper band, ground bursts on the ground line.
constexpr int kBurstEvery = 20;
constexpr double kBurstReach = 320.0;
constexpr float kAirTop = 120.0f;
constexpr float kAirBottom = 340.0f;
constexpr double kGroundY = 402.0;   // where ground objects stand
constexpr int kShardCount = 6;
constexpr int kSmokeCount = 3;

enum ZoomPhase { PHASE_ZOOM_CLOSE, PHASE_ZOOM_WIDE, PHASE_COUNT };

struct PhaseSetting {
    double zoom_factor;   // zoom_set argument: zoom = 7 * factor, clamped to 1..7
};

constexpr PhaseSetting kPhases[] = {
    {.zoom_factor = 0.0},   // zoom 1, the closest
    {.zoom_factor = 1.0},   // zoom 7, the whole world
};
static_assert(sizeof kPhases / sizeof kPhases[0] == PHASE_COUNT);

// Times of one kind of step in one phase, in milliseconds. Filled by one phase's run.
struct Timing {
    int count;
    double total;
    double worst;
    double samples[kMaxMeasuredTicks];
};

// Live entities of one pool after each tick of a phase.
struct PoolLoad {
    long long sum;
    int max;
};

enum PoolId { POOL_BACK, POOL_MID, POOL_FRONT, POOL_ALL, POOL_COUNT };

struct PhaseResult {
    Timing tick;
    Timing frame;
    PoolLoad load[POOL_COUNT];
    int full_ticks;     // ticks after which some pool had no free record left
    double zoom_seen;   // the zoom at the end of the phase: nothing moved it
};

// Whole run; written once by the measured phases, read by the report.
PhaseResult results[PHASE_COUNT];
double sorted_scratch[kMaxMeasuredTicks];   // percentile work, so nothing is allocated

InputScript script;
uint32_t scene_seed = kSceneSeed;
bool flying_west = true;
int turns = 0;
double saucer_west_most = kWorldWidth;
double saucer_east_most = 0.0;

void no_alt_enter() {}

Loop bench_loop = loop_armed(no_alt_enter);

double ms_between(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void timing_add(Timing& t, double ms)
{
    t.samples[t.count] = ms;
    t.count += 1;
    t.total += ms;
    t.worst = std::max(t.worst, ms);
}

double timing_mean(const Timing& t) { return t.count ? t.total / t.count : 0.0; }

double timing_percentile(const Timing& t, double p)
{
    if (t.count == 0)
        return 0.0;
    std::copy(t.samples, t.samples + t.count, sorted_scratch);
    const int rank = std::min(t.count - 1, static_cast<int>(p * t.count));
    std::nth_element(sorted_scratch, sorted_scratch + rank, sorted_scratch + t.count);
    return sorted_scratch[rank];
}

void load_add(PoolLoad& load, int live)
{
    load.sum += live;
    load.max = std::max(load.max, live);
}

void loads_sample(PhaseResult& r)
{
    const int live[] = {back_pool.count, mid_pool.count, front_pool.count};
    int all = 0;
    bool full = false;
    for (int pool = POOL_BACK; pool < POOL_ALL; ++pool) {
        load_add(r.load[pool], live[pool]);
        all += live[pool];
        full = full || live[pool] == kPoolSize;
    }
    load_add(r.load[POOL_ALL], all);
    if (full)
        r.full_ticks += 1;
}

// The controls of one tick: climb first, then patrol between the turn points, guns blazing.
void pilot_steer(int tick)
{
    script.held[KEY_UP] = tick < kLiftTicks;
    if (tick < kLiftTicks)
        return;
    if (flying_west && saucer.x < kTurnWestX) {
        flying_west = false;
        turns += 1;
    } else if (!flying_west && saucer.x > kTurnEastX) {
        flying_west = true;
        turns += 1;
    }
    script.held[KEY_LEFT] = flying_west;
    script.held[KEY_RIGHT] = !flying_west;
    script.held[KEY_Z] = true;
    script.held[KEY_C] = true;
    script.held[KEY_X] = true;
    saucer_west_most = std::min(saucer_west_most, saucer.x);
    saucer_east_most = std::max(saucer_east_most, saucer.x);
}

double near_saucer_x()
{
    const double x = saucer.x + rng_range(&scene_seed, static_cast<float>(-kBurstReach),
                                          static_cast<float>(kBurstReach));
    return std::clamp(x, 0.0, kWorldWidth);
}

// One wave of the biggest bursts the game makes: air hits with shards, ground hits, smoke.
void scene_burst()
{
    const double air_x = near_saucer_x();
    const double air_y = rng_range(&scene_seed, kAirTop, kAirBottom);
    fx_hit(air_x, air_y, 2.0, LAYER_FRONT);
    fx_shards(air_x, air_y, 3.0, 360.0, 4.0, palette[kSaucerHullColour], kShardCount);

    fx_dirt_burst_big(near_saucer_x(), kGroundY, 1.5, LAYER_FRONT);

    const double blast_x = near_saucer_x();
    fx_blast_big(blast_x, kGroundY, 2.0, LAYER_MID);
    fx_smoke_black(blast_x, kGroundY, 0.5, 2.0, kSmokeCount, LAYER_BACK);
}

// The enemy may hit the saucer as often as it likes; the bench keeps it whole, so that it
// flies, fires and draws the enemy's fire for the whole run.
void saucer_keep_whole()
{
    saucer.damage = 0;
    saucer.death_timer = 0;
    saucer.wreck_timer = 0;
    saucer.immune = 0;
}

// One tick as the main loop runs it when it keeps up: one tick pending, then the tick.
void game_tick_once(int tick)
{
    saucer_keep_whole();
    if (tick % kBurstEvery == 0)
        scene_burst();   // inside the timed tick: in play, bursts come from the tick's hits
    bench_loop.ticks_done = tick_counter;
    tick_counter += 1;
    loop_tick(bench_loop);
}

void run_phase(ZoomPhase phase, int first_tick, int ticks)
{
    PhaseResult& r = results[phase];
    zoom_set(kPhases[phase].zoom_factor);
    for (int i = 0; i < ticks; ++i) {
        const int tick = first_tick + i;
        pilot_steer(tick);
        const Clock::time_point start = Clock::now();
        game_tick_once(tick);
        const Clock::time_point ticked = Clock::now();
        loop_frame_draw(bench_loop);
        const Clock::time_point drawn = Clock::now();
        timing_add(r.tick, ms_between(start, ticked));
        timing_add(r.frame, ms_between(ticked, drawn));
        loads_sample(r);
    }
    r.zoom_seen = zoom;
}

void warm_up()
{
    for (int tick = 0; tick < kWarmUpTicks; ++tick) {
        pilot_steer(tick);
        game_tick_once(tick);
        loop_frame_draw(bench_loop);
    }
}

// Allegro without a display, a memory bitmap as the draw buffer, the pen and colours as at
// start-up, default settings with the auto-zoom off so that each phase keeps its zoom.
void bench_start_up()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(kColourDepth);
    BITMAP* buffer = create_bitmap(kBufferWidth, kBufferHeight);
    clear_to_color(buffer, makecol(0, 0, 0));
    draw_buffer = buffer;
    spare_page = nullptr;
    page_flipping = 0;

    settings_defaults();
    settings[SET_AUTOZOOM].value = 0;
    settings[SET_DIFFICULTY].value = DIFFICULTY_HARD;
    pen_start_up();
    pen_set_filler(pen_allegro_filler);
    palette_build();

    rng_seed = kGameSeed;
    input_use_script(&script);
    bench_loop = loop_armed(no_alt_enter);
    state_switch(&game_screen);
    while (alert_level < kTopAlertLevel) {
        alert_cooldown = 0;
        alert_raise();
    }
}

// The counter must see allocations made inside the library as well as the bench's own,
// or a zero at the end would mean nothing.
bool heap_counter_works()
{
    heap_count_arm();
    destroy_bitmap(create_bitmap(8, 8));
    int* volatile probe = new int(1);
    delete probe;
    heap_count_disarm();
    const HeapCount seen = heap_count_read();
    return seen.news > 0 && seen.c_calls > 1;
}

void machine_cpu_name(char* out, int size)
{
    std::snprintf(out, size, "unknown");
    FILE* f = std::fopen("/proc/cpuinfo", "r");
    if (!f)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "model name", 10) != 0)
            continue;
        const char* colon = std::strchr(line, ':');
        if (colon) {
            std::snprintf(out, size, "%s", colon + 2);
            out[std::strcspn(out, "\n")] = '\0';
        }
        break;
    }
    std::fclose(f);
}

void report_times()
{
    std::printf("\n%-6s %-5s %7s %9s %9s %9s\n", "step", "zoom", "count", "mean ms", "p99 ms",
                "worst ms");
    for (int phase = 0; phase < PHASE_COUNT; ++phase) {
        const PhaseResult& r = results[phase];
        const Timing* rows[] = {&r.tick, &r.frame};
        const char* names[] = {"tick", "frame"};
        for (int row = 0; row < 2; ++row) {
            const Timing& t = *rows[row];
            std::printf("%-6s %-5.0f %7d %9.4f %9.4f %9.4f\n", names[row], r.zoom_seen, t.count,
                        timing_mean(t), timing_percentile(t, kPercentile), t.worst);
        }
    }
}

void report_loads(int ticks)
{
    std::printf("\nlive entities after each tick (mean / max of %d in each pool)\n", kPoolSize);
    std::printf("%-5s %11s %11s %11s %11s %11s\n", "zoom", "back", "mid", "front", "all",
                "full ticks");
    for (int phase = 0; phase < PHASE_COUNT; ++phase) {
        const PhaseResult& r = results[phase];
        std::printf("%-5.0f", r.zoom_seen);
        for (const PoolLoad& load : r.load)
            std::printf(" %6.0f/%4d", static_cast<double>(load.sum) / ticks, load.max);
        std::printf(" %11d\n", r.full_ticks);
    }
}

void report_budget()
{
    std::printf("\nbudget %.1f ms a tick, one frame drawn per tick\n", kTickBudgetMs);
    std::printf("%-5s %15s %13s %11s %15s %13s\n", "zoom", "mean tick+frame", "headroom",
                "x realtime", "worst t+f", "headroom");
    for (int phase = 0; phase < PHASE_COUNT; ++phase) {
        const PhaseResult& r = results[phase];
        const double mean = timing_mean(r.tick) + timing_mean(r.frame);
        const double worst = r.tick.worst + r.frame.worst;
        std::printf("%-5.0f %12.4f ms %10.4f ms %10.1fx %12.4f ms %10.4f ms\n", r.zoom_seen, mean, kTickBudgetMs - mean, mean > 0.0 ? kTickBudgetMs / mean : 0.0, worst,
                    kTickBudgetMs - worst);
    }
}

void report_heap(const HeapCount& warm, const HeapCount& play, long long heap_before,
                 long long heap_after)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\nheap during the warm-up (first uses; not held to the rule)\n");
    std::printf("  operator new calls        %llu\n", static_cast<unsigned long long>(warm.news));
    std::printf("  malloc family calls       %llu (%llu bytes)\n",
                static_cast<unsigned long long>(warm.c_calls),
                static_cast<unsigned long long>(warm.c_bytes));
    std::printf("heap during the measured ticks and frames (the game's rule is none)\n");
    std::printf("  operator new calls        %llu\n", static_cast<unsigned long long>(play.news));
    std::printf("  malloc family calls       %llu (%llu bytes; includes those behind new)\n",
                static_cast<unsigned long long>(play.c_calls),
                static_cast<unsigned long long>(play.c_bytes));
    std::printf("  C heap in use             %lld bytes before, %lld after\n", heap_before,
                heap_after);
    std::printf("  peak resident set         %ld KiB\n", usage.ru_maxrss);
}

int measured_ticks_from(int argc, char** argv)
{
    if (argc < 2)
        return kDefaultMeasuredTicks;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(argv[1], &end, 10);
    if (argc > 2 || errno != 0 || end == argv[1] || *end != '\0' || n < 1 || n > kMaxMeasuredTicks)
        return 0;
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv)
{
    const int ticks = measured_ticks_from(argc, argv);
    if (ticks == 0) {
        std::fprintf(stderr, "usage: %s [ticks per zoom, 1 to %d; default %d]\n", argv[0],
                     kMaxMeasuredTicks, kDefaultMeasuredTicks);
        return 2;
    }

    char model[128];
    machine_cpu_name(model, sizeof model);
    bench_start_up();
    if (!heap_counter_works()) {
        std::fprintf(stderr, "the heap counter sees no allocations; its zero would mean nothing\n");
        return 1;
    }

    heap_count_arm();
    warm_up();
    heap_count_disarm();
    const HeapCount warm = heap_count_read();
    const long long heap_before = static_cast<long long>(mallinfo2().uordblks);
    heap_count_arm();
    run_phase(PHASE_ZOOM_CLOSE, kWarmUpTicks, ticks);
    run_phase(PHASE_ZOOM_WIDE, kWarmUpTicks + ticks, ticks);
    heap_count_disarm();
    const HeapCount play = heap_count_read();
    const long long heap_after = static_cast<long long>(mallinfo2().uordblks);

    std::printf("vorplex_bench: %d warm-up ticks, then %d ticks and frames at each zoom\n",
                kWarmUpTicks, ticks);
    std::printf("machine: %ld cores, %s\n", sysconf(_SC_NPROCESSORS_ONLN), model);
    std::printf("scene: %d x %d x %d memory bitmap, seed %u, hard at alert level %d, a burst wave "
                "every %d ticks; saucer kept whole, flew x %.0f to %.0f, %d turns\n",
                kBufferWidth, kBufferHeight, kColourDepth, kGameSeed, alert_level, kBurstEvery,
                saucer_west_most, saucer_east_most, turns);
    report_times();
    report_loads(ticks);
    report_budget();
    report_heap(warm, play, heap_before, heap_after);

    state_switch(&none_screen);
    input_use_script(nullptr);
    return play.news == 0 && play.c_calls == 0 ? 0 : 3;
}
