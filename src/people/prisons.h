// The prison buildings that hold the people.
#pragma once

// A blast at ground x within reach of a closed door opens it; returns -1 when it did, else 0.
int prison_door_hit(double x, double reach);
void prisons_reset();
void prisons_release();
void prisons_draw();
