// The tank on the road.
#pragma once

void tank_update();
void tank_draw();
int tank_dying();                       // non-zero while it explodes
int tank_hit(double x, double reach);   // -1 when a shot at road x hit it
void tank_stop_sound();
