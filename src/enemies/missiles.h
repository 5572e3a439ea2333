// Surface-to-air and air-to-air missiles, pooled Entities that home on the saucer.
#pragma once

extern double missile_thrust;   // acceleration per tick along the heading

void missiles_set_thrust(double t);
void sam_missile_fire(double x, double y, double heading);
void jet_missile_fire(double x, double y, double extra_vy, double heading, double speed, int life);
// A missile body at the pen, along the pen heading, with or without its exhaust flame.
void jet_missile_shape(int flame);
void sam_missile_shape(int flame);
