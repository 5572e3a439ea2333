// The tank on the road.
#pragma once

// Set-up (game_reset calls tank_defaults before the difficulty setters, then tank_reset).
void tank_defaults();
void tank_set_max_speed(double v);
void tank_set_fire_interval(int n);
void tank_reset();                      // also at the sortie change

void tank_update();
void tank_draw();
int tank_dying();                       // non-zero while it explodes
int tank_hit(double x, double reach);   // -1 when a shot at road x hit it
void tank_stop_sound();

// The radar: non-zero while the tank is active, with its world x.
int tank_radar(double* x);

// Difficulty values as last set (read by tests and the radar-free set-up checks).
extern double tank_max_speed;
extern int tank_fire_interval;
