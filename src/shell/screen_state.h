// Screens: a fixed table of four handlers, and the switch between them.
#pragma once

struct ScreenState {
    void (*enter)();   // the screen becomes current; resets its own state
    void (*update)();  // once per logic tick
    void (*draw)();    // once per drawn frame, draw buffer acquired
    void (*leave)();   // another screen replaces this one
};

extern const ScreenState none_screen;

// leave the current screen, make next current, enter it; returns the new current screen.
const ScreenState* state_switch(const ScreenState* next);
void state_update();
void state_draw();
const ScreenState* state_current();
