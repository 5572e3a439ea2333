// Stand-in for the chopper until it flies: its hangar takes a site, its setters store
// their values, and it never leaves.
#include "enemies/chopper.h"
#include "landscape/sites.h"

// These start at the values chopper_defaults restores, but chopper_defaults never resets
// chopper_accel; only chopper_set_flight changes it.
double chopper_max_vx = 2.0;
double chopper_max_vy = 1.0;
double chopper_accel = 0.025;
int chopper_gun_interval = 50;
double chopper_spin_up = 1000.0;
double chopper_rotor_speed = 16.5;
namespace {
// The wake level lives here because this file has no Chopper record; chopper_defaults clears it,
// but hangar_x survives until chopper_place_hangar runs again.
int chopper_wake = 0;
double hangar_x = 0.0;
}  // namespace
void chopper_place_hangar() { hangar_x = site_take_building(); }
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
    chopper_max_vy = max_vx / 2.0;
    chopper_rotor_speed = rotor_speed;
    // For example, max_vx 2.0 gives 0.025 and 3.0 gives 0.05.
    chopper_accel = max_vx <= 2.0 ? 0.025 : 0.05;
}
void chopper_set_gun_interval(int n) { chopper_gun_interval = n; }
void chopper_set_wake_level(int level) { chopper_wake = level; }
void chopper_set_spin_up(int n) { chopper_spin_up = n; }
// Alert and restart do nothing, so the chopper never launches: it reports itself in its hangar, is
// never hit and never shows on the radar.
void chopper_alert(int) {}
void chopper_restart() {}
void chopper_update() {}
void chopper_draw() {}
int chopper_in_hangar() { return -1; }
void hangar_draw() {}
int chopper_hit(double, double, double) { return 0; }
void chopper_stop_sound() {}
int chopper_radar(double*, double*, double*) { return 0; }
int chopper_wake_level() { return chopper_wake; }
double chopper_hangar_x() { return hangar_x; }

