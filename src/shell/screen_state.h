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
// Called by every switch before the old screen's leave (nullptr: nobody watches). The last
// game's recording starts and ends by it.
using StateSwitchWatch = void (*)(const ScreenState* from, const ScreenState* to);
void state_switch_watch(StateSwitchWatch watch);
