// Where an installed copy finds its sounds (from its own folder, in either install layout) and
// where it keeps the player's files.
#include <gtest/gtest.h>

#include "shell/install_paths.h"
#include "support/scratch_dir.h"

#include <fstream>
#include <string>

#include <sys/stat.h>

namespace {

// Makes each folder named, relative to the scratch directory.
void make_dirs(std::initializer_list<const char*> dirs)
{
    for (const char* dir : dirs)
        ASSERT_TRUE(install_make_dirs(dir)) << dir;
}

TEST(InstallSounds, FoundFromTheProgramsFolderInEitherLayoutOnly)
{
    ScratchDir scratch("vorplex_install");
    const std::string root = scratch.path();
    make_dirs({"prefix/bin", "prefix/share/vorplex/sfx",             // cmake --install --prefix
               "usr/games", "usr/share/games/vorplex/sfx",           // the Debian package
               "build/sfx",                                         // a build directory
               "bare/bin", "bare/share/vorplex"});                  // a share folder, no sounds
    struct Case {
        const char* program_dir;
        const char* sounds;   // nullptr: not an installed copy
    };
    const Case kCases[] = {
        {"prefix/bin", "prefix/bin/../share/vorplex/sfx"},
        {"usr/games", "usr/games/../share/games/vorplex/sfx"},
        {"build", nullptr},
        {"bare/bin", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.program_dir);
        char out[4096];
        const std::string dir = root + "/" + c.program_dir;
        const bool found = install_find_sounds(dir.c_str(), out, sizeof out);
        ASSERT_EQ(found, c.sounds != nullptr);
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
    const std::string full = dir + "/../share/vorplex/sfx";
    char out[4096];
    EXPECT_FALSE(install_find_sounds(dir.c_str(), out, full.size()));   // no room for the NUL
    EXPECT_TRUE(install_find_sounds(dir.c_str(), out, full.size() + 1));
    EXPECT_EQ(std::string(out), full);
}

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
        const bool made = install_data_dir(c.xdg, c.home, out, sizeof out);
        ASSERT_EQ(made, c.expected != nullptr);
        if (c.expected) {
            EXPECT_STREQ(out, c.expected);
        }
    }
    char small[8];
    EXPECT_FALSE(install_data_dir("/data", nullptr, small, sizeof small));
}

TEST(InstallMakeDirs, MakesMissingParentsAndFailsWhereAFileIsInTheWay)
{
    ScratchDir scratch("vorplex_install");
    struct stat st;
    EXPECT_TRUE(install_make_dirs((scratch.path() + "/home/.local/share/vorplex").c_str()));
    ASSERT_EQ(stat("home/.local/share/vorplex", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_TRUE(install_make_dirs("home/.local/share/vorplex"));   // already there
    std::ofstream("file") << "x";
    EXPECT_FALSE(install_make_dirs("file"));
    EXPECT_FALSE(install_make_dirs("file/vorplex"));
    EXPECT_FALSE(install_make_dirs(""));
}

}  // namespace
