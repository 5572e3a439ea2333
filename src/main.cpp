// Entry point: brings the library and the game up in a fixed order, runs the loop, shuts down.
#include "frontend/scores.h"
#include "frontend/title.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "record/demo.h"
#include "record/last_game.h"
#include "record/player_files.h"
#include "record/recording.h"
#include "shell/command_line.h"
#include "shell/display_check.h"
#include "shell/install_paths.h"
#include "shell/loop.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/signals.h"
#include "shell/version.h"
#include "shell/video.h"
#include "shell/window_name.h"
#include "sound/sound.h"
#include "world/rng.h"

#include "window_icon.h"   // drawn by the build from the game's saucer

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>

#include <unistd.h>

#include <allegro.h>

namespace {

// The library's timer counts TIMERS_PER_SECOND units a second: 11931 units make 100 Hz.
constexpr long kTickPeriod = TIMERS_PER_SECOND / kTicksPerSecond;
constexpr long kSecondPeriod = TIMERS_PER_SECOND;

// Timer thread, 100 Hz: the clock the loop runs its ticks by.
void tick_callback() { tick_counter.fetch_add(1, std::memory_order_relaxed); }
END_OF_FUNCTION(tick_callback)

// Timer thread, 100 Hz, while a recording plays back: the clock the demo paces itself by.
void wall_clock_callback() { wall_clock.fetch_add(1, std::memory_order_relaxed); }
END_OF_FUNCTION(wall_clock_callback)

// Timer thread, 1 Hz: latches the frame count for the overlay.
void second_callback()
{
    fps_shown.store(frames_drawn.load(std::memory_order_relaxed), std::memory_order_relaxed);
    frames_drawn.store(0, std::memory_order_relaxed);
}
END_OF_FUNCTION(second_callback)

// Window thread: the close button ends the loop, and the normal shutdown saves everything.
void close_callback() { close_requested.store(kTrue, std::memory_order_relaxed); }
END_OF_FUNCTION(close_callback)

bool is_demo(RunMode mode) { return mode == RUN_PLAY || mode == RUN_TIMEDEMO; }

// False when the 100 Hz tick cannot be armed: without it the loop would never run a tick or draw
// a frame, and the player would face a blank window.
bool start_library(RunMode mode)
{
    window_name_before_start(vorplex_icon_xpm);   // the library names its window as it starts
    // These failures are ignored: a machine without a sound card or joystick still starts.
    allegro_init();
    install_keyboard();
    install_joystick(JOY_TYPE_AUTODETECT);
    // Asked before the driver is installed: enough voices that explosions in a busy fight
    // never take the engines' looping voices (MIDI keeps its default).
    sound_reserve_voices();
    // A timed demo measures the drawing alone: no sound.
    install_sound(mode == RUN_TIMEDEMO ? DIGI_NONE : DIGI_AUTODETECT, MIDI_NONE, nullptr);
    install_timer();

    LOCK_VARIABLE(tick_counter);
    LOCK_VARIABLE(wall_clock);
    LOCK_VARIABLE(fps_shown);
    LOCK_VARIABLE(frames_drawn);
    LOCK_VARIABLE(close_requested);
    LOCK_FUNCTION(tick_callback);
    LOCK_FUNCTION(wall_clock_callback);
    LOCK_FUNCTION(second_callback);
    LOCK_FUNCTION(close_callback);
    const bool ticking =
        install_int_ex(is_demo(mode) ? wall_clock_callback : tick_callback, kTickPeriod) == 0;
    install_int_ex(second_callback, kSecondPeriod);   // only the frame counter needs it
    return ticking;
}

// A relative FILE is meant from where the player started the game, which an installed copy
// leaves for its data directory: made absolute first.
const char* absolute_path(const char* path)
{
    static char full[2 * PATH_MAX + 2];
    char cwd[PATH_MAX];
    if (path[0] == '/' || !getcwd(cwd, sizeof cwd))
        return path;
    std::snprintf(full, sizeof full, "%s/%.*s", cwd, PATH_MAX, path);
    return full;
}

// A file --record cannot make is named before any window opens.
bool record_file_writable(const char* path)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "vorplex: cannot record into %s: %s\n", path, std::strerror(errno));
        return false;
    }
    std::fclose(f);
    return true;
}

