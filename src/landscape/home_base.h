// The home base at the right end of the world.
#pragma once

constexpr double kHomeBaseX = 4224.0;

// The pad's light colour (r, g, b), animated while people are lifted; the beam sparks take
// their colour from it. Starts at (32, 32, 32); nothing resets it between games.
inline float home_base_light[3] = {32.0f, 32.0f, 32.0f};

void home_base_update();
void home_base_draw();
void home_base_stop_beam();
