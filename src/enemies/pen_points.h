// Aims and points of the enemies worked out with the pen, so that they round exactly as the
// pen does; the pen is left as it was for the drawing that shares it.
#pragma once

struct PenPoint {
    double x, y;
};

// Degrees, 0 up and 90 right, in the pen's range (-270, 90]: the heading from one world
// point towards another.
double face_point_heading(double from_x, double from_y, double to_x, double to_y);

// The world point the pen reaches from (x, y) turned to heading and sent forward d, walked
// at step scale 1 and with y growing downwards whatever scale or mirroring a drawing left.
PenPoint pen_walk_forward(double x, double y, double heading, double d);
