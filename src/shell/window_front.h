// The game's window in front after a mode change: shown, raised and holding the keyboard.
//
// The library takes the loss of keyboard focus for a display switch-out, and the game stands
// still while switched out. Going full screen, the library unmaps the managed window and shows
// an override-redirect window of its own; a window manager that loses its focused client then
// moves the focus to a window of its own, and never gives it to an override-redirect window.
// Whether a focus-in reached the library afterwards depended on the order in which the server
// took the manager's move and the library's mapping; when the manager came last, the game
// stayed switched out for good, drew nothing on a black screen and read no more keys. So after
// every mode change the game takes the focus itself, and watches for a while that it keeps it.
// A window that the player or the manager has minimised is theirs: the watch ends there, as
// taking the focus back would bring the window back up under the player's hand.
#pragma once
#include <cstdint>

constexpr uint32_t kFrontCheckEveryTicks = 5;   // a look at the focus costs a round trip
// Held for 1.5 s in a row, the focus is the game's: a manager's fall-back comes well before.
constexpr int kFrontHeldChecks = 30;
// After 10 s of trying, the focus is left to the manager and the player.
constexpr int kFrontMaxChecks = 200;

// The watch that follows a mode change. Started by front_watch_started; ends once the window
// has held the focus for a while, once it has been minimised, or after a long time of trying.
struct FrontWatch {
    int active;            // flag: still watching
    uint32_t last_check;   // tick_counter at the last look
    int checks_left;       // looks left before giving up
    int held;              // looks in a row that found the focus on the game's window
};

// What one look at the focus asks for.
enum FrontAction {
    FRONT_NOTHING,
    FRONT_TAKE,     // raise the window and take the focus back
    FRONT_RESUME,   // the window has the focus but the game still stands switched out: go on
};

FrontWatch front_watch_started(uint32_t now);
// Whether the watch wants a look at tick now. A counter that went back (reset at start-up)
// counts as time to look.
bool front_watch_due(const FrontWatch& watch, uint32_t now);
// What one look at the game's window found.
struct FrontLook {
    bool focus_ours;   // the game's window has the keyboard
    bool switched;     // the game stands switched out
    bool minimised;    // the window manager has the window minimised (iconified or hidden)
};

// One look: what the watch asks for, ending it once it has nothing more to do.
FrontAction front_watch_step(FrontWatch& watch, uint32_t now, FrontLook look);

// What taking the focus back asks of the X server, from the mode and whether the window to
// take it is on show (the managed window in a window, the drawing window in full screen).
struct FrontTake {
    bool ask_manager;   // ask the window manager to activate the managed window
    bool raise;         // raise the managed window, or in full screen the library's own
    bool focus;         // give the keyboard to the managed window, or to the drawing window
};
FrontTake front_take_for(bool windowed, bool on_show);

// The game's own connection to the X server, opened at the first call; nullptr without a
// display. Its errors are ignored: a request about a window that has just gone is harmless.
typedef struct _XDisplay Display;
Display* window_front_connection();
// The 32-bit items of a window's property of the given type, at most max_items of them, into
// items; returns how many there were (0 when the property is missing or of another type).
int window_front_read_property(Display* display, unsigned long window, unsigned long property, unsigned long type,
                               long* items, int max_items);

// The X side. Each does nothing (or answers as for a window in front) where there is no X
// display or no window.
// Whether the keyboard focus is on one of the game's windows.
bool window_front_has_focus();
// Whether the managed window is minimised: the manager's WM_STATE says Iconic, or its
// _NET_WM_STATE holds _NET_WM_STATE_HIDDEN. Never in full screen, where no manager is involved.
bool window_front_minimised();
// Raises the window of the current mode and gives it the keyboard: a full-screen window takes
// the focus itself; a managed window that is on show asks the window manager to activate it,
// and takes the focus where no manager does. A managed window not on show is left alone: the
// manager has yet to show it (a later look takes it then), or has just hidden it.
void window_front_take();
