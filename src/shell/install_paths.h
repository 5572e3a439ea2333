// Where the files live: beside the program when it runs from its build directory, or, for an
// installed copy, the sounds in its share directory and the settings and scores in the user's
// data directory.
#pragma once
#include <cstddef>

// The user's data directory for the game: $XDG_DATA_HOME/vorplex when that is an absolute
// path, else $HOME/.local/share/vorplex. Writes it into out; false when neither is usable
// (or out is too small).
bool install_data_dir(const char* xdg_data_home, const char* home, char* out, size_t size);

// Makes a directory and any missing parents; true when it exists afterwards.
bool install_make_dirs(const char* path);

// The sounds of an installed copy, found from the folder holding the program: the sfx folder
// of its share directory, in the prefix layout or in Debian's games layout. Writes the first
// that exists into out; false when neither does (a copy in its build directory) or out is too
// small.
bool install_find_sounds(const char* program_dir, char* out, size_t size);

// At start-up, before the configuration file is opened. An installed copy (its sounds found
// beside it in the share directory) works in the user's data directory, made when missing,
// and loads its sounds from where they were installed. A copy without installed sounds
// beside it changes nothing: its files stay in the working directory.
void install_paths_setup();
