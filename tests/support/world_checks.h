// Checks of the whole world's state that must hold after every tick of any game: the pools'
// lists, finite positions, the people accounting and the ranges of the game's counters.
// Tests that play long games call world_broken() after each tick.
#pragma once

#include <string>

// An empty string when every check holds, else what broke first.
std::string world_broken();

// The people outside the prisons: every live person Entity of the four kinds in mid_pool
// whose life has not ended.
int people_outside();
// The people still inside the prisons.
int people_in_prisons();
