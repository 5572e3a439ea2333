// Tests that run part of their work in a child process of their own: a save under a file size
// limit, a copy of the game beside another, a process killed mid-save.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a forked child and answers its exit status (-1 when it did not exit).
template <typename Body>
int in_child(Body body)
{
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// How many names in the working directory start with prefix.
inline int names_starting(const char* prefix)
{
    DIR* dir = opendir(".");
    if (!dir)
        return -1;
    int n = 0;
    while (const dirent* e = readdir(dir))
        n += std::string(e->d_name).starts_with(prefix) ? 1 : 0;
    closedir(dir);
    return n;
}

// In a child: its stderr goes into a pipe, so that what it said can be checked without a file
// (a file size limit would stop that too) and without waiting when it said nothing.
struct StderrPipe {
    int read_fd = -1;

    bool start()
    {
        int fds[2];
        if (pipe2(fds, O_NONBLOCK) != 0 || dup2(fds[1], STDERR_FILENO) < 0)
            return false;
        read_fd = fds[0];
        return true;
    }
    // Whether what was said so far begins with start.
    bool said(const char* start) const
    {
        char line[256] = {};
        return read(read_fd, line, sizeof line - 1) > 0 && std::string(line).starts_with(start);
    }
};
