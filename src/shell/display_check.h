// Whether an X display can be opened: the library's timer cannot start without one.
#pragma once

bool display_available();
