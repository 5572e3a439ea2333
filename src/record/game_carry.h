// What a game takes over from the run before it. A game set up by "Play" does not start from
// nothing: the sortie name it shows reads the counters of the game before, the view and the
// home base's lights are as the title left them, the menus keep their selections, and the
// darts behind the high-score table drift on (drawing from the game's random numbers as they
// wrap), and the saucer's vanishing burst flickers on from where the last departure left its
// seed. A recording that starts at "Play" keeps all of that, so that it plays back exactly in
// any program, whatever that program did before: the world on every tick, and every frame to
// the pixel.
//
// tick_counter, which the menus, the high-score screen and the title animate by, is kept as
// the game's first tick saw it. A player raises the counter before it runs a tick, as the
// timer did before the recorded tick ran, so it is put back one lower.
#pragma once

#include <cstdint>

// Taken in two parts: as the title switches to the game (before the game's set-up changes
// anything), and as the game's first tick is polled (the menus and the title as the switching
// tick left them, and the clocks).
constexpr int kCarrySwitchInts = 15 + 1;          // the counters, the pad's state, the vanishing burst's seed
constexpr int kCarrySwitchDoubles = 9 + 50 * 9;    // the view, the darts
constexpr int kCarrySwitchFloats = 3;              // the home base's lights
constexpr int kCarryMenus = 9;
constexpr int kCarryTickInts = 4 + 2 * kCarryMenus + 4 + 2;
constexpr int kCarryTickDoubles = 4;
constexpr int kCarrySwitchBytes = 4 * kCarrySwitchInts + 8 * kCarrySwitchDoubles + 4 * kCarrySwitchFloats;
constexpr int kCarryTickBytes = 4 * kCarryTickInts + 8 * kCarryTickDoubles;
constexpr int kGameCarryBytes = kCarrySwitchBytes + kCarryTickBytes;

// Writes the first part into out[0 .. kCarrySwitchBytes); returns where it ended.
int game_carry_take_at_switch(uint8_t* out);
// Writes the second part into out[kCarrySwitchBytes .. kGameCarryBytes); returns where it ended.
int game_carry_take_at_first_tick(uint8_t* out);
// Whether carry holds only what a game can leave behind: every counter, clock, page, position,
// menu and the initials entry within the range the game itself keeps them in. Refused
// otherwise: a recording from anyone may carry anything. Changes nothing (called before the
// clock runs: it puts the carried values in place for a moment to read them).
bool game_carry_valid(const uint8_t* carry);
// Puts the first part back, switches to the game screen (its set-up runs as it did), and puts
// the second part back: the program stands where the recorded one stood before its first tick.
void game_carry_start_game(const uint8_t* carry);
