// Program-wide shell state: the clocks, the flags the loop obeys and the draw buffer.
// Words touched by the timer and window threads are relaxed atomics; the rest is main-thread only.
#pragma once
#include <atomic>
#include <cstdint>

struct BITMAP;

constexpr int kTicksPerSecond = 100;

// Flags hold 0 (false) or -1 (true); any non-zero value counts as set.
constexpr int kTrue = -1;

// Written by the timer thread.
extern std::atomic<uint32_t> tick_counter;   // 100 Hz ticks since the loop was armed; never stops
// tick_counter as the frame being drawn saw it: latched as each frame starts, so that every part
// of one picture reads one value (the timer may tick while it is drawn) and a recording can
// note it. Pictures that move with the never-stopping clock (menus, title, banner, HUD, high
// scores) read this.
extern uint32_t frame_clock;
extern std::atomic<int> frames_drawn;        // frames since the last 1 Hz callback
extern std::atomic<int> fps_shown;           // frames drawn during the last whole second
// Written by the timer thread instead of tick_counter while a recording plays back: the player
// paces itself by it and sets tick_counter to the recorded tick's number.
extern std::atomic<uint32_t> wall_clock;

// Written by the window thread (close button, display switch) or the menus.
extern std::atomic<int> quit_requested;
extern std::atomic<int> close_requested;
extern std::atomic<int> switched_out;

// Main thread only.
extern int menu_open;      // a menu is shown over the game; game_clock stands still
extern int game_clock;     // ticks of play while menu_open is clear; reset by every game set-up
extern int show_fps;       // draw the frames-per-second overlay

extern BITMAP* draw_buffer;   // what the current frame is drawn into
extern BITMAP* spare_page;    // with page flipping: the page now on show
extern int page_flipping;
