// The game's window under its own name: class, title and icon.
#include "shell/window_name.h"

#include "shell/window_front.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>

// The picture the library puts in the window's icon hint when it makes the window: its own
// unless the program sets another before the library starts.
extern "C" void* allegro_icon;

namespace {

constexpr char kTitle[] = "Vorplex";
constexpr char kInstance[] = "vorplex";   // the program's name
constexpr char kClass[] = "Vorplex";

}  // namespace

void window_name_before_start(const char** icon_xpm)
{
    allegro_icon = static_cast<void*>(icon_xpm);
    // Read by the library when it makes the window.
    xwin_set_window_name(kInstance, kClass);
}

void window_name_put(const unsigned long* icon_argb, int icon_longs)
{
    set_window_title(kTitle);
    Display* display = window_front_connection();
    if (!display || _xwin.wm_window == None)
        return;
    // The title again as UTF-8, which managers that follow the desktop conventions prefer.
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, _xwin.wm_window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(kTitle), sizeof kTitle - 1);
    // Xlib takes 32-bit items as longs.
    XChangeProperty(display, _xwin.wm_window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(icon_argb), icon_longs);
    XFlush(display);
}
