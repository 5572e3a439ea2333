// The difficulty table: what each of the four levels gives the enemy. Applied by game_reset
// through the setters of each enemy, in the order of the record's fields.
#pragma once

enum : int { DIFFICULTY_EASY = 0, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_IMPOSSIBLE, DIFFICULTY_COUNT };

// One call of guns_add or sams_add; a count of 0 ends the list.
struct Placement {
    int count;
    bool sam;
};

// One jet's wake level; jet 0 ends the list (jet index 3 addresses jet 0).
struct JetWake {
    int jet;
    int level;
};

struct Difficulty {
    int saucers;
    int emplacements_first_level;
    int emplacements_per_alert;
    int gun_fire_interval;
    double missile_thrust;
    int sam_salvo_size;
    Placement placements[6];   // in the order the installations will rise
    int jet_respawn_delay;
    JetWake jet_wakes[4];
    int jets_missile_level;    // -1: the jets never carry missiles
    int jet_missiles;          // 0: the default stays
    int jet_missile_reload;    // 0: the default stays
    int jet_burst;
    int jet_gun_interval;
    int jet_gun_pause;
    double tank_max_speed;
    int tank_fire_interval;
    int chopper_spin_up;
    double chopper_max_vx;
    double chopper_rotor_speed;
    int chopper_gun_interval;
    int chopper_wake_level;
};

extern const Difficulty kDifficulties[DIFFICULTY_COUNT];

// The row of a difficulty setting; values outside the table read as normal.
const Difficulty& difficulty_for(int level);
