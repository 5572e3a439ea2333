// The steps the recorded regression games are scripted from: a fresh start from a seed and
// a difficulty, one tick with a frame before every other one, a typed key, the pilot flown
// to a goal, and the way from the title into the game.
#pragma once

#include <cstdint>

#include "record/recording.h"
#include "shell/input.h"
#include "support/pilot.h"
#include "support/scenario.h"

// The settings and scores at their defaults, the difficulty chosen, and the given seed.
RecordingHeader game_start_of(uint32_t seed, int difficulty);

// Ticks run since game_steps_reset.
extern int game_ticks_run;
void game_steps_reset();
// One tick with the harness's script as set, a frame before every other one (frame skip 1).
void game_step();
// Every key let go, one typed key, then that many ticks more.
void game_type_and_step(int scancode, int character, int then_wait);
// One debug letter typed with the debug modifier held.
void game_debug_key(int scancode, int character);
// From the start-up through the intro and "Play"; false when the game screen did not come.
bool game_enter_from_title();

// Flies to the goal until done() holds, the left gun fired when its shot would strike near
// fire_at; false when the limit ran out first.
template <typename Done>
bool game_fly(const PilotGoal& goal, Done done, int limit, double fire_at = -1.0)
{
    for (int t = 0; t < limit; ++t) {
        if (done())
            return true;
        int mask = pilot_buttons(goal);
        if (fire_at >= 0.0) {
            const double lands = pilot_side_shot_ground_x(1);
            if (lands >= 0.0 && lands > fire_at - 20.0 && lands < fire_at + 20.0)
                mask |= BUTTON_FIRE_LEFT;
        }
        scenario_release_all();
        scenario_hold_buttons(mask);
        game_step();
    }
    return false;
}
