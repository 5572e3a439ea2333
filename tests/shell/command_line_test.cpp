// The command line: no argument plays, one option chooses what else to do, and anything the
// game does not take is a usage error naming the argument.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/command_line.h"

namespace {

struct Case {
    std::vector<const char*> args;   // after the program's name
    RunMode mode;
    const char* file;                // expected FILE, or nullptr
    const char* word;                // for a usage error: the argument it names
};

const Case kCases[] = {
    {.args = {}, .mode = RUN_GAME, .file = nullptr, .word = nullptr},
    {.args = {"--record", "a.vrec"}, .mode = RUN_RECORD, .file = "a.vrec", .word = nullptr},
    {.args = {"--play", "dir/b.vrec"}, .mode = RUN_PLAY, .file = "dir/b.vrec", .word = nullptr},
    {.args = {"--timedemo", "-odd-name"}, .mode = RUN_TIMEDEMO, .file = "-odd-name", .word = nullptr},
    {.args = {"--help"}, .mode = RUN_HELP, .file = nullptr, .word = nullptr},
    {.args = {"--version"}, .mode = RUN_VERSION, .file = nullptr, .word = nullptr},
    // Usage errors.
    {.args = {"--fullscreen"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "--fullscreen"},
    {.args = {"-h"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "-h"},
    {.args = {"game.vrec"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "game.vrec"},
    {.args = {"--play"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "--play"},
    {.args = {"--record", ""}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "--record"},
    {.args = {"--play", "a.vrec", "--timedemo"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "--timedemo"},
    {.args = {"--version", "--help"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "--help"},
    {.args = {"--play=a.vrec"}, .mode = RUN_BAD_USAGE, .file = nullptr, .word = "--play=a.vrec"},
};

TEST(CommandLine, EachArgumentListGivesItsModeFileOrError)
{
    for (const Case& c : kCases) {
        std::vector<const char*> argv = {"vorplex"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* a : argv)
            shown += std::string(a) + " ";
        SCOPED_TRACE(shown);
        const CommandLine cl = command_line_parse(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(cl.mode, c.mode);
        if (c.file) {
            EXPECT_STREQ(cl.file, c.file);
        }
        if (c.mode == RUN_BAD_USAGE) {
            EXPECT_STREQ(cl.word, c.word);
            ASSERT_NE(cl.problem, nullptr);
            EXPECT_NE(std::strstr(cl.problem, "%s"), nullptr);   // the argument goes into the line
        }
    }
}

}  // namespace
