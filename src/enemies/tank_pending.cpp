// Stand-in for the tank until it drives: it stores its difficulty values and does nothing.
#include "enemies/tank.h"

double tank_max_speed = 1.5;
int tank_fire_interval = 125;
void tank_defaults() { tank_max_speed = 1.5; tank_fire_interval = 125; }
void tank_set_max_speed(double v) { tank_max_speed = v; }
void tank_set_fire_interval(int n) { tank_fire_interval = n; }
void tank_reset() {}
void tank_update() {}
void tank_draw() {}
int tank_dying() { return 0; }
int tank_hit(double, double) { return 0; }
void tank_stop_sound() {}
int tank_radar(double*) { return 0; }

