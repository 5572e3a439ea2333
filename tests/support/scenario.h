// Scenario harness: drives the real screens tick by tick with scripted input and draws them
// into a 640 x 480 memory bitmap, through the same tick and frame steps as the game's loop.
//
// scenario_start() starts Allegro without a display, sets 32-bit colour, makes the memory
// bitmap the draw buffer (cleared to black), puts the view at 640 x 480 (zoom 1), the pen in
// its start-up state with the real polygon filler, builds the colour table, restores every
// setting to its default, zeroes the clocks and flags, sets rng_seed to kScenarioSeed, installs
// an empty input script, lets the input layer see the pad at rest (so the first button pressed
// is a new one, whatever an earlier scenario held) and leaves the current screen for none_screen.
//
// Each scenario_tick() raises tick_counter by one and runs one tick exactly as the main loop
// does: input_poll, the Alt+Enter check, state_update, game_clock + 1 unless menu_open.
// Held keys stay held until released; typed keys queue and arrive one per tick.
//
//   scenario_start();
//   scenario_switch(&game_screen);          // leave the current screen, enter this one
//   scenario_hold_buttons(BUTTON_LEFT);     // the key behind each button bit is held
//   scenario_tick(50);
//   int t = scenario_tick_until([] { return saucer.landed != 0; }, 500);
//   scenario_release_all();
//   scenario_type(KEY_ESC, 27);             // delivered on the next tick
//   scenario_tick();
//   scenario_draw();                        // one frame into the memory bitmap
//   Rgb sky = scenario_pixel(320, 10);
//   EXPECT_EQ(sky, (Rgb{0, 0, 0}));
//
// Joystick: scenario_input() is the installed script; set joy_buttons (bit b: button b held)
// and the stick fields, and the joy_enabled setting.
#pragma once

#include <cstdint>
#include <initializer_list>

struct BITMAP;
struct InputScript;
struct ScreenState;

constexpr uint32_t kScenarioSeed = 12345;
constexpr int kScenarioWidth = 640;
constexpr int kScenarioHeight = 480;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

void scenario_start();
// state_switch, as a screen or menu handler would do it.
void scenario_switch(const ScreenState* next);

// Held controls: each ButtonMask bit holds its key (arrows, Z, C, X); or library scancodes.
void scenario_hold_buttons(int mask);
void scenario_release_buttons(int mask);
void scenario_hold_keys(std::initializer_list<int> scancodes);
void scenario_release_keys(std::initializer_list<int> scancodes);
void scenario_release_all();   // keys, joystick buttons and stick
// One typed key (library scancode and character), queued behind any earlier ones.
void scenario_type(int scancode, int character);

void scenario_tick(int n = 1);
// Ticks until done() holds (checked before each tick), at most limit; returns the ticks run.
int scenario_tick_until(bool (*done)(), int limit);
// One frame of the current screen, with the frame-rate overlay, into the memory bitmap.
void scenario_draw();

Rgb scenario_pixel(int x, int y);
BITMAP* scenario_bitmap();
InputScript& scenario_input();
// Times Alt+Enter reached the shell since scenario_start (the harness changes no mode).
int scenario_alt_enters();
