// The View: what part of the world the screen shows, in view units.
// Every screen works at 640 x 480; only the game screen's zoom changes the size.
#pragma once

extern double view_w;     // 640 * zoom
extern double view_h;     // 480 * zoom
extern double zoom;       // world units per logical screen unit, 1..7
extern double scroll_x;   // world x of the view's left edge
extern double centre_x;   // world x of the view's centre; the listener of positional sound
extern double band_top;   // view y at which world y 0 is drawn: 240 * (zoom - 1)
