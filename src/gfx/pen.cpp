// The turtle pen: relative steps, a ring of saved states, and polygon recording.
#include "gfx/pen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "gfx/degrees.h"
#include "gfx/polygon_fill.h"
#include "gfx/view.h"
#include "shell/shell.h"

#include <allegro.h>

Pen pen = {
    .stack = {},
    .index = 0,
    .home = {},
    .scale = 1.0,
    .mirror_x = 1.0,
    .mirror_y = 1.0,
    .out_x = 1.0,
    .out_y = 1.0,
    .colour = 0,
    .recording = 0,
    .poly = {},
    .filler = nullptr,
};

namespace {

// Positions are kept in thousandths, rounded half away from zero, so that
// shapes come out the same however the steps add up. The half takes the sign of the value
// without a branch, whose outcome the signs of a frame's coordinates would leave to chance;
// only a negative zero takes -0.5 where a comparison would take +0.5, and both truncate to 0.
int32_t thousandths(double v)
{
    const double scaled = v * 1000.0;
    return static_cast<int32_t>(scaled + std::copysign(0.5, scaled));
}

double round3(double v) { return thousandths(v) * 0.001; }

// The ring's size is a power of two, so masking gives index mod 32 for negative indices too.
static_assert((kPenStackSize & (kPenStackSize - 1)) == 0);
PenState& entry(int index) { return pen.stack[index & (kPenStackSize - 1)]; }

PenState& top() { return entry(pen.index); }

// The library grows its polygon scratch memory the first time it meets a polygon with more
// edges than any before. One polygon of the pen's largest size, wholly off the buffer, makes
// that happen at start-up rather than in the middle of play.
void reserve_polygon_scratch()
{
    static int off_buffer[kPolyMaxPoints * 2];
    for (int& coordinate : off_buffer)
        coordinate = -1000;
    if (draw_buffer)
        polygon(draw_buffer, kPolyMaxPoints, off_buffer, 0);
}

// Sine and cosine of a heading in degrees, remembered for the headings last seen: a frame
// turns the pen to the same few headings again and again (every n-gon of a size walks the
// same angles), and the same heading always gives the same pair.
struct SinCos {
    double sin, cos;
};

constexpr int kTrigCacheBits = 8;
constexpr int kTrigCacheSize = 1 << kTrigCacheBits;

struct TrigEntry {
    uint64_t key;   // the heading's bits
    bool filled;
    SinCos value;
};

TrigEntry trig_cache[kTrigCacheSize];

SinCos heading_sin_cos(double heading)
{
    uint64_t key;
    std::memcpy(&key, &heading, sizeof key);
    TrigEntry& e = trig_cache[(key * 0x9E3779B97F4A7C15ull) >> (64 - kTrigCacheBits)];
    if (!e.filled || e.key != key) {
        const double h = heading * kDegToRad;
        e = TrigEntry{.key = key, .filled = true, .value = {.sin = std::sin(h), .cos = std::cos(h)}};
    }
    return e.value;
}

// Where a step of `along` units in the direction whose sine and cosine are `a` and `side` units
// to the right of it (`s`, the same at 90 degrees more) leads from (x, y), under the step scale
// and the mirror factors, before rounding. A zero term adds nothing but the sign of a zero,
// which the rounding of the new position drops, so it is not worked out.
PenState step_by(double x, double y, double heading, double along, const SinCos& a, double side, const SinCos& s)
{
    double dx = 0.0;
    double dy = 0.0;
    if (along != 0.0) {
        dx = along * a.sin;
        dy = along * a.cos;
    }
    if (side != 0.0) {
        dx += side * s.sin;
        dy += side * s.cos;
    }
    return PenState{.x = x + dx * pen.scale * pen.mirror_x, .y = y + dy * pen.scale * pen.mirror_y, .heading = heading};
}

// The same step in direction `heading` (degrees), looking up only the terms it needs.
PenState step_target(double x, double y, double heading, double along, double side)
{
    const SinCos a = along != 0.0 ? heading_sin_cos(heading) : SinCos{};
    const SinCos s = side != 0.0 ? heading_sin_cos(heading + 90.0) : SinCos{};
    return step_by(x, y, heading, along, a, side, s);
}

PenState rounded(const PenState& p) { return PenState{.x = round3(p.x), .y = round3(p.y), .heading = p.heading}; }

// ---- Quick sines for the n-gons' vertices ----
// A frame's n-gons mostly turn to headings never met before (every shard and puff spins), so
// the remembered sines seldom help there and the library's sine is most of a vertex's cost.
// A vertex is first worked out with a short polynomial sine and cosine, within
// kQuickSineError of the true values, as the library's are: when the coordinate rounds to the
// same thousandth at both ends of that band, it is the one the library's sine gives too, as
// every step of the sum and of the rounding only grows (or only shrinks) with the sine.
// Otherwise, seldom, the library decides.
constexpr double kQuickSineError = 1e-14;   // the two errors together are below 1e-15
constexpr double kQuickRadiansLimit = 16.0; // beyond, the reduction below loses its accuracy
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;  // its first 33 bits: k times it is exact
constexpr double kHalfPiLow = 6.07710050650619224932e-11;   // the rest of pi / 2
constexpr double kRoundToWhole = 6755399441055744.0;        // 1.5 x 2^52: adding it rounds to a whole
// Minimax polynomials of sin and cos on [-pi/4, pi/4], error below 2^-58.
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;

// The n-gons' vertices are worked out two at a time, side by side in the processor's two-wide
// vector operations; a lane rounds every step as the same operation on one number would.
typedef double Doubles2 __attribute__((vector_size(16)));
typedef int64_t Longs2 __attribute__((vector_size(16)));
typedef int32_t Ints2 __attribute__((vector_size(8)));

constexpr int64_t kSignBit = INT64_MIN;

Doubles2 both(double v) { return Doubles2{v, v}; }
Longs2 bits_of(Doubles2 v) { return std::bit_cast<Longs2>(v); }
Doubles2 doubles_of(Longs2 v) { return std::bit_cast<Doubles2>(v); }

// thousandths() for both lanes: the half takes the sign of the scaled value, as copysign does.
Ints2 thousandths(Doubles2 v)
{
    const Doubles2 scaled = v * 1000.0;
    const Doubles2 half = doubles_of((bits_of(scaled) & kSignBit) | bits_of(both(0.5)));
    return __builtin_convertvector(scaled + half, Ints2);
}

// The quick sine and cosine of two angles; false when either is out of range.
bool quick_sin_cos(Doubles2 radians, Doubles2* sine, Doubles2* cosine)
{
    const Doubles2 magnitude = doubles_of(bits_of(radians) & ~kSignBit);
    const Longs2 inside = magnitude < kQuickRadiansLimit;
    if (!(inside[0] && inside[1]))
        return false;
    // r = radians - k pi/2, with |r| at most about pi/4; k's last two bits pick the quadrant.
    // The sum before the whole is taken back holds k in its lowest bits, two's complement.
    const Doubles2 shifted = radians * kTwoOverPi + kRoundToWhole;
    const Doubles2 k = shifted - kRoundToWhole;
    const Doubles2 r = (radians - k * kHalfPiHigh) - k * kHalfPiLow;
    const Doubles2 z = r * r;
    const Doubles2 sin_r =
        r + r * z * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
    const Doubles2 cos_r =
        1.0 - 0.5 * z + z * z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
    // The quadrant: odd ones swap sine and cosine, and a sign flip is the exact negation.
    const Longs2 quadrant = bits_of(shifted);
    const Longs2 swap = -(quadrant & 1);
    const Longs2 sin_flip = (quadrant & 2) << 62;
    const Longs2 cos_flip = ((quadrant + 1) & 2) << 62;
    const Longs2 s = bits_of(sin_r);
    const Longs2 c = bits_of(cos_r);
    *sine = doubles_of(((s & ~swap) | (c & swap)) ^ sin_flip);
    *cosine = doubles_of(((c & ~swap) | (s & swap)) ^ cos_flip);
    return true;
}

}  // namespace

