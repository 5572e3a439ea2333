// The tank on the road.
#pragma once

// The one tank of the game. Zeroed by tank_defaults at every game set-up; tank_reset puts it
// at the far edge of the world at the start, at the sortie change and after each death.
struct Tank {
    int active;           // -1 from the first tank_reset of a game on
    double x, y;          // reference point: the top of the hull, centre; y bobs with x
    double tip_x, tip_y;  // the launcher arm's tip from the reference point, pen frame (y up)
    int dying;            // ticks left of the death sequence; 0 while whole
    int reload;           // ticks until it may fire again
    int out_of_range;     // -1 unless the last decision found the saucer within 240 in x
    double speed;         // world units per tick, positive to the right
    double drive;         // wanted direction: -1, 0 or +1
    int turning;          // -1 while the arm swings towards arm_target
    double arm;           // launcher arm, degrees: 0 upright, positive leaning right
    double arm_sin;       // sin(arm)
    double arm_target;    // where the arm is swinging to, within -30..30
    double strut_angle;   // heading of the arm's strut, degrees
    double wheel_phase;   // road wheel rotation, degrees
    double scale;         // drawing scale
};

extern Tank tank;
extern int tank_voice;    // the looping engine voice, -1 when none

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
