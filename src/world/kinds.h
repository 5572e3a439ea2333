// Geometry shared by every kind: the circle hit test and heading-to-velocity.
#pragma once

// 1 when the two circles touch or overlap, else 0.
int hit_test(double ax, double ay, double ar, double bx, double by, double br);

// vx = sin(angle) * speed, vy = -cos(angle) * speed; 0 is up the screen, 90 right.
void polar_to_velocity(double angle, double speed, double* vx, double* vy);

// A kind handler with nothing to do.
void entity_no_op(struct Entity* e);
void entity_draw_nothing(struct Entity* e, double screen_x, double y);
