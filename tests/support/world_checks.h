// Checks of the whole world's state that must hold after every tick of any game: the pools'
// lists, finite positions, the people accounting and the ranges of the game's counters.
// Tests that play long games call world_broken() after each tick.
#pragma once

#include <string>

// An empty string when every check holds, else what broke first. The people are counted
// from what they are, and the counters people_alive and people_lifting must agree with them.
// count_people false leaves out the sum over all the people, which the debug rescue key
// overrides on purpose (everybody not lost counts as saved at once, while people are still
// out and inside).
std::string world_broken(bool count_people = true);

// Every person of the game by what they are now.
struct PeopleCount {
    int alive;     // person records in mid_pool whose life has not ended (lifting included)
    int lifting;   // of those, rising in the home base's beam
    int killed;    // person records ended by a blast, waiting for the pool's walk
    int aboard;    // the saucer's passengers
    int inside;    // still in the prisons
    int lost, saved;
};
PeopleCount people_count();
