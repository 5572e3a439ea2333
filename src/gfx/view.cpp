// The View's variables; the camera and zoom of the game screen move them.
#include "gfx/view.h"

double view_w = 640.0;
double view_h = 480.0;
double zoom = 1.0;
double scroll_x = 0.0;
double centre_x = 320.0;
double band_top = 0.0;
