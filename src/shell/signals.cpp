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
#include "shell/signals.h"

#include "shell/shell.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

namespace {

void (*save_files)() = nullptr;

sigset_t quit_signals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

void save_and_leave()
{
    if (save_files)
        save_files();
    _exit(0);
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
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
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
