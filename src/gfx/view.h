// The View: what part of the world the screen shows, in view units.
// Every screen works at 640 x 480; only the game screen's zoom changes the size.
#pragma once

extern double view_w;     // 640 * zoom
extern double view_h;     // 480 * zoom
extern double zoom;       // world units per logical screen unit, 1..7
extern double scroll_x;   // world x of the view's left edge
extern double centre_x;   // world x of the view's centre; the listener of positional sound
extern double band_top;   // view y at which world y 0 is drawn: 240 * (zoom - 1)

// Sets the pen's output scale so that the whole view fills draw_buffer, whatever its size
// and aspect. Called at start-up, after every mode change and whenever the zoom changes.
// Without a draw buffer the output scale is left as it is.
void view_fit_output_scale();

// Drawing leaves out whole objects that lie wholly outside the view, before their polygons are
// built. On in play; a test turns it off to show that every pixel comes out the same without it.
extern bool view_culling;
// True when culling is on and everything within `reach` steps of the pen (at its step scale)
// around view point (x, y) lies wholly beyond one edge of draw_buffer, far enough that the
// screen's filler would leave out every polygon of it. False without a draw buffer.
bool view_misses(double x, double y, double reach);
// True when everything within `reach` view units either side of view x `x` lies beyond the
// left or the right side of the view: how the buildings, installations, the home base, the
// tank, the jets and the walking people leave themselves out. Not switched off with the
// culling: what they fill is part of a recorded game's polygon digest.
bool view_beside(double x, double reach);