bool pen_quick_sin_cos(double radians, double* sine, double* cosine)
{
    Doubles2 s, c;
    if (!quick_sin_cos(both(radians), &s, &c))
        return false;
    *sine = s[0];
    *cosine = c[0];
    return true;
}

namespace {

// The rounded coordinates base + along x trig under the step scale and a mirror, for both
// lanes; false unless each lane's two ends of the sine's band round alike.
bool quick_coordinates(double base, double along, Doubles2 trig, double mirror, Doubles2* out)
{
    const Doubles2 low = base + along * (trig - kQuickSineError) * pen.scale * mirror;
    const Doubles2 high = base + along * (trig + kQuickSineError) * pen.scale * mirror;
    const Ints2 low_thousandths = thousandths(low);
    const Ints2 same = low_thousandths == thousandths(high);
    if (!(same[0] && same[1]))
        return false;
    *out = __builtin_convertvector(low_thousandths, Doubles2) * 0.001;
    return true;
}

// The vertices `radius` along two headings from the centre, rounded, in draw-buffer pixels:
// what stepping there with pen_forward would record. False, with nothing written, when the
// quick sine cannot tell either of them.
bool quick_vertices(const PenState& centre, double first, double second, double radius, PolyPoint* out)
{
    Doubles2 sine, cosine, x, y;
    if (radius == 0.0 || !quick_sin_cos(Doubles2{first, second} * kDegToRad, &sine, &cosine) ||
        !quick_coordinates(centre.x, radius, sine, pen.mirror_x, &x) ||
        !quick_coordinates(centre.y, radius, cosine, pen.mirror_y, &y))
        return false;
    x *= pen.out_x;
    y *= pen.out_y;
    out[0] = PolyPoint{x[0], y[0]};
    out[1] = PolyPoint{x[1], y[1]};
    return true;
}

// The same vertex stepped with the library's sine.
PolyPoint stepped_vertex(const PenState& centre, double heading, double radius)
{
    const PenState v = step_target(centre.x, centre.y, heading, radius, 0.0);
    return PolyPoint{round3(v.x) * pen.out_x, round3(v.y) * pen.out_y};
}

void move_relative(double heading, double along, double side)
{
    const PenState& t = top();
    const PenState to = step_target(t.x, t.y, heading, along, side);
    pen_move_to(to.x, to.y);
}

// A heading turned by some degrees: fmod leaves a value already inside (-360, 360) exactly
// as it is, and most turns stay there. One turn further out, fmod's remainder is the value
// less one whole turn, which the subtraction gives exactly (the two lie within a factor of two
// of each other); only -360 itself comes back from fmod as a negative zero.
double turned(double heading, double degrees)
{
    const double h = heading + degrees;
    if (h > -360.0 && h < 360.0)
        return h;
    if (h >= 360.0 && h < 720.0)
        return h - 360.0;
    if (h < -360.0 && h > -720.0)
        return h + 360.0;
    return std::fmod(h, 360.0);
}

// The box as a walk of the pen: the base from left to right, then the top from right to left.
void draw_box_walked(double half_base, double length, double half_top)
{
    pen_push();
    poly_clear();
    pen_step(-half_base, 0.0);
    poly_add_point();
    pen_step(2.0 * half_base, 0.0);
    poly_add_point();
    pen_pop();
    pen_push();
    pen_step(half_top, length);
    poly_add_point();
    pen_step(-2.0 * half_top, 0.0);
    poly_add_point();
    poly_fill();
    pen_pop();
}

void poly_add(const PenState& p)
{
    pen.poly.points[pen.poly.count] = PolyPoint{p.x * pen.out_x, p.y * pen.out_y};
    pen.poly.count += 1;
}

// The n-gon as a walk of the pen: out to each vertex and back, turning between them.
void draw_ngon_arc_walked(double radius, double sweep, int n)
{
    pen_push();
    pen_turn_back(90.0);
    poly_clear();
    for (int i = 0; i <= n; ++i) {
        pen_push();
        pen_forward(radius);
        poly_add_point();
        pen_turn(sweep / n);
        pen_pop_keep_heading();
    }
    poly_fill();
    pen_pop();
}

}  // namespace

