// The demo player: the recorded ticks fed to the input layer, the recorded frames drawn and
// presented between them, paced by the wall clock or as fast as the machine goes.
#include "record/demo.h"

#include "frontend/scores.h"
#include "frontend/title.h"
#include "record/digest.h"
#include "record/game_carry.h"
#include "record/recording_read.h"
#include "shell/command_line.h"
#include "shell/loop.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "world/rng.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include <allegro.h>

namespace {

constexpr int kFastForward = 4;          // Right held: four recorded ticks to one of the clock
constexpr uint32_t kMostTicksAPass = 40;  // a slow machine falls behind instead of stalling
constexpr int kPausedRestMs = 10;
constexpr int kIdleRestMs = 1;

// The file read whole before the window opens; the ticks are read from it as they play.
uint8_t file_bytes[kRecordingHeaderMax + kSessionRecordingBytes];
CheckedRecording recording = {};
TickReader reader = {};

// A recorded Alt+Enter changed the recording player's window; this one stays as it is.
void keep_window() {}

using Clock = std::chrono::steady_clock;

// Figures of a timed run.
struct Timing {
    Clock::time_point start;
    long frames;
    double slowest_ms;
    double draw_ms, blit_ms;   // summed over the frames: the draw into the buffer, the blit to the window
};

struct Demo {
    Loop loop;
    uint32_t played;   // ticks played
    Timing timing;
    FILE* digests;     // VORPLEX_DIGESTS, or nullptr
};

Demo demo = {};

void write_digest_line(const char* label)
{
    if (!demo.digests)
        return;
    char line[128];
    digest_line(line, sizeof line, label, static_cast<long>(demo.played));
    std::fprintf(demo.digests, "%s\n", line);
}

void play_frame()
{
    const Clock::time_point t0 = Clock::now();
    loop_frame_draw(demo.loop);
    frame_digests_note(draw_buffer);   // only while the digests are written; before a flip
    const Clock::time_point t1 = Clock::now();
    loop_present();
    const Clock::time_point t2 = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(t2 - t0).count();
    demo.timing.draw_ms += std::chrono::duration<double, std::milli>(t1 - t0).count();
    demo.timing.blit_ms += std::chrono::duration<double, std::milli>(t2 - t1).count();
    demo.timing.frames += 1;
    if (ms > demo.timing.slowest_ms)
        demo.timing.slowest_ms = ms;
}

// One recorded tick, its frame first when one was drawn before it. The clock reads the tick's
// number, as it did while the game was recorded on a machine that kept up. False at the end.
bool play_next_tick()
{
    TickInput tick;
    if (!tick_reader_next(&reader, &tick))
        return false;
    tick_clock_catch_up(tick);   // ticks the live game dropped after a stall
    if (tick.frame_before && draw_buffer)
        play_frame();
    demo.loop.ticks_done = tick_counter.load(std::memory_order_relaxed);
    tick_counter.fetch_add(1, std::memory_order_relaxed);
    tick_feed_next(tick);
    loop_tick(demo.loop);
    demo.played += 1;
    write_digest_line("tick");
    return true;
}

bool ended() { return quit_requested.load() || close_requested.load(); }

// The viewer's keys; the game reads only the recording. False when the viewer ends the demo.
bool viewer_keys(bool* paused)
{
    while (keypressed()) {
        const int code = readkey() >> 8;
        if (code == KEY_ESC)
            return false;
        if (code == KEY_SPACE)
            *paused = !*paused;
    }
    return true;
}

int play_real_time()
{
    bool paused = false;
    uint32_t last = wall_clock.load(std::memory_order_relaxed);
    while (!ended() && viewer_keys(&paused)) {
        const uint32_t now = wall_clock.load(std::memory_order_relaxed);
        uint32_t due = now - last;
        last = now;
        if (paused || switched_out.load(std::memory_order_relaxed)) {
            rest(kPausedRestMs);
            continue;
        }
        if (key[KEY_RIGHT])
            due *= kFastForward;
        if (due > kMostTicksAPass)
            due = kMostTicksAPass;
        if (due == 0) {
            rest(kIdleRestMs);
            continue;
        }
        for (uint32_t i = 0; i < due; ++i)
            if (!play_next_tick())
                return kExitNormal;
    }
    return kExitNormal;
}

int play_timed()
{
    demo.timing.start = Clock::now();
    while (!ended() && play_next_tick()) {
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - demo.timing.start).count();
    const double fps = seconds > 0.0 ? demo.timing.frames / seconds : 0.0;
    const double frames = demo.timing.frames > 0 ? static_cast<double>(demo.timing.frames) : 1.0;
    std::printf("timedemo: %" PRIu32 " ticks, %ld frames, %.2f seconds, %.1f frames per second, slowest frame "
                "%.2f ms, a frame's draw %.3f ms and blit to the window %.3f ms\n",
                demo.played, demo.timing.frames, seconds, fps, demo.timing.slowest_ms, demo.timing.draw_ms / frames,
                demo.timing.blit_ms / frames);
    std::fflush(stdout);
    return kExitNormal;
}

}  // namespace

bool demo_load(const char* path)
{
    size_t size = 0;
    const RecordingProblem problem = recording_file_read(path, file_bytes, sizeof file_bytes, &size, &recording);
    if (problem == RECORDING_OK)
        return true;
    char line[1024];
    recording_problem_line(line, sizeof line, path, problem, recording);
    std::fprintf(stderr, "%s\n", line);
    return false;
}

// Held to the game's own rules when the file was read (recording_decode): a value no setting
// takes never gets here.
void demo_use_recorded_settings()
{
    for (int i = 0; i < SET_COUNT; ++i)
        settings[i].value = recording.header.settings[i];
    if (!scores_decode(recording.header.scores))
        scores_defaults();
}

void demo_enter_first_screen()
{
    rng_seed = recording.header.seed;
    if (recording.header.flags & RECORDING_FROM_GAME)
        game_carry_start_game(recording.header.carry);
    else
        state_switch(&title_screen);
}

// The headless replayer packs colours in the library's own layout (red in the low byte), and
// the world keeps packed colours (a spark's, a shard's): for digests that compare with it,
// the colours are packed so here too. Only red and blue trade places on screen.
void pack_colours_as_replayer()
{
    _rgb_r_shift_24 = _rgb_r_shift_32 = 0;
    _rgb_g_shift_24 = _rgb_g_shift_32 = 8;
    _rgb_b_shift_24 = _rgb_b_shift_32 = 16;
    palette_build();
}

int demo_run(bool timed)
{
    demo = Demo{.loop = loop_armed(keep_window), .played = 0, .timing = Timing{}, .digests = nullptr};
    const char* digests = std::getenv(kDigestsVariable);
    if (digests && *digests) {
        demo.digests = std::fopen(digests, "w");
        pack_colours_as_replayer();
        poly_digest_install(true);
        frame_digests_start();
    }
    tick_reader_start(&reader, recording.body, recording.body_bytes);
    const int status = timed ? play_timed() : play_real_time();
    input_set_feed(nullptr);
    if (demo.digests) {
        write_digest_line("end");
        std::fclose(demo.digests);
        frame_digests_stop();
    }
    return status;
}
