// The command line: with no arguments the game plays as always; one option records, plays a
// recording back, times the machine on one, or says what the program is.
#pragma once

enum RunMode {
    RUN_GAME,       // no arguments
    RUN_RECORD,     // --record FILE: play, and record the session into FILE
    RUN_PLAY,       // --play FILE: watch a recording in real time
    RUN_TIMEDEMO,   // --timedemo FILE: play a recording back as fast as the machine can
    RUN_HELP,       // --help
    RUN_VERSION,    // --version
    RUN_BAD_USAGE,  // anything else: the usage on stderr, exit 2
};

struct CommandLine {
    RunMode mode;
    const char* file;      // the FILE of --record, --play and --timedemo
    const char* problem;   // for RUN_BAD_USAGE: what was wrong, a format with one %s ...
    const char* word;      // ... for the argument it was about
};

// Exit statuses: a normal end, a usage error or a bad recording.
constexpr int kExitNormal = 0;
constexpr int kExitUsage = 2;

constexpr char kUsageText[] =
    "usage: vorplex [--record FILE | --play FILE | --timedemo FILE | --help | --version]\n"
    "  (no option)       play\n"
    "  --record FILE     play, and record the session into FILE\n"
    "  --play FILE       watch a recording: Space pauses, Right held runs it 4x, Esc ends it\n"
    "  --timedemo FILE   play a recording back as fast as possible and print the frame rate\n"
    "  --help            print this help\n"
    "  --version         print the game's version\n";

CommandLine command_line_parse(int argc, const char* const* argv);
