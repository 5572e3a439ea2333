// The three jets.
#pragma once

constexpr int kJetCount = 3;

// Set-up (game_reset calls jets_reset before the difficulty setters).
void jets_reset();
void jet_set_wake_level(int i, int level);   // jet i mod 3
void jets_set_missile_level(int level);
void jets_set_missiles(int n);
void jets_set_missile_reload(int n);
void jets_set_burst(int n);
void jets_set_gun_interval(int n);
void jets_set_gun_pause(int n);
void jets_set_respawn_delay(int n);
void jets_alert(int level);
void jets_restart();                         // the sortie change: active jets make a new pass

void jets_update();
void jets_draw();
int jet_hit(double x, double y, double r);   // -1 when a jet was hit
void jets_stop_sound();

// The radar: non-zero while jet i is active, with its position, its pitch angle and whether
// it faces left (its blip is then mirrored).
int jet_radar(int i, double* x, double* y, double* angle, int* facing_left);

// Difficulty values as last set.
extern int jet_missiles;
extern int jet_missile_reload;
extern int jet_gun_pause;
extern int jet_burst;
extern int jet_gun_interval;
extern int jet_respawn_delay;
extern int jets_missile_level;
extern int jets_missiles_enabled;
int jet_wake_level(int i);