void pen_reset()
{
    for (PenState& s : pen.stack)
        s = PenState{};
    pen.poly.count = 0;
    pen.scale = 1.0;
    pen.out_x = 1.0;
    pen.out_y = 1.0;
}

void pen_start_up()
{
    pen_reset();
    view_fit_output_scale();
    // With y mirrored, heading 0 points up the screen and positive turns are clockwise.
    pen_set_mirror_y(kTrue);
    reserve_polygon_scratch();
}

void pen_move_to(double x, double y)
{
    PenState& t = top();
    t.x = round3(x);
    t.y = round3(y);
    if (pen.recording)
        poly_add_point();
}

void pen_forward(double d) { move_relative(top().heading, d, 0.0); }

void pen_backward(double d) { move_relative(top().heading, -d, 0.0); }

void pen_step(double dx, double dy) { move_relative(top().heading, dy, dx); }

void pen_step_polar(double angle, double d) { move_relative(top().heading + angle, d, 0.0); }

void pen_turn(double degrees) { top().heading = turned(top().heading, degrees); }

void pen_turn_back(double degrees) { pen_turn(-degrees); }

void pen_set_heading(double degrees) { top().heading = degrees; }

void pen_face_point(double x, double y)
{
    PenState& t = top();
    top().heading = round3(std::atan2(t.y - y, t.x - x) / kDegToRad - 90.0);
}

