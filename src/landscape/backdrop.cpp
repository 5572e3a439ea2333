// The backdrop behind the world: sky, ground band, the far skyline, the middle and near hills,
// the three parallax layers that carry them and the clouds, and the letterbox bars.
#include "landscape/backdrop.h"

#include <cmath>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "shell/screen_state.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "world/rng.h"
#include "world/world.h"

Hill hills[kHillCount];

namespace {

// ---- Hills ----

// Hills stand 320 to 960 units apart and bob up to 2 units off their baseline.
constexpr int kHillSpacingMin = 320;
constexpr int kHillSpacingSpread = 640;
constexpr float kHillLiftMax = 2.0f;

// How a layer's hills are made and drawn.
struct HillRow {
    int first;            // index in hills[]
    int count;
    double parallax;      // fraction of the world's scrolling
    double ground_offset; // baseline in world y
    int colour;
    int step_width;       // each profile step is step_width to 2 x step_width - 1 across
    int step_height;      // and climbs or falls step_height to 2 x step_height - 1
};

// Middle hills: steps of 20 to 39 across, 7 to 13 high.
constexpr HillRow kMiddleHillRow = {
    .first = 0, .count = kMiddleHills, .parallax = 0.25, .ground_offset = 375.0, .colour = kPaletteMiddleHill,
    .step_width = 20, .step_height = 7};
// Near hills: wider steps of 30 to 59, heights in steps of 8 to 15.
constexpr HillRow kNearHillRow = {
    .first = kMiddleHills, .count = kNearHills, .parallax = 0.3333333333333333, .ground_offset = 382.0,
    .colour = kPaletteNearHill, .step_width = 30, .step_height = 8};

// n to 2n - 1.
double hill_step(int n) { return rng_next(rng_current) % n + n; }

// Four steps across, climbing twice, then falling once and back to the baseline.
// The draws must come in this order (x1, y1, x2, y2, x3, y3, x4) for a seed to give the same hills.
void hill_shape(Hill* h, const HillRow& row)
{
    HillPoint* p = h->points;
    p[0].x = hill_step(row.step_width);
    p[0].y = hill_step(row.step_height);
    p[1].x = p[0].x + hill_step(row.step_width);
    p[1].y = p[0].y + hill_step(row.step_height);
    p[2].x = p[1].x + hill_step(row.step_width);
    p[2].y = p[1].y - hill_step(row.step_height);
    p[3].x = p[2].x + hill_step(row.step_width);
    p[3].y = 0.0;
}

// The profile runs from the hill's start to its last point on the baseline, and never climbs
// higher than the sum of its rises.
double hill_reach(const Hill& h)
{
    double reach = h.points[kHillPoints - 1].x;
    for (const HillPoint& p : h.points)
        reach += std::fabs(p.y);
    return reach;
}

void hills_draw(const HillRow& row, double k)
{
    pen_set_colour(palette[row.colour]);
    double sum = 0.0;
    for (int n = row.first; n < row.first + row.count; ++n) {
        const Hill& h = hills[n];
        sum += k * h.spacing;
        const double x = (sum - scroll_x) * row.parallax;
        const double y = band_top + h.lift + row.ground_offset;
        if (view_misses(x, y, hill_reach(h)))
            continue;
        pen_move_to(x, y);
        // One quadrilateral per profile segment, each standing on the baseline.
        HillPoint last = {.x = 0.0, .y = 0.0};
        for (const HillPoint& p : h.points) {
            poly_begin();
            pen_step(0.0, last.y);
            pen_step(p.x - last.x, p.y - last.y);
            pen_step(0.0, -p.y);
            poly_stop();
            poly_fill();
            last = p;
        }
    }
}

// ---- Far skyline ----

struct SkylineStep {
    double w;     // width
    double dh;    // rise (negative: fall)
    bool gap;     // a plain step: nothing filled
};

// Read left to right from height 0: 943 units long, rising to 101, ending at -0.5.
constexpr int kSkylineSteps = 31;
constexpr SkylineStep kSkyline[] = {
    {.w = 20, .dh = 5, .gap = false},    {.w = 12, .dh = -4, .gap = false},
    {.w = 20, .dh = 3, .gap = false},    {.w = 4, .dh = 30, .gap = false},
    {.w = 3, .dh = -1, .gap = false},    {.w = 1, .dh = -25, .gap = false},
    {.w = 45, .dh = 1, .gap = false},    {.w = 7, .dh = 20, .gap = false},
    {.w = 5, .dh = 45, .gap = false},    {.w = 7, .dh = -13, .gap = false},
    {.w = 2, .dh = 40, .gap = false},    {.w = 80, .dh = -3, .gap = false},
    {.w = 4, .dh = -12, .gap = false},   {.w = 3, .dh = 8, .gap = false},
    {.w = 9, .dh = -0.5, .gap = false},  {.w = 0, .dh = -30, .gap = false},
    {.w = 4, .dh = -45, .gap = false},   {.w = 17, .dh = -2, .gap = false},
    {.w = 2, .dh = -3, .gap = false},    {.w = 7, .dh = 2.5, .gap = false},
    {.w = 1, .dh = -4, .gap = false},    {.w = 60, .dh = -7.5, .gap = false},
    {.w = 100, .dh = -5, .gap = false},  {.w = 50, .dh = 0, .gap = true},
    {.w = 100, .dh = 3, .gap = false},   {.w = 100, .dh = 7, .gap = false},
    {.w = 50, .dh = 12, .gap = false},   {.w = 40, .dh = 7, .gap = false},
    {.w = 30, .dh = -10, .gap = false},  {.w = 60, .dh = -10, .gap = false},
    {.w = 100, .dh = -9, .gap = false},
};
static_assert(sizeof(kSkyline) / sizeof(kSkyline[0]) == kSkylineSteps);

constexpr double kSkylineParallax = 0.2;

void skyline_draw()
{
    pen_set_colour(palette[kPaletteSkyline]);
    pen_move_to(-kSkylineParallax * scroll_x, band_top + kGroundTop);
    pen_set_heading(0.0);
    double h = 0.0;
    for (const SkylineStep& s : kSkyline) {
        if (s.gap) {
            pen_step(s.w, 0.0);
            continue;
        }
        poly_begin();
        pen_step(0.0, h);
        pen_step(s.w, s.dh);
        pen_step(0.0, -(h + s.dh));
        poly_stop();
        poly_fill();
        h += s.dh;
    }
}

// ---- Layers ----

// A depth layer: shrinks less than the world when zoomed out, by k = (zoom - 1) x shrink + 1.
struct Layer {
    double shrink;       // the further the layer, the larger, so it keeps its size best
    double pen_factor;   // the far layer's shapes are drawn half as large again
    int cloud_row;
    void (*ground)(double k);   // what stands on the ground in this layer
};

void far_ground(double) { skyline_draw(); }
void middle_ground(double k) { hills_draw(kMiddleHillRow, k); }
void near_ground(double k) { hills_draw(kNearHillRow, k); }

// Painted far to near.
constexpr Layer kLayers[] = {
    {.shrink = 0.3833333333333333, .pen_factor = 1.5, .cloud_row = CLOUD_ROW_FAR, .ground = far_ground},
    {.shrink = 0.3, .pen_factor = 1.0, .cloud_row = CLOUD_ROW_MIDDLE, .ground = middle_ground},
    {.shrink = 0.22333333333333336, .pen_factor = 1.0, .cloud_row = CLOUD_ROW_NEAR, .ground = near_ground},
};

void layer_draw(const Layer& layer)
{
    double k = (zoom - 1.0) * layer.shrink + 1.0;
    double saved_scale = pen_scale();
    pen_set_scale(saved_scale * layer.pen_factor * k);
    clouds_draw_row(layer.cloud_row, k);
    layer.ground(k);
    pen_set_scale(saved_scale);
}

// A filled rectangle in view units, with the colour already chosen.
void rect_fill(double x0, double y0, double x1, double y1)
{
    pen_push();
    pen_move_to(x0, y0);
    poly_begin();
    pen_move_to(x1, y0);
    pen_move_to(x1, y1);
    pen_move_to(x0, y1);
    poly_stop();
    poly_fill();
    pen_pop();
}

// ---- Letterbox ----

struct LetterboxColours {
    int top;         // palette entry of the bar above the band
    int bottom;      // ... and below it
    bool flashes;    // follows the sky's flashing
};

// Indexed by LetterboxMode, on the game screen.
constexpr LetterboxColours kLetterbox[] = {
    {.top = kPaletteBlack, .bottom = kPaletteBlack, .flashes = false},
    {.top = kPaletteSkyTinted, .bottom = kPaletteGroundTinted, .flashes = true},
    {.top = kPaletteSky, .bottom = kPaletteGround, .flashes = true},
};
static_assert(sizeof(kLetterbox) / sizeof(kLetterbox[0]) == LETTERBOX_COUNT);

// Behind the title the bars simply extend the sky and the ground.
constexpr LetterboxColours kLetterboxElsewhere = {.top = kPaletteSky, .bottom = kPaletteGround, .flashes = false};

void bar_colour(int entry, bool flashes)
{
    if (flashes)
        scene_colour(entry);
    else
        pen_set_colour(palette[entry]);
}

// One bar from y0 down to y1 across the view. A bar of no height is not drawn at all: the
// library fills even a flat polygon's one row, which would lay a line over the world.
void bar_fill(int entry, bool flashes, double y0, double y1)
{
    if (y1 <= y0)
        return;
    bar_colour(entry, flashes);
    rect_fill(0.0, y0, view_w, y1);
}

}  // namespace

