// Stand-in for the home base until the rescue loop arrives: nothing stands there yet.
#include "landscape/home_base.h"

HomeBase home_base = {.x = kHomeBaseX, .y = 399.0, .state = HOME_BASE_IDLE, .beam_voice = -1};

void home_base_update() {}
void home_base_draw() {}
void home_base_stop_beam() {}
int home_base_beam_test(double) { return 0; }
