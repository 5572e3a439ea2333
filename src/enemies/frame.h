// Points in a turned frame, walked the way the pen walks in the world (heading 0 up the
// screen, 90 to the right, y growing downwards), for the enemies' muzzles and launch points.
// Positions and faced headings are rounded to 0.001 as the pen rounds them, so that aims and
// hits on a boundary come out the same as a pen walk.
#pragma once

#include <cmath>
#include <cstdint>

#include "gfx/degrees.h"

struct FramePoint {
    double x, y;
};

// To the nearest 0.001, halves away from zero.
inline double frame_round(double v)
{
    double scaled = v * 1000.0;
    scaled += scaled >= 0.0 ? 0.5 : -0.5;
    return static_cast<int32_t>(scaled) * 0.001;
}

// The point reached from (x, y) by stepping across dx to the right of heading and along dy.
inline FramePoint frame_step(double x, double y, double heading, double across, double along)
{
    const double h = heading * kDegToRad;
    const double right = h + 90.0 * kDegToRad;
    return {frame_round(x + along * std::sin(h) + across * std::sin(right)),
            frame_round(y - along * std::cos(h) - across * std::cos(right))};
}

// The point d along heading from (x, y).
inline FramePoint frame_forward(double x, double y, double heading, double d)
{
    return frame_step(x, y, heading, 0.0, d);
}

// The heading from (x0, y0) that points at (x1, y1), in (-270, 90] as the pen gives it.
inline double frame_face(double x0, double y0, double x1, double y1)
{
    return frame_round(std::atan2(y0 - y1, x0 - x1) / kDegToRad - 90.0);
}
