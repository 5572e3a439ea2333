// The home base at the right end of the world.
#pragma once

constexpr double kHomeBaseX = 4224.0;

void home_base_update();
void home_base_draw();
void home_base_stop_beam();
