// A pen filler for tests: records every filled polygon (its vertices and colour) instead of
// drawing it, so a test can check exactly what a draw routine produced.
//
// Use:
//   recording_pen_start();           // pen and view as at start-up, this filler, empty log
//   or recording_filler_install();   // only makes it the pen's filler and empties the log
//   ... draw something ...
//   ASSERT_EQ(recorded_poly_count(), 2);
//   const RecordedPoly& p = recorded_poly(0);
//   EXPECT_EQ(p.poly.count, 4u);
//   EXPECT_DOUBLE_EQ(p.poly.points[0].x, 95.0);   // draw-buffer pixels (view units times
//                                                 // the output scale)
//   EXPECT_EQ(p.colour, 7);
//   recording_filler_clear();        // empty the log between steps of one test
//
// The log is a fixed static array. Fills past its capacity are not stored but are counted
// by recorded_poly_dropped(), so a test that overruns it can tell. The pen keeps whatever
// filler was installed last: a test that needs the real one installs pen_allegro_filler.
#pragma once

#include "gfx/pen.h"

struct RecordedPoly {
    PolyBuffer poly;   // a copy of the buffer as it was handed to the filler
    int colour;
};

constexpr int kRecordedPolyCapacity = 4096;

// The filler itself; recording_filler_install() hands it to the pen.
void recording_filler(const PolyBuffer& poly, int colour);

void recording_filler_install();

// Puts the pen in its start-up state (stack index 0 and all entries zero, home zero, step
// scale 1, output scale 1, y mirrored, x not, colour 0, not recording) and the View at
// 640 x 480, then installs the recording filler with an empty log.
void recording_pen_start();
void recording_filler_clear();

int recorded_poly_count();                // polygons stored, at most kRecordedPolyCapacity
int recorded_poly_dropped();              // fills that arrived with the log full
const RecordedPoly* recorded_polys();     // the first recorded_poly_count() entries are valid
const RecordedPoly& recorded_poly(int i); // checks the index; aborts the test binary if out of range
