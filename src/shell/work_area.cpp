// The desktop's work area, read from the root window.
#include "shell/work_area.h"

#include "shell/window_front.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// _NET_WORKAREA holds x, y, width and height for each desktop; a few dozen desktops at most.
constexpr int kMaxDesktops = 32;
constexpr int kItemsPerArea = 4;

}  // namespace

void work_area_read(int* width, int* height)
{
    *width = 0;
    *height = 0;
    Display* display = window_front_connection();
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    long current = 0;
    if (window_front_read_property(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False),
                                   XA_CARDINAL, &current, 1) != 1 ||
        current < 0 || current >= kMaxDesktops)
        current = 0;
    long areas[kMaxDesktops * kItemsPerArea];
    const int count = window_front_read_property(display, root, XInternAtom(display, "_NET_WORKAREA", False),
                                                 XA_CARDINAL, areas, kMaxDesktops * kItemsPerArea);
    const int first = static_cast<int>(current) * kItemsPerArea;
    if (count < first + kItemsPerArea)
        return;
    *width = static_cast<int>(areas[first + 2]);
    *height = static_cast<int>(areas[first + 3]);
}
