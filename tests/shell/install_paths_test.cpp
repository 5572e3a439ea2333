// Where an installed copy finds its sounds (from its own folder, in either install layout) and
// where it keeps the player's files.
#include <gtest/gtest.h>

#include "shell/install_paths.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes each folder named, relative to the scratch directory.
void make_dirs(std::initializer_list<const char*> dirs)
{
    // ASSERT_TRUE inside a void helper ends only this helper on failure, so the test goes on and a
    // later lookup fails instead; streaming dir names the folder that could not be made.
    for (const char* dir : dirs)
        ASSERT_TRUE(install_make_dirs(dir)) << dir;
}

TEST(InstallSounds, FoundBesideTheProgramThenInEitherInstalledLayout)
{
    // Every folder below is made under this scratch directory, and each group stands for one
    // program folder and the sound folders around it.
    ScratchDir scratch("vorplex_install");
    const std::string root = scratch.path();
    make_dirs({"prefix/bin", "prefix/share/vorplex/sfx",             // cmake --install --prefix
               "usr/games", "usr/share/games/vorplex/sfx",           // the Debian package
               "build/sfx",                                         // a build directory
               "both/bin/sfx", "both/share/vorplex/sfx",            // a copy beside an install
               "bare/bin", "bare/share/vorplex",                    // a share folder, no sounds
               "file"});
    // A plain file named sfx sits where the sounds folder would be, so the lookup has to reject a
    // path that exists but is not a folder ("file" expects SOUNDS_NOT_FOUND).
    std::ofstream(root + "/file/sfx") << "not a folder";
    struct Case {
        const char* program_dir;
        SoundsFound found;
        const char* sounds;
    };
    // The expected paths keep the program folder and its "../" as given, so the result is built by
    // appending and is never resolved. "both/bin" has both layouts, and the folder beside the
    // program wins there.
    const Case kCases[] = {
        {"prefix/bin", SOUNDS_INSTALLED, "prefix/bin/../share/vorplex/sfx"},
        {"usr/games", SOUNDS_INSTALLED, "usr/games/../share/games/vorplex/sfx"},
        {"build", SOUNDS_BESIDE_PROGRAM, "build/sfx"},
        {"both/bin", SOUNDS_BESIDE_PROGRAM, "both/bin/sfx"},
        {"bare/bin", SOUNDS_NOT_FOUND, nullptr},
        {"file", SOUNDS_NOT_FOUND, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.program_dir);
        char out[4096];
        const std::string dir = root + "/" + c.program_dir;
        // ASSERT here stops the whole test at the first case whose kind of result is wrong, so out
        // is never read after an unexpected answer.
        ASSERT_EQ(install_find_sounds(dir.c_str(), out, sizeof out), c.found);
        // out is checked only when a path is expected; after SOUNDS_NOT_FOUND the test makes no
        // demand on its contents.
        if (c.sounds) {
            EXPECT_EQ(std::string(out), root + "/" + c.sounds);
        }
    }
}

TEST(InstallSounds, APathLongerThanTheBufferIsNotTaken)
{
    ScratchDir scratch("vorplex_install");
    make_dirs({"bin", "share/vorplex/sfx"});
    const std::string dir = scratch.path() + "/bin";
    // full is exactly the string a found lookup writes, so its length is the boundary under test:
    // N characters need N + 1 bytes.
    const std::string full = dir + "/../share/vorplex/sfx";
    char out[4096];
    EXPECT_EQ(install_find_sounds(dir.c_str(), out, full.size()), SOUNDS_NOT_FOUND);   // no room for the NUL
    // With one more byte the same folder is taken, which shows the refusal above came from the
    // size alone.
    EXPECT_EQ(install_find_sounds(dir.c_str(), out, full.size() + 1), SOUNDS_INSTALLED);
    EXPECT_EQ(std::string(out), full);
}

