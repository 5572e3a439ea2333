// The current screen and the switch between screens.
#include "shell/screen_state.h"

namespace {

void nothing() {}

const ScreenState* current_state = &none_screen;
StateSwitchWatch switch_watch = nullptr;

}  // namespace

// Current before the first switch, so that switch can always call leave.
const ScreenState none_screen = {
    .enter = nothing,
    .update = nothing,
    .draw = nothing,
    .leave = nothing,
};

const ScreenState* state_switch(const ScreenState* next)
{
    if (switch_watch)
        switch_watch(current_state, next);
    // leave runs while the old screen is still current; enter runs with the new one current.
    current_state->leave();
    current_state = next;
    current_state->enter();
    return current_state;
}

void state_update() { current_state->update(); }

void state_draw() { current_state->draw(); }

const ScreenState* state_current() { return current_state; }

void state_switch_watch(StateSwitchWatch watch) { switch_watch = watch; }
