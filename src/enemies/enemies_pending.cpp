// Stand-ins for the enemies until they join the game: nothing moves, nothing is hit;
// the difficulty setters only store their values.
#include "enemies/bullets.h"
#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "enemies/tank.h"
#include "landscape/sites.h"

// Stores the difficulty values of the tank, chopper, jets and emplacements as the game set-up
// passes them in, and the defaults and reset calls restore their start values. The chopper also
// claims a building site for its hangar. The update, draw and sound calls do nothing, and the hit
// and radar queries report 0, so no enemy is struck or shown on radar. The jets keep only their
// wake levels, which jet_wake_level reads back.
double tank_max_speed = 1.5;
int tank_fire_interval = 125;
void tank_defaults() { tank_max_speed = 1.5; tank_fire_interval = 125; }
void tank_set_max_speed(double v) { tank_max_speed = v; }
void tank_set_fire_interval(int n) { tank_fire_interval = n; }
void tank_reset() {}
void tank_update() {}
void tank_draw() {}
int tank_dying() { return 0; }
int tank_hit(double, double) { return 0; }
void tank_stop_sound() {}
int tank_radar(double*) { return 0; }

double chopper_max_vx = 2.0;
double chopper_max_vy = 1.0;
double chopper_accel = 0.025;
int chopper_gun_interval = 50;
double chopper_spin_up = 1000.0;
double chopper_rotor_speed = 16.5;
namespace {
int chopper_wake = 0;
double hangar_x = 0.0;
// One wake level per jet, where -1 means it has none. jets_reset puts all three back to -1.
int jet_wake[kJetCount] = {-1, -1, -1};
}  // namespace
// The hangar's x is whatever site_take_building hands back, kept for chopper_hangar_x.
void chopper_place_hangar() { hangar_x = site_take_building(); }
// Leaves chopper_accel as chopper_set_flight last chose it. Only the values written below return
// to their start.
void chopper_defaults()
{
    chopper_wake = 0;
    chopper_max_vx = 2.0;
    chopper_max_vy = 1.0;
    chopper_spin_up = 1000.0;
    chopper_rotor_speed = 16.5;
    chopper_gun_interval = 50;
}
void chopper_set_flight(double max_vx, double rotor_speed)
{
    chopper_max_vx = max_vx;
    // Vertical speed is tied to horizontal speed: max_vx = 3.0 gives max_vy = 1.5.
    chopper_max_vy = max_vx / 2.0;
    chopper_rotor_speed = rotor_speed;
    // Only two acceleration steps exist. Up to 2.0 keeps 0.025, and anything faster, say 2.5,
    // doubles it to 0.05.
    chopper_accel = max_vx <= 2.0 ? 0.025 : 0.05;
}
void chopper_set_gun_interval(int n) { chopper_gun_interval = n; }
void chopper_set_wake_level(int level) { chopper_wake = level; }
void chopper_set_spin_up(int n) { chopper_spin_up = n; }
void chopper_alert(int) {}
void chopper_restart() {}
void chopper_update() {}
void chopper_draw() {}
// Returns -1, the value jet_hit uses for yes, so the chopper always reads as in its hangar.
int chopper_in_hangar() { return -1; }
void hangar_draw() {}
int chopper_hit(double, double, double) { return 0; }
void chopper_stop_sound() {}
int chopper_radar(double*, double*, double*) { return 0; }
int chopper_wake_level() { return chopper_wake; }
double chopper_hangar_x() { return hangar_x; }

int jet_missiles = 2;
int jet_missile_reload = 200;
int jet_gun_pause = 125;
int jet_burst = 3;
int jet_gun_interval = 25;
int jet_respawn_delay = 1000;
int jets_missile_level = 0;
int jets_missiles_enabled = 0;
void jets_reset()
{
    for (int& w : jet_wake)
        w = -1;
    jet_missiles = 2;
    jet_missile_reload = 200;
    jet_gun_pause = 125;
    jet_burst = 3;
    jet_gun_interval = 25;
    jet_respawn_delay = 1000;
    jets_missile_level = 0;
    jets_missiles_enabled = 0;
}
// For a non-negative i the index wraps, so i = 4 sets jet 1. jet_wake_level reads the same way.
void jet_set_wake_level(int i, int level) { jet_wake[i % kJetCount] = level; }
void jets_set_missile_level(int level) { jets_missile_level = level; }
void jets_set_missiles(int n) { jet_missiles = n; }
void jets_set_missile_reload(int n) { jet_missile_reload = n; }
void jets_set_burst(int n) { jet_burst = n; }
void jets_set_gun_interval(int n) { jet_gun_interval = n; }
void jets_set_gun_pause(int n) { jet_gun_pause = n; }
void jets_set_respawn_delay(int n) { jet_respawn_delay = n; }
void jets_alert(int level)
{
    // Missiles switch on, as -1, only at an alert of exactly the configured level. They stay on
    // until jets_reset clears them.
    if (level == jets_missile_level)
        jets_missiles_enabled = -1;
}
void jets_restart() {}
void jets_update() {}
void jets_draw() {}
int jet_hit(double, double, double) { return 0; }
void jets_stop_sound() {}
int jet_radar(int, double*, double*, double*, int*) { return 0; }
int jet_wake_level(int i) { return jet_wake[i % kJetCount]; }

int emplacements_first_level = 0;
int emplacements_per_alert = 0;
int gun_fire_interval = 50;
int sam_salvo_size = 3;
int emplacement_count = 0;
double missile_thrust = 0.05;
void emplacements_reset()
{
    emplacement_count = 0;
    emplacements_first_level = 0;
    emplacements_per_alert = 0;
    gun_fire_interval = 50;
    sam_salvo_size = 3;
    // Routed through the setter, so missile_thrust returns to 0.05 along with the other start
    // values.
    missiles_set_thrust(0.05);
}
void emplacements_set_first_level(int level) { emplacements_first_level = level; }
void emplacements_set_per_alert(int n) { emplacements_per_alert = n; }
void gun_set_fire_interval(int n) { gun_fire_interval = n; }
void sam_set_salvo_size(int n) { sam_salvo_size = n; }
void guns_add(int n)
{
    // Adds at most n and stops at kEmplacementMax. It gives up at the first take that returns a
    // negative site.
    for (int i = 0; i < n && emplacement_count < kEmplacementMax; ++i) {
        if (site_take_gun() < 0.0)
            return;
        emplacement_count += 1;
    }
}
void sams_add(int n) { guns_add(n); }
void emplacements_alert(int) {}
void emplacements_update() {}
void emplacements_draw() {}
int emplacement_hit(double, double) { return 0; }
int emplacement_radar(int, double*, double*, int*) { return 0; }

void missiles_set_thrust(double t) { missile_thrust = t; }
void sam_missile_fire(double, double, double) {}
void jet_missile_fire(double, double, double, double, double, int) {}
void jet_missile_shape(int) {}
void sam_missile_shape(int) {}
void bullet_fire(double, double, double, double) {}
void bullet_fire_moving(double, double, double, double, double, double) {}
void flak_shell_fire() {}
