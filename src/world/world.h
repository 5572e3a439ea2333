// The world's fixed dimensions, shared by every subsystem that places or clamps things.
#pragma once

constexpr double kWorldWidth = 4480.0;   // x runs from 0 at the left end to here
constexpr double kBandHeight = 480.0;    // y runs from 0 at the top of the play band to here
constexpr double kGroundTop = 370.0;     // the ground band runs from here down to kBandHeight
