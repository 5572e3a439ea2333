// The three jets.
#pragma once

constexpr int kJetCount = 3;

// One jet fighter. jets_reset clears all three at every game set-up; a cleared jet has
// no wake level and no voice.
struct Jet {
    double x, y;        // world position of the centre
    double speed;       // horizontal speed, always positive
    double vy;          // vertical velocity per tick, within +-2
    double pitch;       // nose-up angle, degrees, derived from speed and vy every tick
    int dir;            // +1 flying right, -1 left; 0 before the first entry
    int gun_cooldown;   // ticks until the weapons may fire again
    int escaping;       // afterburner on: climbing away after passing the saucer
    int missiles;       // missiles carried
    int burst;          // gun rounds left in the current burst
    int active;         // takes part; set at its first entry, never cleared during a game
    int respawn_wait;   // ticks to wait, invisible and frozen, before the next pass
    int dying;          // ticks left of the fall after a hit; 0 when whole
    int wake_level = -1;   // the alert level at which it first enters; -1 for none
    int voice = -1;        // looping engine voice, -1 for none
};

extern Jet jets[kJetCount];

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
void jet_enter(Jet& jet);                    // a new pass from beyond one edge of the world

void jets_update();
void jet_update(Jet& jet);
void jets_draw();
void jet_draw(const Jet& jet);
int jet_hit(double x, double y, double r);   // -1 when a jet was hit
void jets_stop_sounds();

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
