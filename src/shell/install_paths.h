// Where the files live: the sounds beside the program, or an installed copy's in its share
// directory; the settings, scores and last game in the working directory, or an installed
// copy's in the user's data directory.
#pragma once
#include <cstddef>
#include <cstdio>

// The user's data directory for the game: $XDG_DATA_HOME/vorplex when that is an absolute
// path, else $HOME/.local/share/vorplex. Writes it into out; false when neither is usable
// (or out is too small).
bool install_data_dir(const char* xdg_data_home, const char* home, char* out, size_t size);

// Makes a directory and any missing parents; true when it exists afterwards.
bool install_make_dirs(const char* path);

// Where the sounds are, seen from the folder holding the program.
enum SoundsFound {
    SOUNDS_NOT_FOUND,        // neither place: "sfx" in the working directory is all there is
    SOUNDS_BESIDE_PROGRAM,   // the sfx folder beside the program: a copy run where it lies
    SOUNDS_INSTALLED,        // the sfx folder of an installed copy's share directory
};
// Looks beside the program first, then in the share directory, in the prefix layout or in
// Debian's games layout; writes the folder found into out (nothing found when out is too
// small).
SoundsFound install_find_sounds(const char* program_dir, char* out, size_t size);

// An installed copy's files: the user's data directory, made when missing, becomes the working
// directory. When there is none that can be used (HOME unset or empty, a file in the way, no
// right to make or enter it) the files stay in the working directory, and one line on note
// says so and where they go. True when the data directory is in use.
bool install_use_data_dir(const char* xdg_data_home, const char* home, FILE* note);

// At start-up, before the configuration file is opened. The sounds are loaded from the sfx
// folder beside the program, else from an installed copy's share directory, else from "sfx"
// in the working directory. An installed copy works in the user's data directory; a copy with
// its sounds beside it, or none, keeps its files in the working directory.
void install_paths_setup();