double pen_x() { return top().x; }
double pen_y() { return top().y; }
double pen_heading() { return top().heading; }

void pen_set_colour(int colour) { pen.colour = colour; }
void pen_set_scale(double s) { pen.scale = s; }
double pen_scale() { return pen.scale; }
void pen_set_mirror_x(int flag) { pen.mirror_x = flag ? -1.0 : 1.0; }
void pen_set_mirror_y(int flag) { pen.mirror_y = flag ? -1.0 : 1.0; }

void view_set_output_scale(double ox, double oy)
{
    pen.out_x = ox;
    pen.out_y = oy;
}

void pen_push()
{
    entry(pen.index + 1) = top();
    pen.index += 1;
}

void pen_pop_n(int n)
{
    PenState target = entry(pen.index + n);
    pen_move_to(target.x, target.y);
    pen.index += n;
}

void pen_pop() { pen_pop_n(-1); }

void pen_pop_keep_heading()
{
    entry(pen.index - 1).heading = top().heading;
    pen_pop();
}

void pen_set_home() { pen.home = top(); }

void pen_return_home()
{
    pen_move_to(pen.home.x, pen.home.y);
    top().heading = pen.home.heading;
}

void pen_move_from_home(double dx, double dy)
{
    PenState saved = top();
    top() = pen.home;
    pen_step(dx, dy);
    double x = top().x;
    double y = top().y;
    top() = saved;
    pen_move_to(x, y);
}

void poly_clear() { pen.poly.count = 0; }

void poly_add_point()
{
    if (pen.poly.count >= kPolyMaxPoints)
        return;
    PenState& t = top();
    pen.poly.points[pen.poly.count] = PolyPoint{t.x * pen.out_x, t.y * pen.out_y};
    pen.poly.count += 1;
}

void poly_begin()
{
    pen.recording = kTrue;
    poly_clear();
    poly_add_point();
}

void poly_stop() { pen.recording = 0; }

void poly_fill()
{
    if (pen.filler)
        pen.filler(pen.poly, pen.colour);
}

void pen_set_filler(PolyFiller filler) { pen.filler = filler; }

namespace {

// A polygon whose vertices lie within this box of whole pixels has no pixel on the bitmap. The
// library steps along each edge in fixed point, which may land one pixel past the last vertex;
// a margin of one more pixel keeps the test on the safe side.
bool box_off_bitmap(int x0, int y0, int x1, int y1, int width, int height)
{
    constexpr int kMargin = 2;
    return x1 < -kMargin || y1 < -kMargin || x0 >= width + kMargin || y0 >= height + kMargin;
}

}  // namespace

void pen_allegro_filler(const PolyBuffer& poly, int colour)
{
    static int points[kPolyMaxPoints * 2];
    if (!draw_buffer || poly.count == 0)
        return;
    // Each vertex rounded to whole pixels, a half up, and the polygon's extent found on the
    // way: a vertex's two coordinates in one vector operation.
    typedef double Coordinates __attribute__((vector_size(16)));
    typedef int32_t Pixels __attribute__((vector_size(8)));
    static_assert(sizeof(PolyPoint) == sizeof(Coordinates));
    typedef int64_t Flags __attribute__((vector_size(16)));
    Coordinates low, high;
    std::memcpy(&low, &poly.points[0], sizeof low);
    high = low;
    Flags not_a_number = {0, 0};
    for (unsigned i = 0; i < poly.count; ++i) {
        Coordinates p;
        std::memcpy(&p, &poly.points[i], sizeof p);
        low = p < low ? p : low;
        high = p > high ? p : high;
        not_a_number |= p != p;
        const Pixels rounded = __builtin_convertvector(p + 0.5, Pixels);
        std::memcpy(points + 2 * i, &rounded, sizeof rounded);
    }
    // The rounding keeps the order of coordinates well within an int's range, so there the
    // extent rounds to the rounded vertices' extent; beyond, or with a coordinate that is not
    // a number (which the extent passes over), the rounded vertices are measured themselves.
    constexpr double kOrderKept = 1 << 30;
    const bool ordered = !(not_a_number[0] | not_a_number[1]) && low[0] >= -kOrderKept && low[1] >= -kOrderKept &&
                         high[0] <= kOrderKept && high[1] <= kOrderKept;
    const bool off = ordered ? box_off_bitmap(static_cast<int>(low[0] + 0.5), static_cast<int>(low[1] + 0.5),
                                              static_cast<int>(high[0] + 0.5), static_cast<int>(high[1] + 0.5),
                                              draw_buffer->w, draw_buffer->h)
                             : poly_off_bitmap(points, poly.count, draw_buffer->w, draw_buffer->h);
    // The library would still walk every row of a polygon beside the buffer, clipping each.
    if (off)
        return;
    polygon_fill(draw_buffer, static_cast<int>(poly.count), points, colour);
}

