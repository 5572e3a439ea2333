// Stand-in for the jets until they fly: the setters store their values, nobody enters.
#include "enemies/jets.h"

namespace {
// Wake level of each jet, where -1 means it never enters. The setter and the getter index it
// modulo kJetCount.
int jet_wake[kJetCount] = {-1, -1, -1};
}  // namespace
int jet_missiles = 2;
int jet_missile_reload = 200;
int jet_gun_pause = 125;
int jet_burst = 3;
int jet_gun_interval = 25;
int jet_respawn_delay = 1000;
int jets_missile_level = 0;
int jets_missiles_enabled = 0;
// Puts every value back to the start value its global is defined with, so a second game begins
// like the first.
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
// For a non-negative i the index wraps, so i = 5 sets jet 2.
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
    // Missiles are switched on, as -1, only by the alert at exactly jets_missile_level. Nothing
    // but jets_reset turns them off.
    if (level == jets_missile_level)
        jets_missiles_enabled = -1;
}
void jets_restart() {}
void jets_update() {}
void jets_draw() {}
// Reports 0, meaning no jet was hit, whatever the shot's position and radius.
int jet_hit(double, double, double) { return 0; }
void jets_stop_sound() {}
int jet_radar(int, double*, double*, double*, int*) { return 0; }
int jet_wake_level(int i) { return jet_wake[i % kJetCount]; }

