// Setting up a whole new game, in the order the subsystems depend on. Each "Slot:" line
// marks where the step of a subsystem still to come belongs.
#include "sortie/rules.h"

#include "landscape/backdrop.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "world/entity.h"

// Set at the end of every game_reset; the backdrop sets a game up first while it is clear.
int game_initialised = 0;

namespace {

constexpr int kSaucersPerGame = 3;

}  // namespace

void game_reset()
{
    game_clock = 0;
    // Slot: tally step, score, end bonus, shots, hits, accuracy, stored saved and lost = 0.
    // Slot: hits-until-alert = 20.
    flash_timer = 0;
    // Slot: all 16 ground sites free.
    palette_build();
    // Slot: alert level and alert cooldown = 0.
    hills_generate();
    // The sortie name it shows reads saucers_total, saucers_left and the people counters of
    // the previous set-up, so this comes before they are reset.
    saucer_reset();
    pools_reset();
    people_reset();
    // Slot: emplacements_reset (no installations, default parameters).
    prisons_reset();
    // Slot: tank_defaults.
    // Slot: chopper_place_hangar (the first building request, so it takes a random site).
    // Slot: jets_reset.
    // Slot: chopper_defaults.
    clouds_setup();
    // The difficulty set-up; every difficulty gives three saucers.
    saucers_set(kSaucersPerGame);
    // Slot: the rest of the difficulty table (installations placed, jets, tank, chopper).
    // Slot: prisons_add(5, 12), then prisons_add(1, 4).
    // Slot: tank_reset.
    // Slot: alert_set(0) (on hard and impossible it raises the first installations at once).
    end_countdown = 0;
    home_base_stop_beam();
    game_initialised = kTrue;
}
