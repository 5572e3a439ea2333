// Stand-in for the home base until the rescue loop arrives: nothing stands there yet.
#include "landscape/home_base.h"

void home_base_update() {}
void home_base_draw() {}
void home_base_stop_beam() {}
