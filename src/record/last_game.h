// The last game kept: every game, from "Play" to the high-score screen's end (or to its abort),
// is recorded into memory and written as last.vrec when it is over, so that the player can
// watch it again or hand it on. Nothing is allocated or written while the game runs.
#pragma once

// From now on, every game is recorded and written to path (in the directory where the game
// keeps its files) when it ends. The path is kept, not copied.
void last_game_keep(const char* path);
// Stops keeping games; a game being recorded is dropped.
void last_game_stop();
// At shutdown: a game still being recorded is written as it stands.
void last_game_write_now();
