// Ending the program from outside: SIGTERM, SIGINT and SIGHUP (a desktop logging out, Ctrl+C)
// and the X server going away. The player's files are saved in every case, and the program
// always ends promptly, whatever order these come in.
#pragma once

// How long the normal shutdown may take after a signal before the program saves what it can
// and ends on the spot: the library's own teardown can block on a display that is gone.
constexpr int kShutdownGraceMs = 1500;

// At the very start, before the library starts any thread: SIGTERM, SIGINT and SIGHUP are
// blocked in every thread, so that no signal handler (the library installs its own, which
// tears the library down inside the handler) ever runs for them. A child the program starts
// (the library's message box) gets them back as the program was given them, and is ended with
// SIGTERM when the program ends.
void signals_block();
// Starts the thread that takes those signals: the first one asks the main loop to quit
// (normal shutdown, exit 0); should the program still be alive kShutdownGraceMs later, that
// thread calls save and ends the program with status 0. save may be nullptr (nothing to save).
void signals_watch(void (*save)());
// Once the display is open: a lost connection to the X server calls save and ends the program
// with status 0 at once, without touching the display again.
void signals_watch_display(void (*save)());
// The status the program ends with, from now on, when a signal or the display's loss ends it
// (0 until set): a start that has failed keeps its failure's status while its message is on
// show.
void signals_exit_status(int status);
