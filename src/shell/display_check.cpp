// Whether an X display can be opened. Without one the library's timer crashes at start-up,
// so the game asks first and ends with a plain message instead.
#include "shell/display_check.h"

#include <X11/Xlib.h>

namespace {

Display* held = nullptr;   // from display_available to display_release

}  // namespace

bool display_available()
{
    if (!held)
        held = XOpenDisplay(nullptr);
    return held != nullptr;
}

void display_release()
{
    if (held)
        XCloseDisplay(held);
    held = nullptr;
}
