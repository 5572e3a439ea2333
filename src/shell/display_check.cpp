// Whether an X display can be opened. Without one the library's timer crashes at start-up,
// so the game asks first and ends with a plain message instead.
#include "shell/display_check.h"

#include <X11/Xlib.h>

bool display_available()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}