void hills_generate()
{
    for (int n = 0; n < kHillCount; ++n) {
        Hill* h = &hills[n];
        h->spacing = rng_int(rng_current, 0, kHillSpacingSpread) + kHillSpacingMin;
        h->lift = rng_range(rng_current, -kHillLiftMax, kHillLiftMax);
        hill_shape(h, n < kMiddleHills ? kMiddleHillRow : kNearHillRow);
    }
}

void backdrop_draw()
{
    // The title screen may draw before any game was set up.
    if (!game_initialised)
        game_reset();
    scene_colour(kPaletteSky);
    rect_fill(0.0, band_top, view_w, band_top + kBandHeight);
    scene_colour(kPaletteGround);
    rect_fill(0.0, band_top + kGroundTop, view_w, band_top + kBandHeight);
    pen_set_heading(0.0);
    for (const Layer& layer : kLayers)
        layer_draw(layer);
    home_base_draw();
}

void letterbox_draw(int mode)
{
    LetterboxColours c = kLetterboxElsewhere;
    if (state_current() == &game_screen)
        c = (mode >= 0 && mode < LETTERBOX_COUNT) ? kLetterbox[mode] : kLetterbox[LETTERBOX_ON];
    bar_fill(c.top, c.flashes, 0.0, band_top);
    bar_fill(c.bottom, c.flashes, band_top + kBandHeight, view_h + 1.0);
}
