// A seeded random player for whole sessions, as a person at the keyboard would play one: at
// the title it ends the intro, picks its difficulty in the Title menu and starts a game; in
// the game the random bot flies, fires, lands and boards, and now and then the player pauses
// through the pause menu (looking round it before "continue"), holds a zoom key, raises the
// alert with the debug key (rarely ending the game with the departure instead), cuts the
// wreck's wait short or steps the tally on; a game that goes on too long is left through
// "abort"; on the high-score screen it types its initials. Every choice comes from its own
// seed and what the screens show, and is made through the harness's keys, so a recording of
// the session holds all of it.
#pragma once

#include <cstdint>

#include "support/bot.h"

struct Player {
    uint32_t seed;
    Bot bot;
    int difficulty;    // the one it picks in the Title menu
    int wait;          // ticks before its next key in a menu or on the high-score screen
    int paused_for;    // ticks left to look round the pause menu
    int zoom_key;      // scancode held, 0 for none
    int zoom_ticks;    // ticks left to hold it
    int debug_ticks;   // ticks left holding the debug modifier
    int game_ticks;    // ticks in the game screen this game
    int initials;      // initials still to type
    bool aborting;     // the game went on too long: leaving through "abort"
    bool game_seen;    // the game screen was entered
    bool rescued;      // the debug rescue was used in this game: the people accounting is off
};

// Games longer than this are left through the pause menu's "abort".
constexpr int kPlayerLongestGame = 40000;

void player_start(Player* player, uint32_t seed, int difficulty);
// Sets this tick's held keys and typed key on the harness's script.
void player_act(Player* player);
// The player went through a game and is back on the title screen.
bool player_done(const Player& player);
