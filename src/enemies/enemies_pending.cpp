// Stand-ins for the enemies until they join the game: nothing moves, nothing is hit.
#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"

void tank_update() {}
void tank_draw() {}
int tank_dying() { return 0; }
int tank_hit(double, double) { return 0; }
void tank_stop_sound() {}

void chopper_update() {}
void chopper_draw() {}
int chopper_in_hangar() { return -1; }
void hangar_draw() {}
int chopper_hit(double, double, double) { return 0; }
void chopper_stop_sound() {}

void jets_update() {}
void jets_draw() {}
int jet_hit(double, double, double) { return 0; }
void jets_stop_sound() {}

void emplacements_update() {}
void emplacements_draw() {}
int emplacement_hit(double, double) { return 0; }
