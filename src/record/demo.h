// Watching a recording in the game's window: --play in real time with sound (Space pauses and
// resumes, Right held runs it four times as fast, Esc or the close button ends it), --timedemo
// as fast as the machine draws, silent, with one line of figures at the end. A demo never
// writes the player's settings, tables or last game: it plays with those in the recording.
#pragma once

// The environment variable that asks a demo to write the digests of every tick into a file,
// as vorplex_replay --every 1 prints them (for tests that compare the two).
constexpr char kDigestsVariable[] = "VORPLEX_DIGESTS";

// Reads and checks the recording before anything else starts: the check values, and that every
// setting, the carried state and every tick is one this game could have written. On a bad file:
// one line on stderr naming it and what is wrong, and false.
bool demo_load(const char* path);
// The recording's settings and tables, in memory only, in place of the player's files.
void demo_use_recorded_settings();
// The recording's seed and its first screen: the title for a session, the game for a
// recording that starts at "Play".
void demo_enter_first_screen();
// Plays every recorded tick through the real screens; returns the exit status. timed: as fast
// as possible and print the figures; otherwise in real time under the viewer's keys.
int demo_run(bool timed);
