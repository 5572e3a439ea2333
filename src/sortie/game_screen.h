// The game screen: one world tick in its fixed order, the frame's painting order and the end wait.
#pragma once

struct ScreenState;

extern const ScreenState game_screen;

// Ticks left before the next step of the end sequence; 0 = idle. Cleared by game_reset.
extern int end_countdown;
// Ticks the verdict or "the end" stays before the result tally starts.
constexpr int kEndMessageWait = 500;

// One world tick; called by the game screen's update.
void game_tick();

// The end checks of a tick; true when the game is over and the tick must stop there.
bool end_checks();
// "Perfect!", "Victory" or "Failure", by the people saved and lost.
const char* end_verdict();

// The world objects in their painting order (also used behind the title).
void entities_draw();

// Receives the name of each tick step as it runs; null in the game. Lets a test watch the order.
extern void (*game_tick_trace)(const char* step);
