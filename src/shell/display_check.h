// Whether an X display can be opened: the library's timer cannot start without one.
#pragma once

// Opens a connection to the X display and keeps it until display_release. Keeping it while the
// library starts matters: closed just before, the library's own start fails now and then on
// the same display (and then crashes in install_keyboard).
bool display_available();
// Closes the connection opened by display_available, once the library has started.
void display_release();