bool poly_off_bitmap(const int* points, unsigned count, int width, int height)
{
    if (count == 0)
        return true;
    int x0 = points[0], x1 = points[0], y0 = points[1], y1 = points[1];
    for (unsigned i = 1; i < count; ++i) {
        x0 = std::min(x0, points[2 * i]);
        x1 = std::max(x1, points[2 * i]);
        y0 = std::min(y0, points[2 * i + 1]);
        y1 = std::max(y1, points[2 * i + 1]);
    }
    return box_off_bitmap(x0, y0, x1, y1, width, height);
}

// The n-gon walks out to each vertex and back to the centre with pushes and pops. Without
// recording those walks add no vertex, so the vertices are worked out straight from the
// centre; the pen ends as the walk leaves it, down to the two ring entries above the top.
void draw_ngon_arc(double radius, double sweep, int n)
{
    if (pen.recording || n < 0) {
        draw_ngon_arc_walked(radius, sweep, n);
        return;
    }
    // Every vertex is stepped from the centre as it is; each pop's move lands on the entry
    // being left, so the rounded centre is only what the walk leaves above the top.
    const PenState centre = top();
    const double step = sweep / n;
    const int kept = std::min(n + 1, kPolyMaxPoints);
    PolyPoint* points = pen.poly.points;
    double heading = turned(centre.heading, -90.0);
    int i = 0;
    for (; i + 1 < kept; i += 2) {
        const double second = turned(heading, step);
        if (!quick_vertices(centre, heading, second, radius, points + i)) {
            points[i] = stepped_vertex(centre, heading, radius);
            points[i + 1] = stepped_vertex(centre, second, radius);
        }
        heading = turned(second, step);
    }
    if (i < kept) {
        // The last of an odd count goes in both lanes.
        PolyPoint last[2];
        points[i] =
            quick_vertices(centre, heading, heading, radius, last) ? last[0] : stepped_vertex(centre, heading, radius);
        heading = turned(heading, step);
        i += 1;
    }
    // The walk turns once for every vertex, kept or not.
    for (; i <= n; ++i)
        heading = turned(heading, step);
    pen.poly.count = static_cast<unsigned>(kept);
    poly_fill();
    const PenState left = {.x = round3(centre.x), .y = round3(centre.y), .heading = heading};
    entry(pen.index + 1) = left;
    entry(pen.index + 2) = left;
}

void draw_ngon(double radius, int n) { draw_ngon_arc(radius, 360.0, n); }

// Without recording, the box's corners are stepped straight from the pen with its heading's
// sine and cosine looked up once; the pen and the ring entry above the top end as the walk
// leaves them (each pop rounds the position into the entry it leaves).
void draw_box(double half_base, double length, double half_top)
{
    if (pen.recording) {
        draw_box_walked(half_base, length, half_top);
        return;
    }
    const PenState p = top();
    const SinCos along = heading_sin_cos(p.heading);
    const SinCos side = heading_sin_cos(p.heading + 90.0);
    const PenState base_left = rounded(step_by(p.x, p.y, p.heading, 0.0, along, -half_base, side));
    const PenState base_right = rounded(step_by(base_left.x, base_left.y, p.heading, 0.0, along, 2.0 * half_base, side));
    const PenState top_right = rounded(step_by(p.x, p.y, p.heading, length, along, half_top, side));
    const PenState top_left = rounded(step_by(top_right.x, top_right.y, p.heading, 0.0, along, -2.0 * half_top, side));
    pen.poly.count = 0;
    for (const PenState& corner : {base_left, base_right, top_right, top_left})
        poly_add(corner);
    poly_fill();
    entry(pen.index + 1) = rounded(p);
}
