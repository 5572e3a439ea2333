// The desktop's work area: the part of the screen that panels and docks leave to windows.
#pragma once

// The work area of the current desktop as the window manager publishes it (_NET_WORKAREA), into
// width and height; both 0 when there is no X display, no manager or no such property.
void work_area_read(int* width, int* height);
