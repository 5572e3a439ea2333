// Reads the command line: at most one option, and the file of those that take one.
#include "shell/command_line.h"

#include <cstring>

namespace {

struct OptionWord {
    const char* word;
    RunMode mode;
    bool takes_file;
};

// Searched in order by command_line_parse; takes_file decides whether argv[2] is the option's
// FILE, and so whether three words or two make a full command line.
constexpr OptionWord kOptions[] = {
    {.word = "--record", .mode = RUN_RECORD, .takes_file = true},
    {.word = "--play", .mode = RUN_PLAY, .takes_file = true},
    {.word = "--timedemo", .mode = RUN_TIMEDEMO, .takes_file = true},
    {.word = "--help", .mode = RUN_HELP, .takes_file = false},
    {.word = "--version", .mode = RUN_VERSION, .takes_file = false},
};

CommandLine bad(const char* problem, const char* word)
{
    return CommandLine{.mode = RUN_BAD_USAGE, .file = nullptr, .problem = problem, .word = word};
}

}  // namespace

CommandLine command_line_parse(int argc, const char* const* argv)
{
    if (argc <= 1)
        return CommandLine{.mode = RUN_GAME, .file = nullptr, .problem = nullptr, .word = nullptr};
    const char* word = argv[1];
    for (const OptionWord& o : kOptions) {
        if (std::strcmp(word, o.word) != 0)
            continue;
        // The argc of a correct call: program, option and, for a file option, its FILE. For
        // example "--play demo" gives argc 3 and wanted 3.
        const int wanted = o.takes_file ? 3 : 2;
        // An empty FILE argument counts as missing.
        if (o.takes_file && (argc < 3 || argv[2][0] == '\0'))
            return bad("%s needs a FILE", word);
        // The first surplus word is named: "--help x" has argc 3 and wanted 2, so "x" is reported.
        if (argc > wanted)
            return bad("unexpected argument %s (one option at a time)", argv[wanted]);
        return CommandLine{.mode = o.mode, .file = o.takes_file ? argv[2] : nullptr, .problem = nullptr,
                           .word = nullptr};
    }
    // Only argv[1] is matched. A word starting with '-' that no entry matches is an unknown
    // option; any other word is unexpected.
    return bad(word[0] == '-' ? "unknown option %s" : "unexpected argument %s", word);
}
