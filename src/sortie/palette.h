// The 80 fixed colours of the game as packed pixel values of the current colour depth.
#pragma once

constexpr int kPaletteSize = 80;

extern int palette[kPaletteSize];

// Fills the table with makecol values; in 8-bit depth installs the 3-3-2 palette first.
void palette_build();
