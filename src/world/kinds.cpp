// The circle hit test and heading-to-velocity conversion shared by all kinds.
#include "world/kinds.h"

#include <cmath>

#include "gfx/degrees.h"
#include "world/entity.h"

// Compares squared distances, so no square root is taken, and the >= counts circles that exactly
// touch: radii 3 and 4 with centres 7 apart give 49 >= 49, so the result is 1.
int hit_test(double ax, double ay, double ar, double bx, double by, double br)
{
    double dx = ax - bx;
    double dy = ay - by;
    double reach = ar + br;
    return reach * reach >= dx * dx + dy * dy ? 1 : 0;
}

void polar_to_velocity(double angle, double speed, double* vx, double* vy)
{
    // With y growing down the band, heading 0 gives vx 0 and vy -speed. Heading 90 at speed 2
    // gives vx 2 and vy about 0.
    double a = angle * kDegToRad;
    *vx = std::sin(a) * speed;
    *vy = -std::cos(a) * speed;
}

void entity_no_op(Entity*) {}

void entity_draw_nothing(Entity*, double, double) {}
