// Entry point: brings the library and the game up in a fixed order, runs the loop, shuts down.
#include "frontend/title.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "shell/config_file.h"
#include "shell/display_check.h"
#include "shell/install_paths.h"
#include "shell/loop.h"
#include "shell/recording.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "sound/sound.h"
#include "world/rng.h"

#include <cstdio>
#include <ctime>

#include <allegro.h>

namespace {

// The library's timer counts TIMERS_PER_SECOND units a second: 11931 units make 100 Hz.
constexpr long kTickPeriod = TIMERS_PER_SECOND / kTicksPerSecond;
constexpr long kSecondPeriod = TIMERS_PER_SECOND;

constexpr int kSettleMs = 2000;   // a monitor takes a moment to settle on a full-screen mode

// Timer thread, 100 Hz: the clock the loop runs its ticks by.
void tick_callback() { tick_counter.fetch_add(1, std::memory_order_relaxed); }
END_OF_FUNCTION(tick_callback)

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

// False when the 100 Hz tick cannot be armed: without it the loop would never run a tick or draw
// a frame, and the player would face a blank window.
bool start_library()
{
    // These failures are ignored: a machine without a sound card or joystick still starts.
    allegro_init();
    install_keyboard();
    install_joystick(JOY_TYPE_AUTODETECT);
    // Asked before the driver is installed: enough voices that explosions in a busy fight
    // never take the engines' looping voices (MIDI keeps its default).
    reserve_voices(kSoundVoices, -1);
    install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr);
    install_timer();

    LOCK_VARIABLE(tick_counter);
    LOCK_VARIABLE(fps_shown);
    LOCK_VARIABLE(frames_drawn);
    LOCK_VARIABLE(close_requested);
    LOCK_FUNCTION(tick_callback);
    LOCK_FUNCTION(second_callback);
    LOCK_FUNCTION(close_callback);
    const bool ticking = install_int_ex(tick_callback, kTickPeriod) == 0;
    install_int_ex(second_callback, kSecondPeriod);   // only the frame counter needs it
    return ticking;
}

void shutdown()
{
    recording_stop();
    video_release_pages();
    sound_unload();
    settings_save();
}

}  // namespace

int main()
{
    // Without an X display the library cannot even start its timer: say so and stop, with
    // nothing saved, as any other failed start.
    if (!display_available()) {
        std::fputs("Vorplex needs an X display: DISPLAY is not set or cannot be opened.\n", stderr);
        return -1;
    }
    install_paths_setup();   // an installed copy keeps its files in the user's data directory
    const bool ticking = start_library();
    display_release();
    if (!ticking) {
        allegro_message("Unable to start the timer");
        return -1;
    }
    config_open("vorplex.cfg");   // a damaged file is set aside, never handed to the library
    settings_load();

    if (!sound_load()) {
        sound_unload();
        allegro_message("Problem loading the sound files, check your installation");
        return -1;
    }
    if (!video_set_mode()) {
        allegro_message("Unable to set a video mode");
        return -1;
    }
    display_switch_setup();
    set_close_button_callback(close_callback);
    calibrate_joystick(0);
    three_finger_flag = 0;   // no Ctrl+Alt+End emergency exit

    rng_seed = static_cast<uint32_t>(std::time(nullptr));
    tick_counter = 0;
    game_clock = 0;
    pen_start_up();   // reset, output scale fitted to draw_buffer, heading 0 pointing up

    if (!setting(SET_WINDOWED)) {
        clear_to_color(screen, makecol(32, 32, 32));
        rest(kSettleMs);
    }
    banner_set(kCreditsText, kCreditsSize);
    recording_start_from_environment();   // only when the player asks for a recording
    state_switch(&title_screen);

    Loop loop = loop_armed(loop_toggle_window);
    loop_run(loop);

    // The current screen is not left: the program ends from wherever it is.
    shutdown();
    return 0;
}
END_OF_MAIN()
