// The scripted games kept with the tests that show single rules at their edges: a duel on
// hard, and landings at a spread of distances from released people on easy.
#pragma once

#include <string>

// Plays the game named kind ("duel" or "reach") in the harness and records it into path.
// False, with the reason in error, when the game did not turn out as scripted.
bool scripted_game_make(const std::string& kind, const char* path, std::string* error);
