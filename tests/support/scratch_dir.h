// A fresh, empty working directory for a test that reads and writes the game's files by their
// plain names; the directory and everything in it is removed afterwards.
//
//   ScratchDir scratch("vorplex_scores");   // mkdtemp under /tmp, then chdir into it
//   ... write "scores.save" ...
//   scratch.leave();                        // chdir back and remove it (also done on destruction)
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

class ScratchDir {
public:
    explicit ScratchDir(const char* prefix)
    {
        EXPECT_NE(getcwd(old_cwd_, sizeof old_cwd_), nullptr);
        std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
            return;
        }
        path_ = pattern;
        EXPECT_EQ(chdir(path_.c_str()), 0);
    }
    ~ScratchDir() { leave(); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void leave()
    {
        if (path_.empty())
            return;
        EXPECT_EQ(chdir(old_cwd_), 0);
        const std::string cmd = "rm -rf '" + path_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        path_.clear();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    char old_cwd_[4096] = {};
};
