// The three jets.
#pragma once

void jets_update();
void jets_draw();
int jet_hit(double x, double y, double r);   // -1 when a jet was hit
void jets_stop_sound();
