// Frame timing at every size, depth and zoom, and the bare replay of the same polygons.
#include "frames.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "scene.h"
#include "shell/loop.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "sortie/camera.h"
#include "sortie/palette.h"

#include <algorithm>
#include <cstdint>

#include <allegro.h>

namespace {

// The video settings' sizes from 640 x 480 to the largest, and two of their depths.
constexpr int kFirstSize = 2;
constexpr int kLastSize = 6;
constexpr int kDepths[] = {1, 2};   // 16 and 32 bits
constexpr int kMainBits = 32;
// The goal holds at every row, so every row is timed as often: the median of three damps a
// single timing that another program's work on the shared caches spoiled.
constexpr int kRepeats = 3;
constexpr double kZooms[kFrameZooms] = {1.0, 7.0};
constexpr double kZoomMax = 7.0;

constexpr int kMaxRows = (5 * 2 + kWideScreens) * kFrameZooms;

struct WideScreen {
    int width, height;
};
constexpr WideScreen kWide[kWideScreens] = {{1920, 1080}, {2560, 1440}};
constexpr int kMaxSamplesPerRow = 4000;

// A captured frame: each polygon's colour and vertex count, and its vertices rounded to whole
// pixels as the screen's filler rounds them.
constexpr int kCaptureMaxPolys = 32768;
constexpr int kCaptureMaxInts = 2 * 1024 * 1024;

struct CapturedPoly {
    int colour;
    int count;
    int first;    // index of its first int in capture_points
    bool off;     // no pixel of it lands on the bitmap: not replayed
};

CapturedPoly capture_polys[kCaptureMaxPolys];
int capture_points[kCaptureMaxInts];
int capture_poly_count = 0;
int capture_int_count = 0;
int capture_overflows = 0;
int capture_width = 0;
int capture_height = 0;

FrameRow rows[kMaxRows];
double sample_store[kMaxRows][3][kMaxSamplesPerRow];
int vertex_store[kMaxRows][kMaxSamplesPerRow];
double busiest_scratch[3][kMaxSamplesPerRow];
int vertex_scratch[kMaxSamplesPerRow];
constexpr double kBusiestShare = 0.1;
int row_count = 0;
int main_row = 0;
int current_bits = 0;

void capture_filler(const PolyBuffer& poly, int colour)
{
    const int ints = 2 * static_cast<int>(poly.count);
    if (capture_poly_count == kCaptureMaxPolys || capture_int_count + ints > kCaptureMaxInts) {
        capture_overflows += 1;
        return;
    }
    int* out = capture_points + capture_int_count;
    for (unsigned i = 0; i < poly.count; ++i) {
        out[2 * i] = static_cast<int>(poly.points[i].x + 0.5);
        out[2 * i + 1] = static_cast<int>(poly.points[i].y + 0.5);
    }
    capture_polys[capture_poly_count++] = CapturedPoly{
        .colour = colour, .count = static_cast<int>(poly.count), .first = capture_int_count,
        .off = poly_off_bitmap(out, poly.count, capture_width, capture_height)};
    capture_int_count += ints;
}

double us_since(double start) { return thread_us() - start; }

void row_use(const FrameRow& row)
{
    if (row.bits != current_bits) {
        set_color_depth(row.bits);
        palette_build();
        current_bits = row.bits;
    }
    draw_buffer = row.buffer;
    zoom_set(row.zoom / kZoomMax);
}

void present(const FrameRow& row)
{
    blit(row.buffer, row.shown, 0, 0, (row.screen_width - row.width) / 2, (row.screen_height - row.height) / 2,
         row.width, row.height);
}

double time_frame(const FrameRow& row)
{
    const double start = thread_us();
    loop_frame_draw(scene_loop());
    present(row);
    return us_since(start);
}

double time_bare(const FrameRow& row)
{
    const double start = thread_us();
    for (int i = 0; i < capture_poly_count; ++i) {
        const CapturedPoly& p = capture_polys[i];
        if (!p.off)
            polygon(row.buffer, p.count, capture_points + p.first, p.colour);
    }
    present(row);
    return us_since(start);
}

// Builds every polygon of the frame and hands it to nowhere: what the game and the pen cost
// without the pixels.
void no_filler(const PolyBuffer&, int) {}

double time_build()
{
    pen_set_filler(no_filler);
    const double start = thread_us();
    loop_frame_draw(scene_loop());
    const double us = us_since(start);
    pen_set_filler(pen_allegro_filler);
    return us;
}

void capture(const FrameRow& row)
{
    capture_width = row.width;
    capture_height = row.height;
    capture_poly_count = 0;
    capture_int_count = 0;
    pen_set_filler(capture_filler);
    loop_frame_draw(scene_loop());
    pen_set_filler(pen_allegro_filler);
}

double median_of(double* v, int n)
{
    std::nth_element(v, v + n / 2, v + n);
    return v[n / 2];
}

int off_bitmap_count()
{
    int off = 0;
    for (int i = 0; i < capture_poly_count; ++i)
        off += capture_polys[i].off ? 1 : 0;
    return off;
}

void row_sample(FrameRow& row)
{
    row_use(row);
    double frames[kRepeats];
    double bares[kRepeats];
    double builds[kRepeats];
    capture(row);
    // The capture fills no pixel: one untimed replay brings this row's bitmaps into the
    // caches, so that the frame, timed first, starts as warm as the replay after it.
    time_bare(row);
    for (int r = 0; r < row.repeats; ++r) {
        frames[r] = time_frame(row);
        bares[r] = time_bare(row);
        builds[r] = time_build();
    }
    const double frame = median_of(frames, row.repeats);
    const double bare = median_of(bares, row.repeats);
    samples_add(row.frame, frame);
    samples_add(row.bare, bare);
    samples_add(row.build, median_of(builds, row.repeats));

    int vertices = capture_int_count / 2;
    row.samples += 1;
    row.polys_sum += capture_poly_count;
    row.vertices_sum += vertices;
    row.polys_max = std::max(row.polys_max, capture_poly_count);
    row.vertices_max = std::max(row.vertices_max, vertices);
    row.culled_max = std::max(row.culled_max, off_bitmap_count());
    row.vertices[row.frame.count - 1] = vertices;
}

void row_finish(FrameRow& row)
{
    const int n = row.frame.count;
    if (n == 0)
        return;
    std::copy(row.vertices, row.vertices + n, vertex_scratch);
    const int rank = std::clamp(static_cast<int>((1.0 - kBusiestShare) * n), 0, n - 1);
    std::nth_element(vertex_scratch, vertex_scratch + rank, vertex_scratch + n);
    row.busiest_vertices = vertex_scratch[rank];
    int busy = 0;
    for (int i = 0; i < n; ++i) {
        if (row.vertices[i] < row.busiest_vertices)
            continue;
        busiest_scratch[0][busy] = row.frame.values[i];
        busiest_scratch[1][busy] = row.bare.values[i];
        busiest_scratch[2][busy] = row.build.values[i];
        busy += 1;
    }
    row.busiest_frame = median_of(busiest_scratch[0], busy);
    row.busiest_bare = median_of(busiest_scratch[1], busy);
    row.busiest_build = median_of(busiest_scratch[2], busy);
}

// One row: a picture of width x height drawn and blitted into a screen of its own size or wider.
// Rows of one size share their bitmaps (they are drawn one after the other).
void add_row(int width, int height, int bits, double zoom, int screen_width, int screen_height, int per_row)
{
    FrameRow& row = rows[row_count];
    row = FrameRow{};
    row.width = width;
    row.height = height;
    row.bits = bits;
    row.zoom = static_cast<int>(zoom);
    row.screen_width = screen_width;
    row.screen_height = screen_height;
    row.repeats = kRepeats;
    const FrameRow* before = row_count > 0 ? &rows[row_count - 1] : nullptr;
    if (before && before->width == width && before->height == height && before->bits == bits &&
        before->screen_width == screen_width && before->screen_height == screen_height) {
        row.buffer = before->buffer;
        row.shown = before->shown;
    } else {
        row.buffer = create_bitmap_ex(bits, width, height);
        row.shown = create_bitmap_ex(bits, screen_width, screen_height);
        clear_bitmap(row.buffer);
        clear_bitmap(row.shown);
    }
    row.frame = Samples{.values = sample_store[row_count][0], .capacity = per_row, .count = 0};
    row.bare = Samples{.values = sample_store[row_count][1], .capacity = per_row, .count = 0};
    row.build = Samples{.values = sample_store[row_count][2], .capacity = per_row, .count = 0};
    row.vertices = vertex_store[row_count];
    row_count += 1;
}

}  // namespace

