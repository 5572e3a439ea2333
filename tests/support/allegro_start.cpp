// Starts the library without a display, once per test binary.
#include "support/allegro_start.h"

#include <allegro.h>
#include <cerrno>
#include <cstdlib>

void test_allegro_start()
{
    static bool started = false;
    if (started)
        return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    started = true;
}
