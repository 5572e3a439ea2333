// Setting up a whole new game, in the order the subsystems depend on, and the difficulty
// table that decides how strong the enemy is.
#include "sortie/rules.h"

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "enemies/tank.h"
#include "landscape/backdrop.h"
#include "landscape/home_base.h"
#include "landscape/sites.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"
#include "world/entity.h"

// Set at the end of every game_reset; the backdrop sets a game up first while it is clear.
int game_initialised = 0;

namespace {

constexpr int kPrisonsOfTwelve = 5;   // five prisons of 12 and one of 4: 64 people
constexpr int kPrisonLastPeople = 4;
constexpr int kPrisonPeople = 12;

void installations_place(const Difficulty& d)
{
    for (const Placement& p : d.placements) {
        if (p.count == 0)
            break;
        if (p.sam)
            sams_add(p.count);
        else
            guns_add(p.count);
    }
}

// The setters in the table's order; each enemy's reset has restored its defaults first.
void difficulty_apply(const Difficulty& d)
{
    saucers_set(d.saucers);
    emplacements_set_first_level(d.emplacements_first_level);
    emplacements_set_per_alert(d.emplacements_per_alert);
    gun_set_fire_interval(d.gun_fire_interval);
    missiles_set_thrust(d.missile_thrust);
    sam_set_salvo_size(d.sam_salvo_size);
    installations_place(d);
    jets_set_respawn_delay(d.jet_respawn_delay);
    for (const JetWake& w : d.jet_wakes) {
        if (w.jet == 0)
            break;
        jet_set_wake_level(w.jet, w.level);
    }
    jets_set_missile_level(d.jets_missile_level);
    if (d.jet_missiles > 0)
        jets_set_missiles(d.jet_missiles);
    if (d.jet_missile_reload > 0)
        jets_set_missile_reload(d.jet_missile_reload);
    jets_set_burst(d.jet_burst);
    jets_set_gun_interval(d.jet_gun_interval);
    jets_set_gun_pause(d.jet_gun_pause);
    tank_set_max_speed(d.tank_max_speed);
    tank_set_fire_interval(d.tank_fire_interval);
    chopper_set_spin_up(d.chopper_spin_up);
    chopper_set_flight(d.chopper_max_vx, d.chopper_rotor_speed);
    chopper_set_gun_interval(d.chopper_gun_interval);
    chopper_set_wake_level(d.chopper_wake_level);
}

}  // namespace

void game_reset()
{
    game_clock = 0;
    scoring_reset();
    hits_until_alert = kHitsPerAlert;
    flash_timer = 0;
    sites_reset();
    palette_build();
    alert_level = 0;
    alert_cooldown = 0;
    hills_generate();
    // The sortie name it shows reads saucers_total, saucers_left and the people counters of
    // the previous set-up, so this comes before they are reset.
    saucer_reset();
    saucer.cheated = 0;   // the one mark a new saucer keeps within a game
    pools_reset();
    people_reset();
    emplacements_reset();
    prisons_reset();
    tank_defaults();
    chopper_place_hangar();   // the first building request, so it takes a random site
    jets_reset();
    chopper_defaults();
    clouds_setup();
    difficulty_apply(difficulty_for(setting(SET_DIFFICULTY)));
    // Being buildings, the prisons gather around the leftmost installation.
    prisons_add(kPrisonsOfTwelve, kPrisonPeople);
    prisons_add(1, kPrisonLastPeople);
    tank_reset();
    alert_set(0);   // on hard and impossible the first installations start to rise at once
    end_countdown = 0;
    home_base_stop_beam();
    game_initialised = kTrue;
}
