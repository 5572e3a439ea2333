// The chopper and its hangar.
#pragma once

// A behaviour of the chopper: given its offset from the saucer (chopper minus saucer), it
// asks for steering pulses.
using ChopperBrain = void (*)(double dx, double dy);

// The one chopper. chopper_defaults clears it at every game set-up (the hangar stays where
// chopper_place_hangar put it); chopper_launch sends it back to its hangar.
struct Chopper {
    int active;            // launched in this game
    int falling;           // shot down, in its death fall
    int fall_timer;        // ticks left of the fall
    int left_hangar;       // 1 once it has risen out of the hangar
    double station_dx;     // wanted x relative to the saucer
    double station_dy;     // wanted y relative to the saucer; negative is above it
    ChopperBrain brain;    // chopper_first_brain until its first call, then chopper_brain
    double x, y;           // world position of the body's centre
    double vx, vy;         // per tick
    double muzzle_x, muzzle_y;   // the gun's muzzle, refreshed while aiming
    double home_x;         // patrol point
    double tilt;           // body angle, degrees, positive leaning right
    double gun_angle;      // relative to the body, within +-100
    int gun_cooldown;      // ticks until the gun may fire
    double rotor_phase;    // degrees
    double rotor_speed;    // degrees per tick
    int v_steered;         // a vertical pulse was given this tick
    int h_steered;         // a horizontal pulse was given this tick
    int spin_up;           // ticks left of the spin-up inside the hangar
    double hangar_x;       // world x of the hangar, <= 0 for none
    int wake_level;        // the alert level that launches it
};

extern Chopper chopper;
extern int chopper_voice;   // looping engine voice, -1 for none

// Set-up (game_reset: chopper_place_hangar, then chopper_defaults, then the setters).
void chopper_place_hangar();
void chopper_defaults();
void chopper_set_flight(double max_vx, double rotor_speed);
void chopper_set_gun_interval(int n);
void chopper_set_wake_level(int level);
void chopper_set_spin_up(int n);
void chopper_alert(int level);      // launches it when level equals its wake level
void chopper_restart();             // the sortie change: a launched chopper takes off anew
void chopper_launch();              // into the hangar, spinning up

void chopper_update();
void chopper_draw();
int chopper_in_hangar();                       // non-zero until it has left its hangar
void hangar_draw();
int chopper_hit(double x, double y, double r); // -1 when hit
void chopper_stop_sound();

// The radar: non-zero once it has left its hangar, with its position and body angle.
int chopper_radar(double* x, double* y, double* angle);

// Parts of the tick (chopper_brain.cpp): the behaviour with its pulses and brains, and the
// flight that follows it.
void chopper_behaviour();
void chopper_flight();
void chopper_aim_and_fire();   // swings the belly gun onto the saucer; fires when on target
void chopper_first_brain(double dx, double dy);
void chopper_brain(double dx, double dy);

// Difficulty values as last set.
extern double chopper_max_vx;
extern double chopper_max_vy;
extern double chopper_accel;
extern int chopper_gun_interval;
extern double chopper_spin_up;
extern double chopper_rotor_speed;
int chopper_wake_level();
double chopper_hangar_x();
