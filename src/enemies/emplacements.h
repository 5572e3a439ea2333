// The gun emplacements and SAM sites.
#pragma once

constexpr int kEmplacementMax = 16;

struct Emplacement;

// How one kind of installation behaves.
struct EmplacementKind {
    void (*init)(Emplacement* rec);     // once, when it is created
    void (*update)(Emplacement* rec);   // each tick while in use and not destroyed
    void (*draw)(Emplacement* rec);     // each frame, a wreck included
};

extern const EmplacementKind gun_kind;
extern const EmplacementKind sam_kind;

enum : int {
    EMPLACEMENT_DESTROYED = 0,
    EMPLACEMENT_DORMANT = 1,   // below the ground
    EMPLACEMENT_RISING = 2,
    EMPLACEMENT_ARMED = 3,
};

// One installation on a landscape site. The array is refilled at every game set-up; a lost
// saucer changes nothing here.
struct Emplacement {
    const EmplacementKind* kind;
    int in_use;      // -1 once created
    int state;       // EMPLACEMENT_DESTROYED .. EMPLACEMENT_ARMED
    double rise;     // 1.0 while dormant, falls to 0 while rising: how far the turret is sunk
    double x;        // world x of its site
    int cooldown;    // ticks until the next shot
    int salvo;       // SAM site: missiles left in this salvo
    double angle;    // turret, degrees: 0 upright, positive leaning right
    double recoil;   // gun: barrel recoil, 5 after a shot
};

extern Emplacement emplacements[kEmplacementMax];
extern int emplacements_next;   // the next dormant installation to raise

// Set-up (game_reset: emplacements_reset, then the setters and the placements in table order).
void emplacements_reset();
void emplacements_set_first_level(int level);
void emplacements_set_per_alert(int n);
void gun_set_fire_interval(int n);
void sam_set_salvo_size(int n);
// The next record, made a dormant installation of kind at x; the caller checks for room.
Emplacement& emplacement_create(const EmplacementKind& kind, double x);
void emplacements_add(int n, const EmplacementKind& kind);
void guns_add(int n);
void sams_add(int n);
void emplacements_alert(int level);

void emplacements_update();
void emplacements_draw();
int emplacement_hit(double x, double reach);   // -1 when a ground strike hit one

// The radar: non-zero while installation i (in creation order) is armed, with its x, its
// turret angle and whether it is a SAM site.
int emplacement_radar(int i, double* x, double* turret_angle, int* is_sam);

// Difficulty values as last set, and what stands.
extern int emplacements_first_level;
extern int emplacements_per_alert;
extern int gun_fire_interval;
extern int sam_salvo_size;
extern int emplacement_count;
