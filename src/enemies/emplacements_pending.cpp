// Stand-ins for the installations, missiles, bullets and shells until they fight: the
// installations take their sites and store their difficulty values; nothing fires.
#include "enemies/bullets.h"
#include "enemies/emplacements.h"
#include "enemies/missiles.h"
#include "landscape/sites.h"

// Holds the emplacement difficulty values and a count of placed installations. emplacements_reset
// restores the start values, and the setters overwrite single values. guns_add and sams_add claim
// gun sites one at a time. The update, draw and fire calls ignore their arguments, and the hit and
// radar queries report 0.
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
    // Thrust goes back through its setter, which gives the same 0.05 that missile_thrust starts
    // with.
    missiles_set_thrust(0.05);
}
void emplacements_set_first_level(int level) { emplacements_first_level = level; }
void emplacements_set_per_alert(int n) { emplacements_per_alert = n; }
void gun_set_fire_interval(int n) { gun_fire_interval = n; }
void sam_set_salvo_size(int n) { sam_salvo_size = n; }
void guns_add(int n)
{
    // Stops at n sites, at kEmplacementMax, or at the first take that returns a negative site.
    // With n = 3 and the second take failing, the count rises by one.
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
