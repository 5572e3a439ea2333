// The gun emplacements and SAM sites.
#pragma once

constexpr int kEmplacementMax = 16;

// Set-up (game_reset: emplacements_reset, then the setters and the placements in table order).
void emplacements_reset();
void emplacements_set_first_level(int level);
void emplacements_set_per_alert(int n);
void gun_set_fire_interval(int n);
void sam_set_salvo_size(int n);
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
