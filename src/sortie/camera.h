// The game screen's horizontal camera, the zoom of the View and the flashing scene colour.
#pragma once

// Ticks of sky and ground flashing after a hit on the saucer; counts down in the tick.
extern int flash_timer;

void camera_place(double x);
void zoom_set(double f);     // zoom = 7 * f
void zoom_add(double d);
void zoom_scale(double f);
void zoom_apply();           // clamp to 1..7, recompute the view and the output scale

// Sets the pen colour to palette entry i, or to the flash colours while flash_timer runs.
void scene_colour(int i);
