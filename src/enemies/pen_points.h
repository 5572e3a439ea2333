// The heading from one world point towards another, as the pen's face-point gives it.
#pragma once

// Degrees, 0 up and 90 right, in the pen's range (-270, 90]; the pen is left as it was.
double face_point_heading(double from_x, double from_y, double to_x, double to_y);
