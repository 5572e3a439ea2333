// The player's files as the program's start-up and shutdown handle them: the settings
// (vorplex.cfg), the high-score tables (scores.save) and the last game (last.vrec). Read at
// start-up; written at the normal shutdown, after a signal, or when the display is lost;
// never before they were read (a start-up cut short must not write defaults over them) and
// only once.
#pragma once

// Reads the files.
void player_files_load();
// The start-up went through: from now on the files are the game's to save.
void player_files_in_play();
// Writes every file, once, and only after player_files_in_play. Safe to call from any thread
// (a signal's or a lost display's shutdown); this is the save handed to the signal watch.
void player_files_save();

// For the tests: back to the program's start (not in play, nothing saved).
void player_files_reset();
