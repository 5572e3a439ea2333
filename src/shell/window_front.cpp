// The game's window in front after a mode change: the watch, and the X calls that raise the
// window and give it the keyboard.
#include "shell/window_front.h"

#include "shell/shell.h"

#include <allegro.h>
#include <xalleg.h>

namespace {

// _NET_ACTIVE_WINDOW's source: a pager, which managers obey without focus-stealing checks.
constexpr long kSourcePager = 2;

// A connection of the game's own: the library's is in use by its input thread, and a window
// that vanishes between a look and a request must not end the program through the library's
// error handling.
Display* own_display = nullptr;
bool own_display_tried = false;
XErrorHandler previous_handler = nullptr;
Atom net_active_window = None;

// A request about a window that has just gone is harmless: it is made again at the next look.
int ignore_own_errors(Display* display, XErrorEvent* error)
{
    if (display == own_display)
        return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

Display* own_connection()
{
    if (!own_display_tried) {
        own_display_tried = true;
        own_display = XOpenDisplay(nullptr);
        if (own_display) {
            previous_handler = XSetErrorHandler(ignore_own_errors);
            net_active_window = XInternAtom(own_display, "_NET_ACTIVE_WINDOW", False);
        }
    }
    return own_display;
}

bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return window != None && XGetWindowAttributes(display, window, &attributes) &&
           attributes.map_state == IsViewable;
}

// Asks the window manager, if there is one, to raise and focus the managed window.
void ask_manager_to_activate(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = net_active_window;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

FrontWatch front_watch_started(uint32_t now)
{
    return FrontWatch{
        .active = kTrue, .last_check = now - kFrontCheckEveryTicks, .checks_left = kFrontMaxChecks, .held = 0};
}

bool front_watch_due(const FrontWatch& watch, uint32_t now)
{
    return watch.active && (now < watch.last_check || now - watch.last_check >= kFrontCheckEveryTicks);
}

FrontAction front_watch_step(FrontWatch& watch, uint32_t now, bool focus_ours, bool switched)
{
    watch.last_check = now;
    watch.checks_left -= 1;
    if (!focus_ours) {
        watch.held = 0;
        if (watch.checks_left <= 0) {
            watch.active = 0;
            return FRONT_NOTHING;
        }
        return FRONT_TAKE;
    }
    if (switched)
        return FRONT_RESUME;
    watch.held += 1;
    if (watch.held >= kFrontHeldChecks)
        watch.active = 0;
    return FRONT_NOTHING;
}

bool window_front_has_focus()
{
    Display* display = own_connection();
    if (!display || _xwin.window == None)
        return true;   // nothing to look after
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == _xwin.window || (focus == _xwin.wm_window && _xwin.wm_window != None);
}

void window_front_take()
{
    Display* display = own_connection();
    if (!display || _xwin.window == None)
        return;
    if (is_windowed_mode()) {
        ask_manager_to_activate(display, _xwin.wm_window);
        XRaiseWindow(display, _xwin.wm_window);
        if (viewable(display, _xwin.wm_window))
            XSetInputFocus(display, _xwin.wm_window, RevertToParent, CurrentTime);
    } else {
        // No manager looks after an override-redirect window: raise it and take the keyboard.
        XRaiseWindow(display, _xwin.fs_window);
        if (viewable(display, _xwin.window))
            XSetInputFocus(display, _xwin.window, RevertToParent, CurrentTime);
    }
    XFlush(display);
}