int frames_create(bool one_size, int samples_per_row)
{
    const int last = one_size ? kFirstSize : kLastSize;
    const int per_row = std::min(samples_per_row, kMaxSamplesPerRow);
    row_count = 0;
    for (int depth : kDepths) {
        for (int size = kFirstSize; size <= last; ++size) {
            const VideoMode mode = video_mode_for(1, size, depth, kMainBits);
            for (double zoom : kZooms) {
                if (mode.bits == kMainBits && size == kFirstSize && zoom == 1.0)
                    main_row = row_count;
                add_row(mode.width, mode.height, mode.bits, zoom, mode.width, mode.height, per_row);
            }
        }
    }
    if (one_size)
        return row_count;
    for (const WideScreen& wide : kWide) {
        // The 4:3 picture at the screen's full height.
        const int picture_width = wide.height * 4 / 3;
        for (double zoom : kZooms)
            add_row(picture_width, wide.height, kMainBits, zoom, wide.width, wide.height, per_row);
    }
    return row_count;
}

int frames_row_count() { return row_count; }

FrameRow& frames_row(int i) { return rows[i]; }

void frames_use_main() { row_use(rows[main_row]); }

void frames_sample()
{
    for (int i = 0; i < row_count; ++i)
        row_sample(rows[i]);
    frames_use_main();
    loop_frame_draw(scene_loop());
}

void frames_finish()
{
    for (int i = 0; i < row_count; ++i)
        row_finish(rows[i]);
}

int frames_capture_overflows() { return capture_overflows; }
