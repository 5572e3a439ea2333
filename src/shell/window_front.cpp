// The game's window in front after a mode change: the watch, and the X calls that raise the
// window and give it the keyboard.
#include "shell/window_front.h"

#include "shell/shell.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>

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
Atom wm_state = None;
Atom net_wm_state = None;
Atom net_wm_state_hidden = None;

// A request about a window that has just gone is harmless: it is made again at the next look.
int ignore_own_errors(Display* display, XErrorEvent* error)
{
    if (display == own_display)
        return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

}  // namespace

Display* window_front_connection()
{
    if (!own_display_tried) {
        own_display_tried = true;
        own_display = XOpenDisplay(nullptr);
        if (own_display) {
            previous_handler = XSetErrorHandler(ignore_own_errors);
            net_active_window = XInternAtom(own_display, "_NET_ACTIVE_WINDOW", False);
            wm_state = XInternAtom(own_display, "WM_STATE", False);
            net_wm_state = XInternAtom(own_display, "_NET_WM_STATE", False);
            net_wm_state_hidden = XInternAtom(own_display, "_NET_WM_STATE_HIDDEN", False);
        }
    }
    return own_display;
}

namespace {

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

int window_front_read_property(Display* display, Window window, Atom property, Atom type, long* items, int max_items)
{
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0;
    unsigned long bytes_after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, max_items, False, type, &actual_type,
                                          &actual_format, &count, &bytes_after, &data);
    int read = 0;
    if (status == Success && data && actual_type == type && actual_format == 32) {
        // Xlib hands 32-bit items over as longs.
        const long* values = reinterpret_cast<const long*>(data);
        for (; read < static_cast<int>(count) && read < max_items; ++read)
            items[read] = values[read];
    }
    if (data)
        XFree(data);
    return read;
}

FrontWatch front_watch_started(uint32_t now)
{
    return FrontWatch{
        .active = kTrue, .last_check = now - kFrontCheckEveryTicks, .checks_left = kFrontMaxChecks, .held = 0};
}

bool front_watch_due(const FrontWatch& watch, uint32_t now)
{
    return watch.active && (now < watch.last_check || now - watch.last_check >= kFrontCheckEveryTicks);
}

FrontAction front_watch_step(FrontWatch& watch, uint32_t now, FrontLook look)
{
    watch.last_check = now;
    watch.checks_left -= 1;
    if (look.minimised) {
        // The player (or the manager) put the window away: leave it there.
        watch.active = 0;
        return FRONT_NOTHING;
    }
    if (!look.focus_ours) {
        watch.held = 0;
        if (watch.checks_left <= 0) {
            watch.active = 0;
            return FRONT_NOTHING;
        }
        return FRONT_TAKE;
    }
    if (look.switched)
        return FRONT_RESUME;
    watch.held += 1;
    if (watch.held >= kFrontHeldChecks)
        watch.active = 0;
    return FRONT_NOTHING;
}

FrontTake front_take_for(bool windowed, bool on_show)
{
    // Asked to activate a window it has just minimised, a manager would bring it back; one it
    // has yet to show is taken at a later look.
    if (windowed)
        return on_show ? FrontTake{.ask_manager = true, .raise = true, .focus = true} : FrontTake{};
    // No manager looks after an override-redirect window: raise it and take the keyboard.
    return FrontTake{.ask_manager = false, .raise = true, .focus = on_show};
}

bool window_front_has_focus()
{
    Display* display = window_front_connection();
    if (!display || _xwin.window == None)
        return true;   // nothing to look after
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == _xwin.window || (focus == _xwin.wm_window && _xwin.wm_window != None);
}

bool window_front_minimised()
{
    Display* display = window_front_connection();
    if (!display || _xwin.window == None || _xwin.wm_window == None || !is_windowed_mode())
        return false;
    constexpr long kIconicState = 3;   // WM_STATE's first item, set by the manager
    long state = 0;
    if (window_front_read_property(display, _xwin.wm_window, wm_state, wm_state, &state, 1) == 1 && state == kIconicState)
        return true;
    constexpr int kMaxStates = 16;
    long states[kMaxStates];
    const int count = window_front_read_property(display, _xwin.wm_window, net_wm_state, XA_ATOM, states, kMaxStates);
    for (int i = 0; i < count; ++i) {
        if (static_cast<Atom>(states[i]) == net_wm_state_hidden)
            return true;
    }
    return false;
}

void window_front_take()
{
    Display* display = window_front_connection();
    if (!display || _xwin.window == None)
        return;
    const bool windowed = is_windowed_mode();
    const Window managed_or_drawing = windowed ? _xwin.wm_window : _xwin.window;
    const FrontTake take = front_take_for(windowed, viewable(display, managed_or_drawing));
    if (take.ask_manager)
        ask_manager_to_activate(display, _xwin.wm_window);
    if (take.raise)
        XRaiseWindow(display, windowed ? _xwin.wm_window : _xwin.fs_window);
    if (take.focus)
        XSetInputFocus(display, managed_or_drawing, RevertToParent, CurrentTime);
    XFlush(display);
}
