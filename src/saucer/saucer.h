// The player's saucer: the single record, its tick, and what the rest of the game may call.
// saucer_reset gives a fresh saucer at every game set-up and every new sortie.
#pragma once

#include <cstdint>

struct Saucer {
    double x, y;          // world position of the centre
    double vx, vy;        // per tick
    double scale;         // size factor; changes only during the departure
    double tilt;          // drawing heading, degrees
    double gun_offset;    // side guns' muzzle distance before scaling
    double half_width;    // for the world-edge margin
    double top_margin;    // ceiling margin
    double hit_radius;    // hit circle, not scaled
    double bottom;        // centre to lowest point before scaling; follows the gear
    double sink;          // touchdown compression, decaying 0.15 per tick
    int cheated;          // a debug key was used in this game: the score becomes 0 at the end;
                          // saucer_reset keeps it, only the game set-up clears it
    int aboard;           // passengers carried, 0..8
    int landed;           // resting on the extended gear
    int gear;             // 0 retracted .. 75 fully down
    int ramp;             // 0 .. 50
    int ramp_hold;        // ticks the ramp stays out after its last use
    int death_timer;      // ticks from the third hit to the explosion
    int wreck_timer;      // ticks until the next saucer comes in
    int damage;           // 0 intact, 1-2 crippled, 3 dying, 4 destroyed
    int immune;           // hits and ground blasts no longer affect the saucer
    int exit_phase;       // 0 flying, 1 departing, 2 shrinking away, 3 gone
    int gun_flash[3];     // muzzle-flash timers of guns 0, 1, 2
    double exit_dir;      // +0.06 or -0.06, chosen when the departure starts
    double exit_growth;   // growth of scale per tick during the departure
    float engine_pitch;   // engine pitch factor
    float engine_rev;     // engine revving level
};

extern Saucer saucer;

// The saucer's lowest point never goes below this line; ground contact happens on it.
constexpr double kSaucerGroundLine = 410.0;
// Gear extension steps, one per tick, from retracted (0) to fully down.
constexpr int kSaucerGearDown = 75;
// Damage levels: the third hit starts the explosion; the first explosion burst destroys it.
constexpr int kSaucerDying = 3;
constexpr int kSaucerDestroyed = 4;
// The auto-zoom's rate for a fresh saucer: a slow drift back in.
constexpr double kZoomRateStart = -0.00025;

// Thrust applied in this tick's control step; read by the drift.
extern int thrust_x;
extern int thrust_y;
// Looping engine voice, -1 when none.
extern int saucer_engine_voice;

// Flight (saucer_flight.cpp)
void saucer_reset();
void saucer_update();
void saucer_controls();
bool gear_wanted();
void saucer_gear_step();
void saucer_move();
void saucer_touchdown();
void saucer_drift();
void saucers_set(int n);
int saucers_left_get();
int saucers_total_get();
extern int saucers_left;
extern int saucers_total;

// Damage, destruction and departure (saucer_damage.cpp)
int saucer_hit_by(double px, double py, double pr);   // -1 hit, 0 missed
int saucer_out_of_play();                              // 1 destroyed or immune, else 0
void saucer_damage();
void saucer_damage_step();
void saucer_begin_exit();
void saucer_exit_step();
// The point reached from the saucer's centre along heading (degrees, 0 up) over distance.
void saucer_random_point(double heading, double distance, double* px, double* py);

// Looks, engine and auto-zoom (saucer_draw.cpp, saucer_view.cpp)
void saucer_draw();
// The vanishing burst's own random sequence: it flickers anew in every frame it is drawn, and
// runs on through the whole run, from kSaucerBurstSeedStart; no game resets it.
constexpr uint32_t kSaucerBurstSeedStart = 1;
extern uint32_t saucer_burst_seed;
void saucer_engine_sound();
void saucer_auto_zoom();
void view_focus_reset();
void view_focus_on(double px);
extern double zoom_rate;
// The auto-zoom's point of interest this tick and its distance from the saucer.
extern double focus_x;
extern double focus_dist;
