// Surface-to-air and air-to-air missiles, pooled Entities that home on the saucer.
#pragma once

struct Entity;
struct EntityKind;

extern const EntityKind sam_missile_kind;
extern const EntityKind jet_missile_kind;

extern double missile_thrust;   // acceleration per tick along the heading

void missiles_set_thrust(double t);
void sam_missile_fire(double x, double y, double heading);
void jet_missile_fire(double x, double y, double extra_vy, double heading, double speed, int life);
// A missile body at the pen, along the pen heading, with or without its exhaust flame.
// The pen is left where it was.
void jet_missile_shape(int flame);
void sam_missile_shape(int flame);
// The kinds' draw handlers: the shape with its flame, along the missile's heading.
void sam_missile_draw(Entity* e, double screen_x, double y);
void jet_missile_draw(Entity* e, double screen_x, double y);
