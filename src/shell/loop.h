// The fixed-step main loop: logic ticks at 100 a second, frames as the frame-skip setting allows.
// The tick and frame steps are shared by the real loop and the test harness.
#pragma once
#include <cstdint>

// More pending ticks than this are dropped: a slow machine slows the game down instead of
// spiralling.
constexpr uint32_t kMaxBacklog = 10;

// What readkey() reports for Enter while Alt is held: KEY_ENTER with character 0. Plain Enter
// carries character 13 and is an ordinary key.
constexpr int kAltEnterKey = 0x4300;

// The loop's own counters. Set up by loop_armed when the loop starts; nothing else resets them.
struct Loop {
    uint32_t ticks_done;     // ticks already processed
    int ticks_since_draw;    // ticks run since the last drawn frame
    int need_draw;           // flag: a tick reached the screen since the last frame
    void (*alt_enter)();     // what Alt+Enter does; the real loop toggles full screen
};

// Counters of a loop about to run its first pass: nothing done, a frame wanted.
Loop loop_armed(void (*alt_enter)());

// Decisions, from the counters alone.
bool loop_tick_pending(const Loop& loop, uint32_t now);
bool loop_backlog_too_long(const Loop& loop, uint32_t now);
bool loop_frame_due(const Loop& loop, int frameskip);
bool loop_is_alt_enter(int key_value);

// One logic tick: input, the Alt+Enter check, the screen's update, the clocks. Returns false
// when the tick phase must end (Alt+Enter handled, or the backlog dropped).
bool loop_tick(Loop& loop);
// Every pending tick, up to the catch-up limit.
void loop_tick_phase(Loop& loop);
// Draws one frame of the current screen into draw_buffer, with the frame-rate overlay, then
// tells the frame watch, when one is set (a recorder notes which ticks had a frame before them).
void loop_frame_draw(Loop& loop);
void loop_watch_frames(void (*watch)());   // nullptr: no watch
// Puts the drawn frame on screen: a page flip or a blit.
void loop_present();
// One pass of the main loop. Draws nothing while there is no draw buffer (a failed mode change
// has released it and the loop is about to end).
void loop_pass(Loop& loop);
// Passes until quit or close is requested.
void loop_run(Loop& loop);

// Alt+Enter in the running game: window to full screen or back. On failure the message is
// shown and the program quits through the normal shutdown.
void loop_toggle_window();
