// The recorded games kept with the tests, made afresh: a rescue on easy, a game lost on
// normal, a busy game on hard, a duel on hard and landings near released people on easy,
// each from the program's start-up.
#pragma once

#include <string>

// Plays the game named kind ("rescue", "lost", "busy", "duel" or "reach") in the harness and
// records it into path. False, with the reason in error, when the game did not turn out as its name says.
bool regression_game_make(const std::string& kind, const char* path, std::string* error);
