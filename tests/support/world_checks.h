// Checks of the whole world's state that must hold after every tick of any game: the pools'
// lists, finite positions, the people accounting and the ranges of the game's counters.
// Tests that play long games call world_broken() after each tick.
#pragma once

#include <string>

// An empty string when every check holds, else what broke first. count_people false leaves
// out the people accounting, which the debug rescue key overrides on purpose (everybody not
// lost counts as saved at once, while people are still out and inside).
std::string world_broken(bool count_people = true);

// The people outside the prisons: every live person Entity of the four kinds in mid_pool
// whose life has not ended.
int people_outside();
// The people still inside the prisons.
int people_in_prisons();
