// Frames of the busy scene at every video size, at 16 and 32 bits, at the closest and the
// widest zoom, each set beside its bare pixel work: the same polygons replayed with the
// library's polygon() alone, plus the blit that presents the frame. Polygons with no pixel on
// the bitmap are left out of the replay: they are work the game adds, not pixel work.
#pragma once
#include "samples.h"

struct BITMAP;

constexpr int kFrameZooms = 2;   // zoom 1 and zoom 7

// Full screen on a wide display draws the 4:3 picture at the display's height, centred: these
// displays are measured so, a draw buffer of the picture's size blitted into the screen's middle.
constexpr int kWideScreens = 2;   // 1920 x 1080 and 2560 x 1440, at 32 bits

struct FrameRow {
    int width, height, bits, zoom;   // the draw buffer, the picture
    int screen_width, screen_height;   // what it is blitted into: the picture's size but on a wide screen
    int repeats;                  // timings per sample; the median of them is kept
    BITMAP* buffer;               // drawn into, as draw_buffer
    BITMAP* shown;                // stands in for the screen the frame is blitted to
    Samples frame;                // microseconds: the game's draw and the blit
    Samples bare;                 // microseconds: polygon() replay and the blit
    Samples build;                // microseconds: the game's draw with a filler that fills nothing
    long long polys_sum, vertices_sum;
    int polys_max, vertices_max;
    int culled_max;               // most polygons of a frame wholly off the bitmap
    int samples;
    int* vertices;                // per sample, beside frame and bare
    // The busiest tenth of the samples (the most vertices): their median frame, bare and build.
    int busiest_vertices;         // the fewest vertices among them
    double busiest_frame, busiest_bare, busiest_build;
};

// Makes the rows and their bitmaps: every size from 640 x 480 up and the wide screens' pictures,
// or only 640 x 480 when `one_size`. Allocates; call before the game is entered. Returns the number of rows.
int frames_create(bool one_size, int samples_per_row);
int frames_row_count();
FrameRow& frames_row(int i);
// The row the game is drawn at between samples: 640 x 480 x 32 at zoom 1.
void frames_use_main();
// Draws the current state at every row, timing the frame and its bare replay; leaves the main
// row in place, its frame drawn last so that the camera is where the next tick expects it.
void frames_sample();
// Works out each row's busiest tenth; call once after the last sample.
void frames_finish();
// Fills the capture could not hold (its tables were too small for some frame).
int frames_capture_overflows();
