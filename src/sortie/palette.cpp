// The colour table, rebuilt for the current colour depth at every mode set,
// display switch-in and game reset.
#include "sortie/palette.h"

#include <allegro.h>

// Packed pixel values, indexed by the PaletteEntryName numbers and filled by palette_build; an
// entry whose row is marked unused is never written, so it keeps its zero from static
// initialisation.
int palette[kPaletteSize];

namespace {

// One row of the colour table: the red, green and blue channels (0 to 255) passed to makecol, and
// whether palette_build writes this slot at all.
struct PaletteEntry {
    int r, g, b;
    bool used;
};

// Grouped by object: backdrop 11-20, buildings 21-27, saucer 28-40, tank 41-47,
// chopper 48-54, jets 55-62, guns 63-70, missiles 71-78.
constexpr PaletteEntry kEntries[] = {
    {0, 0, 0, true},   // 0
    {255, 255, 255, true},   // 1
    {0, 255, 0, true},   // 2
    {64, 255, 128, true},   // 3
    {0, 0, 255, true},   // 4
    {255, 0, 0, true},   // 5
    {255, 255, 0, true},   // 6
    {255, 0, 255, true},   // 7
    {128, 0, 128, true},   // 8
    {0, 255, 255, true},   // 9
    {255, 128, 0, true},   // 10
    {0, 128, 255, true},   // 11
    {0, 100, 205, true},   // 12
    {177, 135, 90, true},   // 13
    {157, 105, 70, true},   // 14
    {136, 195, 255, true},   // 15
    {102, 178, 255, true},   // 16
    {68, 161, 255, true},   // 17
    {86, 86, 196, true},   // 18
    {30, 16, 17, true},   // 19
    {63, 23, 71, true},   // 20
    {230, 230, 220, true},   // 21
    {182, 173, 167, true},   // 22
    {60, 66, 60, true},   // 23
    {84, 109, 126, true},   // 24
    {54, 79, 96, true},   // 25
    {30, 53, 72, true},   // 26
    {8, 9, 12, true},   // 27
    {255, 255, 255, true},   // 28
    {255, 128, 255, true},   // 29
    {128, 0, 128, true},   // 30
    {64, 0, 64, true},   // 31
    {176, 176, 208, true},   // 32
    {224, 224, 255, true},   // 33
    {48, 48, 64, true},   // 34
    {12, 12, 16, true},   // 35
    {176, 176, 208, true},   // 36
    {224, 224, 255, true},   // 37
    {22, 22, 26, true},   // 38
    {0, 0, 255, true},   // 39
    {0, 255, 0, true},   // 40
    {8, 8, 8, true},   // 41
    {96, 70, 16, true},   // 42
    {8, 8, 8, true},   // 43
    {0, 0, 0, false},   // 44: never set or used
    {96, 70, 16, true},   // 45
    {66, 40, 6, true},   // 46
    {32, 16, 8, true},   // 47
    {64, 64, 96, true},   // 48
    {32, 32, 48, true},   // 49
    {192, 16, 64, true},   // 50
    {80, 8, 16, true},   // 51
    {5, 5, 20, true},   // 52
    {20, 20, 32, true},   // 53
    {10, 10, 10, true},   // 54
    {93, 108, 135, true},   // 55
    {41, 49, 63, true},   // 56
    {0, 192, 192, true},   // 57
    {0, 64, 64, true},   // 58
    {15, 15, 25, true},   // 59
    {255, 255, 255, true},   // 60
    {255, 255, 128, true},   // 61
    {255, 128, 0, true},   // 62
    {80, 80, 90, true},   // 63
    {40, 40, 50, true},   // 64
    {10, 10, 10, true},   // 65
    {220, 220, 220, true},   // 66
    {120, 120, 120, true},   // 67
    {140, 140, 160, true},   // 68
    {70, 70, 90, true},   // 69
    {40, 50, 40, true},   // 70
    {10, 10, 10, true},   // 71
    {255, 255, 0, true},   // 72
    {255, 192, 0, true},   // 73
    {255, 0, 0, true},   // 74
    {255, 255, 255, true},   // 75
    {192, 192, 200, true},   // 76
    {48, 48, 255, true},   // 77
    {32, 32, 192, true},   // 78
    {255, 255, 255, true},   // 79
};
// One row per palette slot is required, so the build loop over kPaletteSize never reads past the
// table; a new colour needs a new row and a larger kPaletteSize together.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == kPaletteSize);

}  // namespace

void palette_build()
{
    // In 8-bit depth makecol looks a colour up in the current hardware palette, so the 3-3-2
    // palette must be installed before the loop below converts the table; at deeper depths makecol
    // packs the channels directly.
    if (get_color_depth() == 8) {
        static PALETTE pal332;
        // Spreads the 256 entries over 3 bits of red, 3 of green and 2 of blue, so every row of
        // the table finds a near match.
        generate_332_palette(pal332);
        set_palette(pal332);
    }
    // Each used slot is recomputed from its fixed row on every call, so no value packed for an
    // earlier colour depth survives a mode change.
    for (int i = 0; i < kPaletteSize; ++i) {
        if (kEntries[i].used)
            palette[i] = makecol(kEntries[i].r, kEntries[i].g, kEntries[i].b);
    }
}
