// The game's window under its own name: title "Vorplex", class and instance vorplex/Vorplex (as
// the desktop entry's StartupWMClass says, so that a dock matches the window with the menu
// entry) and the game's own icon instead of the library's.
#pragma once

// Before the library starts (it makes its window then): the class, the instance and the icon
// hint's picture, an XPM that must live for the whole run.
void window_name_before_start(const char** icon_xpm);
// Once the window is there: the title, and the icon as _NET_WM_ICON (width, height, then ARGB
// pixels), which docks and managers read before the icon hint. The pixels must live for the
// whole run. Nothing happens without an X display or a window.
void window_name_put(const unsigned long* icon_argb, int icon_longs);
