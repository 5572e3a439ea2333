// Points in a turned frame, walked the way the pen walks in the world (heading 0 up the
// screen, 90 to the right, y growing downwards), for the enemies' muzzles and launch points.
#pragma once

#include <cmath>

#include "gfx/degrees.h"
#include "world/kinds.h"

struct FramePoint {
    double x, y;
};

// The point d along heading from (x, y).
inline FramePoint frame_forward(double x, double y, double heading, double d)
{
    double dx = 0.0;
    double dy = 0.0;
    polar_to_velocity(heading, d, &dx, &dy);
    return {x + dx, y + dy};
}

// The point reached from (x, y) by stepping across dx to the right of heading and along dy.
inline FramePoint frame_step(double x, double y, double heading, double across, double along)
{
    FramePoint p = frame_forward(x, y, heading, along);
    return frame_forward(p.x, p.y, heading + 90.0, across);
}

// The heading from (x0, y0) that points at (x1, y1), in (-270, 90] as the pen gives it.
inline double frame_face(double x0, double y0, double x1, double y1)
{
    return std::atan2(y0 - y1, x0 - x1) / kDegToRad - 90.0;
}
