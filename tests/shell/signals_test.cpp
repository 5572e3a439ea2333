// Ending the program from outside: each quit signal asks the loop to quit, a shutdown that
// hangs is cut short with the files saved, a lost X server saves and ends, a failed start keeps
// its status, and a child the program starts can be ended as any program can. Each case runs
// in a process of its own, as signals and exits would end the test program.
#include <gtest/gtest.h>

#include "shell/shell.h"
#include "shell/signals.h"

#include <csignal>
#include <cstdio>

#include <X11/Xlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exit codes the cases end their own process with, to tell what happened.
constexpr int kLoopAsked = 42;
constexpr int kLoopNeverAsked = 43;
constexpr int kChildAsExpected = 44;
constexpr int kChildOtherwise = 45;

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void note_saved() { std::fputs("files saved\n", stderr); }

// The program's start: the signals as a shell hands them over, then blocked and watched.
void start_watching(void (*save)())
{
    for (int signal : kQuitSignals)
        std::signal(signal, SIG_DFL);
    signals_block();
    signals_watch(save);
}

// The loop's view: whether quit_requested is set within a few seconds (the signal thread
// sets it on its own time).
bool loop_asked_to_quit()
{
    for (int i = 0; i < 500; ++i) {
        if (quit_requested.load())
            return true;
        usleep(10000);
    }
    return false;
}

class Signals : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(Signals, EachQuitSignalAsksTheLoopToQuit)
{
    for (int signal : kQuitSignals) {
        SCOPED_TRACE(strsignal(signal));
        EXPECT_EXIT(
            {
                start_watching(note_saved);
                kill(getpid(), signal);
                _exit(loop_asked_to_quit() ? kLoopAsked : kLoopNeverAsked);
            },
            ::testing::ExitedWithCode(kLoopAsked), "");
    }
}

// The loop never comes round (the library's teardown hangs): the signal thread saves the files
// and ends the program itself, with status 0, or with a failed start's status.
TEST_F(Signals, AShutdownThatHangsIsEndedWithTheFilesSaved)
{
    struct Case {
        const char* what;
        bool start_failed;
        int status;
    };
    const Case kCases[] = {
        {"in play", false, 0},
        {"during a failed start's message", true, 255},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                start_watching(note_saved);
                if (c.start_failed)
                    signals_exit_status(-1);
                kill(getpid(), SIGTERM);
                for (;;)
                    pause();
            },
            ::testing::ExitedWithCode(c.status), "files saved");
    }
}

TEST_F(Signals, ALostDisplaySavesTheFilesAndEnds)
{
    EXPECT_EXIT(
        {
            signals_watch_display(note_saved);
            // What Xlib calls when the server goes away.
            const XIOErrorHandler handler = XSetIOErrorHandler(nullptr);
            handler(nullptr);
            _exit(kLoopNeverAsked);
        },
        ::testing::ExitedWithCode(0), "files saved");
}

// A child (the library's message box) takes each signal as the program was given it: ended by
// it, or, where the program was started with it ignored, still ignoring it.
TEST_F(Signals, AChildTakesTheSignalsAsTheProgramWasGivenThem)
{
    for (const bool ignored : {false, true}) {
        for (int signal : kQuitSignals) {
            SCOPED_TRACE(testing::Message() << strsignal(signal) << (ignored ? ", ignored at start" : ""));
            EXPECT_EXIT(
                {
                    std::signal(signal, ignored ? SIG_IGN : SIG_DFL);
                    signals_block();
                    const pid_t child = fork();
                    if (child == 0) {
                        raise(signal);
                        _exit(0);
                    }
                    int status = 0;
                    waitpid(child, &status, 0);
                    const bool ended = WIFSIGNALED(status) && WTERMSIG(status) == signal;
                    const bool kept_on = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                    _exit((ignored ? kept_on : ended) ? kChildAsExpected : kChildOtherwise);
                },
                ::testing::ExitedWithCode(kChildAsExpected), "");
        }
    }
}

// The program may end (a signal's fall-back) while its message box is still up: the box ends
// with it instead of staying on screen.
TEST_F(Signals, AChildEndsWhenTheProgramEnds)
{
    EXPECT_EXIT(
        {
            // This process stands for the desktop: the box, orphaned, becomes its child.
            prctl(PR_SET_CHILD_SUBREAPER, 1);
            const pid_t program = fork();
            if (program == 0) {
                signals_block();
                int box_up[2];
                if (pipe(box_up) != 0)
                    _exit(kChildOtherwise);
                if (fork() == 0) {
                    alarm(5);   // a box that is never told to end goes at last, another way
                    (void)!write(box_up[1], "up", 2);
                    for (;;)
                        pause();
                }
                char up[2];
                (void)!read(box_up[0], up, sizeof up);   // the program ends once the box is up
                _exit(0);
            }
            int status = 0;
            waitpid(program, &status, 0);
            alarm(30);
            const pid_t box = wait(&status);
            _exit(box > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? kChildAsExpected
                                                                                : kChildOtherwise);
        },
        ::testing::ExitedWithCode(kChildAsExpected), "");
}

}  // namespace