// A start that cannot go on: its message, and its status kept should a signal end the program
// while the message is on show.
int start_failed(const char* message)
{
    signals_exit_status(-1);
    allegro_message("%s", message);
    return -1;
}

// --help, --version and usage errors: answered without a window.
int answer_without_window(const CommandLine& cl)
{
    if (cl.mode == RUN_HELP) {
        std::fputs(kUsageText, stdout);
        return kExitNormal;
    }
    if (cl.mode == RUN_VERSION) {
        std::printf("vorplex %s\n", kGameVersion);
        return kExitNormal;
    }
    std::fputs("vorplex: ", stderr);
    std::fprintf(stderr, cl.problem, cl.word);
    std::fputs("\n", stderr);
    std::fputs(kUsageText, stderr);
    return kExitUsage;
}

void shutdown()
{
    recording_stop();
    player_files_save();   // first: nothing after it may hold it up
    video_release_pages();
    sound_unload();
}

}  // namespace

int main(int argc, char** argv)
{
    signals_block();   // before any thread starts, so that every thread inherits it
    CommandLine cl = command_line_parse(argc, argv);
    if (cl.mode == RUN_HELP || cl.mode == RUN_VERSION || cl.mode == RUN_BAD_USAGE)
        return answer_without_window(cl);
    if (cl.file)
        cl.file = absolute_path(cl.file);
    // A demo has no files of the player's to save.
    void (*save)() = is_demo(cl.mode) ? nullptr : player_files_save;
    // Before any file is read, so that a signal ends every phase: during the load it ends the
    // program with nothing written (the player's files are not loaded yet, so not saved).
    signals_watch(save);
    // A bad recording is named before any window opens, and nothing is written.
    if (is_demo(cl.mode) && !demo_load(cl.file))
        return kExitUsage;
    if (quit_requested.load())
        return kExitNormal;   // a signal came while the recording was read
    if (cl.mode == RUN_RECORD && !record_file_writable(cl.file))
        return kExitUsage;

    // Without an X display the library cannot even start its timer: say so and stop, with
    // nothing saved, as any other failed start.
    if (!display_available()) {
        std::fputs("Vorplex needs an X display: DISPLAY is not set or cannot be opened.\n", stderr);
        return -1;
    }
    install_paths_setup();   // an installed copy keeps its files in the user's data directory
    const bool ticking = start_library(cl.mode);
    signals_watch_display(save);
    display_release();
    if (!ticking)
        return start_failed("Unable to start the timer");
    if (is_demo(cl.mode))
        demo_use_recorded_settings();
    else
        player_files_load();

    if (!sound_load()) {
        sound_unload();
        return start_failed("Problem loading the sound files, check your installation");
    }
    if (!video_set_mode())
        return start_failed("Unable to set a video mode");
    display_switch_setup();
    window_name_put(vorplex_icon_argb, static_cast<int>(std::size(vorplex_icon_argb)));
    set_close_button_callback(close_callback);
    calibrate_joystick(0);
    three_finger_flag = 0;   // no Ctrl+Alt+End emergency exit

    rng_seed = static_cast<uint32_t>(std::time(nullptr));
    tick_counter = 0;
    game_clock = 0;
    pen_start_up();   // reset, output scale fitted to draw_buffer, heading 0 pointing up

    // Full screen keeps the screen's own mode: there is no new mode for a monitor to settle on.
    banner_set(kCreditsText, kCreditsSize);
    int status = kExitNormal;
    if (is_demo(cl.mode)) {
        demo_enter_first_screen();
        status = demo_run(cl.mode == RUN_TIMEDEMO);
    } else {
        player_files_in_play();
        last_game_keep(kLastGameFile);   // in the directory where the game keeps its files
        if (cl.mode == RUN_RECORD) {
            recording_start(cl.file);   // known to be writable: tried before the window opened
        } else {
            recording_start_from_environment();   // only when the player asks for a recording
        }
        state_switch(&title_screen);
        Loop loop = loop_armed(loop_toggle_window);
        loop_run(loop);
    }

    // The current screen is not left: the program ends from wherever it is.
    shutdown();
    return status;
}
END_OF_MAIN()
