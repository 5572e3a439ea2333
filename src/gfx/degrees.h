// The game's one degree-to-radian factor (pi taken as 3.141592654), used by every turn and heading.
#pragma once

constexpr double kDegToRad = 0.017453292522222223;
