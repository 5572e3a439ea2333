// Saving a file whole: a kill at any moment or a failed write leaves the old file or the new
// one; two processes saving at once never meet; what earlier saves left at the temporary name
// is never followed, opened or waited on.
#include <gtest/gtest.h>

#include "shell/file_save.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string read_file(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const char* path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

bool save_text(const char* path, const std::string& text)
{
    return file_save(path, text.data(), text.size());
}

// The number of a process that has ended.
pid_t gone_pid()
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

class FileSave : public ::testing::Test {
protected:
    ScratchDir scratch{"vorplex_file_save"};
    void SetUp() override { alarm(60); }   // a save that blocks fails the test instead of hanging it
    void TearDown() override { alarm(0); }
};

TEST_F(FileSave, AProcessKilledAtAnyMomentOfItsSavesLeavesTheOldOrTheNewFile)
{
    // Two contents of different lengths: a file cut short or mixed from both is neither.
    const std::string kOld(40000, 'o');
    const std::string kNew(70000, 'n');
    ASSERT_TRUE(save_text("player.file", kOld));
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0;; ++i)
                save_text("player.file", i % 2 ? kOld : kNew);
        }
        usleep(static_cast<useconds_t>(200 + 397 * round % 3000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string now = read_file("player.file");
        ASSERT_TRUE(now == kOld || now == kNew) << now.size() << " bytes";
    }
    // What the killed saves left behind goes with the next save.
    ASSERT_TRUE(save_text("player.file", kOld));
    EXPECT_EQ(names_starting("player.file."), 0);
}

TEST_F(FileSave, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile)
{
    write_file("player.file", "old content\n");
    // A file size limit makes every write past it fail, as a full disk does.
    const int status = in_child([] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {.rlim_cur = 4, .rlim_max = RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = save_text("player.file", "the new content, longer than four bytes\n");
        _exit(saved ? 1 : (errno == EFBIG ? 0 : 2));
    });
    EXPECT_EQ(status, 0) << "1: reported as saved; 2: errno does not say why";
    EXPECT_EQ(read_file("player.file"), "old content\n");
    EXPECT_EQ(names_starting("player.file."), 0);
}

TEST_F(FileSave, TwoProcessesSavingTheSameFileAtOnceNeverMeet)
{
    // With one temporary name for both, one's rename takes the other's half-written file, or one
    // finds the name taken and fails.
    const std::string kA(30000, 'a');
    const std::string kB(50000, 'b');
    auto saver = [](const std::string* text) {
        return [text] {
            for (int i = 0; i < 150; ++i)
                if (!save_text("shared.file", *text))
                    _exit(1);
        };
    };
    const pid_t a = fork();
    if (a == 0) {
        saver(&kA)();
        _exit(0);
    }
    EXPECT_EQ(in_child(saver(&kB)), 0) << "a save failed";
    int status = 0;
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    const std::string now = read_file("shared.file");
    EXPECT_TRUE(now == kA || now == kB) << now.size() << " bytes";
    EXPECT_EQ(names_starting("shared.file."), 0);
}

TEST_F(FileSave, WhatIsLeftAtTheTemporaryNameIsNeitherFollowedNorOpenedNorWaitedOn)
{
    struct Case {
        const char* what;
        const char* leftover;   // made before the save
        bool (*make)(const char* name);
        bool stays;             // left where it was (a directory, another copy's file)
    };
    const std::string dead_temp = "player.file.tmp-" + std::to_string(gone_pid()) + "-0";
    const std::string live_temp = "player.file.tmp-1-0";   // init never ends
    const Case kCases[] = {
        {"a link to a file of the player's", "player.file.tmp",
         [](const char* name) { return symlink("victim", name) == 0; }, false},
        {"a link nowhere", "player.file.tmp",
         [](const char* name) { return symlink("no/such/dir/file", name) == 0; }, false},
        {"a pipe", "player.file.tmp", [](const char* name) { return mkfifo(name, 0644) == 0; }, false},
        {"a directory", "player.file.tmp",
         [](const char* name) {
             if (mkdir(name, 0755) != 0)
                 return false;
             write_file((std::string(name) + "/kept").c_str(), "x");
             return true;
         },
         true},
        {"a half-written file", "player.file.tmp",
         [](const char* name) {
             write_file(name, "half");
             return true;
         },
         false},
        {"a link left by a copy that was killed", dead_temp.c_str(),
         [](const char* name) { return symlink("victim", name) == 0; }, false},
        {"a pipe of a copy still running", live_temp.c_str(),
         [](const char* name) { return mkfifo(name, 0644) == 0; }, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system("rm -rf player.file*"), 0);
        write_file("victim", "the player's other file\n");
        write_file("player.file", "old\n");
        ASSERT_TRUE(c.make(c.leftover));
        EXPECT_TRUE(save_text("player.file", "new\n"));
        EXPECT_EQ(read_file("player.file"), "new\n");
        EXPECT_EQ(read_file("victim"), "the player's other file\n");
        struct stat st;
        EXPECT_EQ(lstat(c.leftover, &st) == 0, c.stays);
        EXPECT_EQ(names_starting("player.file."), c.stays ? 1 : 0);
    }
    ASSERT_EQ(std::system("rm -rf player.file*"), 0);
}

}  // namespace
