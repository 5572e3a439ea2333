// The steps the recorded regression games are scripted from.
#include "replay/game_steps.h"

#include "frontend/title.h"
#include "play/replay.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "sortie/game_screen.h"

#include <allegro.h>

// Runs the scripted regression games one tick at a time. game_start_of builds a start header from
// default settings and scores, game_step advances the harness, and the key helpers set the script
// just before a step. game_steps_reset must come before each new game, because the frame parity
// depends on game_ticks_run.
int game_ticks_run = 0;

RecordingHeader game_start_of(uint32_t seed, int difficulty)
{
    settings_defaults();
    settings[SET_DIFFICULTY].value = difficulty;
    scores_defaults();
    RecordingHeader h = recording_header_now();
    h.seed = seed;
    return h;
}

void game_steps_reset() { game_ticks_run = 0; }

void game_step()
{
    // A frame comes before the ticks counted 0, 2, 4 and so on. With a count of 3 the tick runs
    // undrawn.
    if (game_ticks_run % 2 == 0)
        session_draw();
    scenario_tick();
    ++game_ticks_run;
}

void game_type_and_step(int scancode, int character, int then_wait)
{
    scenario_release_all();
    scenario_type(scancode, character);
    game_step();
    for (int i = 0; i < then_wait; ++i)
        game_step();
}

void game_debug_key(int scancode, int character)
{
    scenario_release_all();
    scenario_hold_keys({KEY_D});
    scenario_type(scancode, character);
    game_step();
    // Let go after the step so that D is no longer held on the ticks that follow.
    scenario_release_all();
}

bool game_enter_from_title()
{
    for (int i = 0; i < 40; ++i)
        game_step();
    game_type_and_step(KEY_SPACE, ' ', 20);   // the intro ends
    game_type_and_step(KEY_ENTER, 13, 2);     // "Play"
    return state_current() == &game_screen;
}
