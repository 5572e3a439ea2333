// The message in the middle of the screen, and the HUD with its radar.
#pragma once

// Shows text growing from start_scale to end_scale over steps ticks, then holds it
// for hold ticks (-1: until replaced; 0: clears the message).
void message_show(const char* text, double start_scale, double end_scale, int steps, int hold);
void message_step();
void message_draw();
void hud_draw();
void hud_reset();   // clears the three counter records; the game screen's enter calls it
