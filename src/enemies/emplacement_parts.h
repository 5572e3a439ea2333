// What the gun and the SAM site share: their pivot, aiming, and the ground and base drawn
// around a turret.
#pragma once

struct Emplacement;

// Turrets turn about this world height.
constexpr double kEmplacementPivotY = 372.5;
// Neither kind shoots at a saucer farther than this in x.
constexpr double kEmplacementRange = 480.0;

// Turns the turret by step towards the saucer (when more than a degree off), then clamps it
// to +-limit. Only for an armed installation while the saucer is in play.
void emplacement_aim(Emplacement* rec, double step, double limit);

// The world point `distance` along the turret's angle from the pivot.
void emplacement_muzzle(const Emplacement* rec, double distance, double* x, double* y);

// Counts the cooldown down; true when an armed installation may shoot at the saucer now.
// Below the ground or still rising it cannot shoot; beyond range, or while the saucer is out
// of play, it holds fire, ready the moment the saucer is a target again.
bool emplacement_ready(Emplacement* rec);

// The whole installation: nothing off screen; else, with the pen at its ground point, the
// turret (unless destroyed) drawn by turret_draw with the pen at its pivot, which stands
// `depth` lower while fully sunk, then the ground over the sunken part (half_width wide)
// and the base or the wreck.
void emplacement_draw(const Emplacement* rec, void (*turret_draw)(const Emplacement* rec),
                      double half_width, double depth);
// A draw_box in a palette entry.
void emplacement_box(int colour, double half_base, double length, double half_top);