// The variables are passed in as arguments, not read from the environment, so no case here changes
// the test's own environment.
TEST(InstallDataDir, XdgDataHomeWhenAbsoluteElseHome)
{
    struct Case {
        const char* what;
        const char* xdg;
        const char* home;
        const char* expected;   // nullptr: no data directory
    };
    const Case kCases[] = {
        {"XDG_DATA_HOME set", "/data", "/home/p", "/data/vorplex"},
        {"XDG_DATA_HOME relative, so invalid", "data", "/home/p", "/home/p/.local/share/vorplex"},
        {"XDG_DATA_HOME empty", "", "/home/p", "/home/p/.local/share/vorplex"},
        {"XDG_DATA_HOME unset", nullptr, "/home/p", "/home/p/.local/share/vorplex"},
        {"XDG_DATA_HOME alone", "/data", nullptr, "/data/vorplex"},
        {"HOME empty", nullptr, "", nullptr},
        {"neither", nullptr, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        char out[256];
        // made must be false exactly where no directory is expected; out is compared only when one
        // is.
        const bool made = install_data_dir(c.xdg, c.home, out, sizeof out);
        ASSERT_EQ(made, c.expected != nullptr);
        if (c.expected) {
            EXPECT_STREQ(out, c.expected);
        }
    }
    // "/data/vorplex" is 13 characters plus the NUL, 14 bytes in all, so an 8-byte buffer must be
    // refused instead of cut short.
    char small[8];
    EXPECT_FALSE(install_data_dir("/data", nullptr, small, sizeof small));
}

std::string working_dir()
{
    char here[4096];
    // Where getcwd fails (for example, a path longer than 4096 bytes), this returns "", which no
    // case expects, so the comparison fails.
    return getcwd(here, sizeof here) ? here : "";
}

// An installed copy works in its data directory; where that cannot be used, its files stay in
// the working directory, and one line says so and where they go.
TEST(InstallDataDir, AnUnusableOneLeavesTheFilesInTheWorkingDirectoryAndSaysWhere)
{
    ScratchDir scratch("vorplex_install");
    const std::string root = scratch.path();
    std::ofstream(root + "/a_file") << "x";
    const std::string xdg = root + "/xdg", home = root + "/home", file = root + "/a_file";
    struct Case {
        const char* what;
        const char* xdg;
        const char* home;
        std::string works_in;   // the working directory afterwards
        std::string named;      // what the line names beside the working directory ("": no line)
    };
    const Case kCases[] = {
        {"XDG_DATA_HOME, made", xdg.c_str(), "", xdg + "/vorplex", ""},
        {"HOME, made", nullptr, home.c_str(), home + "/.local/share/vorplex", ""},
        {"XDG_DATA_HOME a file", file.c_str(), home.c_str(), root, file + "/vorplex"},
        {"HOME a file", nullptr, file.c_str(), root, file + "/.local/share/vorplex"},
        {"HOME empty", nullptr, "", root, "HOME"},
        {"HOME unset", nullptr, nullptr, root, "HOME"},
        {"XDG_DATA_HOME relative, HOME unset", "xdg", nullptr, root, "HOME"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // A case that succeeds moves the working directory into the data directory, so each case
        // starts again from root.
        ASSERT_EQ(chdir(root.c_str()), 0);
        char* said = nullptr;
        size_t said_size = 0;
        // open_memstream collects what is written to note in memory, so the line can be checked
        // without a terminal.
        FILE* note = open_memstream(&said, &said_size);
        ASSERT_NE(note, nullptr);
        const bool used = install_use_data_dir(c.xdg, c.home, note);
        // said and said_size are only brought up to date on a flush or a close, so the stream is
        // closed before they are read.
        std::fclose(note);
        // The string is built from said_size and does not depend on where a NUL falls.
        const std::string line(said, said_size);
        std::free(said);
        EXPECT_EQ(working_dir(), c.works_in);
        EXPECT_EQ(used, c.named.empty());
        if (c.named.empty()) {
            EXPECT_EQ(line, "");
        } else {
            // There must be exactly one line, ending in a newline; line.back() is safe because the
            // count above needs at least one character.
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
            EXPECT_EQ(line.back(), '\n') << line;
            // The line must name the working directory as its last words, "kept in <root>", and
            // also the path or the variable that could not be used.
            EXPECT_NE(line.find("kept in " + root + "\n"), std::string::npos) << line;
            EXPECT_NE(line.find(c.named), std::string::npos) << line;
        }
    }
    // Whatever the last case did, the test ends with the scratch root as the working directory.
    ASSERT_EQ(chdir(root.c_str()), 0);
}

TEST(InstallMakeDirs, MakesMissingParentsAndFailsWhereAFileIsInTheWay)
{
    ScratchDir scratch("vorplex_install");
    struct stat st;
    EXPECT_TRUE(install_make_dirs((scratch.path() + "/home/.local/share/vorplex").c_str()));
    // The relative stat finds what the absolute call made, so this test relies on the working
    // directory being the scratch directory.
    ASSERT_EQ(stat("home/.local/share/vorplex", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(install_make_dirs("home/.local/share/vorplex"));   // already there
    std::ofstream("file") << "x";
    // A plain file in the way fails both as the target and as a parent; an empty path fails too.
    EXPECT_FALSE(install_make_dirs("file"));
    EXPECT_FALSE(install_make_dirs("file/vorplex"));
    EXPECT_FALSE(install_make_dirs(""));
}

}  // namespace
