// Filled polygons on the draw buffer: the same pixels as the library's polygon(), written
// straight into the rows of a memory bitmap.
#pragma once

struct BITMAP;

// Fills the polygon of `count` whole-pixel vertices (x, y pairs) in `colour` on `bitmap`,
// pixel for pixel as polygon() does. A memory bitmap of 15, 16 or 32 bits drawn in the solid
// mode with clipping on is filled here; anything else goes to polygon() itself.
void polygon_fill(BITMAP* bitmap, int count, const int* points, int colour);
