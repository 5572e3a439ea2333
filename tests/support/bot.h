// A seeded random player for long games: it picks a new goal for the scripted pilot every
// few seconds (hover somewhere, dash across with the guns aimed at the ground, land beside
// a prison or at the home base) and fires at random. Its choices come from its own seed, so
// a game is the game's seed plus the bot's.
#pragma once

#include <cstdint>

struct Bot {
    uint32_t seed;
    int ticks_left;     // until the next goal
    int mode;           // PilotMode
    double x, altitude;
    int fire_mask;      // guns held during this goal
};

void bot_start(Bot* bot, uint32_t seed);
// The ButtonMask for this tick.
int bot_buttons(Bot* bot);
