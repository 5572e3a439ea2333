// The signal thread and the X connection's loss.
//
// Why: the library installs plain signal handlers for SIGTERM and SIGINT that shut the library
// down from inside the handler. Delivered to a thread that holds the X display's lock (the
// library's background thread polls X under it, the main thread presents frames under it), the
// handler waits for that lock for ever; and Xlib's default reaction to a lost server is exit(),
// whose exit handlers shut the library down on the dead connection (locks again, or abort).
// So the signals are blocked everywhere and taken by sigwait on a thread of their own that
// only sets a flag; the loss of the server is handled by our own handler, which saves the files
// (they never need the display) and leaves with _exit, running no exit handler.
//
// A child inherits the blocked mask, and keeps it through exec: the library's message box (an
// xmessage it forks) would stay on screen deaf to Ctrl+C and to the desktop's SIGTERM. So a
// child gets the mask and the actions the program was started with, and is told to end with
// the program, which may leave before the box is closed.
#include "shell/signals.h"

#include "shell/shell.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <X11/Xlib.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kQuitSignalCount = sizeof kQuitSignals / sizeof kQuitSignals[0];

void (*save_files)() = nullptr;
std::atomic<int> exit_status{0};

// As the program was started: what a child gets back.
sigset_t started_mask;
struct sigaction started_actions[kQuitSignalCount];
pid_t forking_pid = 0;   // the program, as a child sees it before it is told to end with it

sigset_t quit_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kQuitSignals)
        sigaddset(&set, signal);
    return set;
}

void before_fork() { forking_pid = getpid(); }

// In the child, between fork and exec: only calls that are safe there.
void child_as_started()
{
    for (int i = 0; i < kQuitSignalCount; ++i)
        sigaction(kQuitSignals[i], &started_actions[i], nullptr);
    sigprocmask(SIG_SETMASK, &started_mask, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != forking_pid)
        raise(SIGTERM);   // the program ended before the line above: end as it would have
}

void save_and_leave()
{
    if (save_files)
        save_files();
    _exit(exit_status.load(std::memory_order_relaxed));
}

void signal_thread()
{
    const sigset_t set = quit_signals();
    int received = 0;
    if (sigwait(&set, &received) != 0)
        return;
    quit_requested.store(kTrue, std::memory_order_relaxed);
    // The loop sees the flag within a pass; the normal shutdown then saves and exits. Only a
    // shutdown held up in the library's teardown gets here.
    std::this_thread::sleep_for(std::chrono::milliseconds(kShutdownGraceMs));
    save_and_leave();
}

int display_lost(Display*)
{
    save_and_leave();
    return 0;   // never reached: Xlib would exit after it
}

}  // namespace

void signals_block()
{
    const sigset_t set = quit_signals();
    static bool first = true;   // what the program was started with is taken once
    if (!first) {
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        return;
    }
    first = false;
    for (int i = 0; i < kQuitSignalCount; ++i)
        sigaction(kQuitSignals[i], nullptr, &started_actions[i]);
    pthread_sigmask(SIG_BLOCK, &set, &started_mask);
    pthread_atfork(before_fork, nullptr, child_as_started);
}

void signals_watch(void (*save)())
{
    save_files = save;
    std::thread(signal_thread).detach();
}

void signals_watch_display(void (*save)())
{
    save_files = save;
    XSetIOErrorHandler(display_lost);
}

void signals_exit_status(int status) { exit_status.store(status, std::memory_order_relaxed); }
