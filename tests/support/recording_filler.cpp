// The recording test filler: a fixed log of every polygon the pen filled.
#include "support/recording_filler.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/view.h"
#include "shell/shell.h"

namespace {

// Cleared by recording_filler_install() and recording_filler_clear().
struct RecordLog {
    // Fills are copied in arrival order; only the first count entries hold data.
    RecordedPoly polys[kRecordedPolyCapacity];
    int count;
    int dropped;
};

// Static storage starts zeroed, so count and dropped are 0 even before any install.
RecordLog record_log;

}  // namespace

void recording_filler(const PolyBuffer& poly, int colour)
{
    // Once full, later fills are only counted: the 4097th fill leaves count at 4096 and makes
    // dropped 1.
    if (record_log.count >= kRecordedPolyCapacity) {
        record_log.dropped += 1;
        return;
    }
    record_log.polys[record_log.count] = RecordedPoly{.poly = poly, .colour = colour};
    record_log.count += 1;
}

void recording_filler_install()
{
    pen_set_filler(recording_filler);
    recording_filler_clear();
}

void recording_pen_start()
{
    view_w = 640.0;
    view_h = 480.0;
    pen.index = 0;
    pen.home = PenState{};
    poly_stop();
    pen_reset();
    pen_set_colour(0);
    pen_set_mirror_x(0);
    pen_set_mirror_y(kTrue);
    recording_filler_install();
}

void recording_filler_clear()
{
    record_log.count = 0;
    record_log.dropped = 0;
}

int recorded_poly_count() { return record_log.count; }

int recorded_poly_dropped() { return record_log.dropped; }

const RecordedPoly* recorded_polys() { return record_log.polys; }

const RecordedPoly& recorded_poly(int i)
{
    // Aborts rather than failing the test, because a reference to a valid entry must be returned.
    if (i < 0 || i >= record_log.count) {
        std::fprintf(stderr, "recorded_poly(%d): only %d polygons recorded\n", i, record_log.count);
        std::abort();
    }
    return record_log.polys[i];
}
