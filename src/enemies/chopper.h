// The chopper and its hangar.
#pragma once

// Set-up (game_reset: chopper_place_hangar, then chopper_defaults, then the setters).
void chopper_place_hangar();
void chopper_defaults();
void chopper_set_flight(double max_vx, double rotor_speed);
void chopper_set_gun_interval(int n);
void chopper_set_wake_level(int level);
void chopper_set_spin_up(int n);
void chopper_alert(int level);      // launches it when level equals its wake level
void chopper_restart();             // the sortie change: a launched chopper takes off anew

void chopper_update();
void chopper_draw();
int chopper_in_hangar();                       // non-zero until it has left its hangar
void hangar_draw();
int chopper_hit(double x, double y, double r); // -1 when hit
void chopper_stop_sound();

// The radar: non-zero once it has left its hangar, with its position and body angle.
int chopper_radar(double* x, double* y, double* angle);

// Difficulty values as last set.
extern double chopper_max_vx;
extern double chopper_max_vy;
extern double chopper_accel;
extern int chopper_gun_interval;
extern double chopper_spin_up;
extern double chopper_rotor_speed;
int chopper_wake_level();
double chopper_hangar_x();
