// The chopper and its hangar.
#pragma once

void chopper_update();
void chopper_draw();
int chopper_in_hangar();                       // non-zero until it has left its hangar
void hangar_draw();
int chopper_hit(double x, double y, double r); // -1 when hit
void chopper_stop_sound();
