// The library's polygon() walks the rows of a polygon with a sorted list of edges in fixed
// point and hands each span, edge pixels first, to the bitmap's horizontal-line routine
// through a function pointer, which clips it and writes one pixel at a time. The pen's
// polygons are small and many, so those calls, and not the pixels, are most of a frame's
// fill. This is the same walk, step for step (the same fixed point, the same order of edges
// at equal positions, the same rule for the edge pixels), with the spans of a row that touch
// joined and written as whole runs into the memory bitmap's rows.
#include "gfx/polygon_fill.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include "gfx/pen.h"

namespace {

constexpr int kFixShift = 18;  // the library's fixed point for polygon edges

struct Edge {
    int top, bottom;  // first and last row
    int x, dx;        // position and step per row, in fixed point
    int w;            // width of the edge's pixels on a row, in fixed point
    Edge* prev;
    Edge* next;
};

Edge edges[kPolyMaxPoints];

// Sums in fixed point wrap around as the library's do when a far vertex takes them past the
// range of an int.
int plus(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int minus(int a) { return static_cast<int>(0u - static_cast<uint32_t>(a)); }

// Division by the rows an edge spans, the commonest ones by a multiplication: with
// M = ceil(2^44 / d), |n| x M >> 44 is |n| / d rounded down for every |n| up to 2^31 and d up
// to 4096 (the error |n| (M - 2^44 / d) / 2^44 stays below 1 / d), which is the truncated
// quotient the division gives once the sign goes back on.
constexpr int kReciprocalRows = 4096;
constexpr int kReciprocalShift = 44;

struct Reciprocals {
    uint64_t m[kReciprocalRows + 1];
};

constexpr Reciprocals make_reciprocals()
{
    Reciprocals r{};
    for (uint64_t d = 1; d <= kReciprocalRows; ++d)
        r.m[d] = ((uint64_t{1} << kReciprocalShift) + d - 1) / d;
    return r;
}

constexpr Reciprocals kReciprocals = make_reciprocals();

__extension__ typedef unsigned __int128 Wide;  // the product needs up to 76 bits

// `rows` is the count as the library works it out, in an int: a polygon 2^31 rows tall or more
// wraps it negative, and the library then divides by that. Its one quotient the processor
// cannot give (INT_MIN / -1, an edge 2^32 - 1 rows tall) wraps as the sums do.
int divide_by_rows(int n, int rows)
{
    if (rows == -1)
        return minus(n);
    if (rows < 0 || rows > kReciprocalRows)
        return n / rows;
    const uint64_t magnitude = n < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
    const uint64_t q = static_cast<uint64_t>((static_cast<Wide>(magnitude) * kReciprocals.m[rows]) >> kReciprocalShift);
    return n < 0 ? minus(static_cast<int>(q)) : static_cast<int>(q);
}

void edge_between(Edge* edge, const int* i1, const int* i2)
{
    if (i2[1] < i1[1])
        std::swap(i1, i2);
    edge->top = i1[1];
    edge->bottom = i2[1];
    edge->x = plus(i1[0] << kFixShift, 1 << (kFixShift - 1));
    if (i2[1] != i1[1])
        edge->dx = divide_by_rows(plus(i2[0], minus(i1[0])) << kFixShift, plus(i2[1], minus(i1[1])));
    else
        edge->dx = (plus(i2[0], minus(i1[0])) << kFixShift) << 1;
    // The library's |dx| - 1 comes out below zero for the one step whose size an int cannot
    // hold (INT_MIN: 8192 pixels across in one row), which leaves such an edge no width.
    edge->w = edge->dx == INT_MIN ? 0 : std::max(std::abs(edge->dx) - 1, 0);
    edge->prev = nullptr;
    edge->next = nullptr;
    if (edge->dx < 0)
        edge->x = plus(edge->x, edge->dx / 2);
}

// Steps an edge from row c to the next: by its slope, less half a step on its first row going
// right and on its last but one going left, as the library centres an edge's end pixels.
void step_edge(Edge* edge, int c)
{
    edge->x = plus(edge->x, edge->dx);
    if (edge->top == c && edge->dx > 0)
        edge->x = plus(edge->x, minus(edge->dx / 2));
    if (edge->bottom == c + 1 && edge->dx < 0)
        edge->x = plus(edge->x, minus(edge->dx / 2));
}

// Inserts before the first edge that does not come before it: by x for the active list, by
// top row for the waiting one.
Edge* add_edge(Edge* list, Edge* edge, bool by_x)
{
    Edge* pos = list;
    Edge* prev = nullptr;
    if (by_x) {
        while (pos && pos->x < edge->x) {
            prev = pos;
            pos = pos->next;
        }
    } else {
        while (pos && pos->top < edge->top) {
            prev = pos;
            pos = pos->next;
        }
    }
    edge->next = pos;
    edge->prev = prev;
    if (pos)
        pos->prev = edge;
    if (prev) {
        prev->next = edge;
        return list;
    }
    return edge;
}

Edge* remove_edge(Edge* list, Edge* edge)
{
    if (edge->next)
        edge->next->prev = edge->prev;
    if (edge->prev) {
        edge->prev->next = edge->next;
        return list;
    }
    return edge->next;
}

// A run of pixels of one colour. Long runs go to the C library's wide-character fill, which
// it has in the widest stores the processor offers (a wide character is 32 bits here); short
// ones are written in place, where a call would cost more than the pixels.
static_assert(sizeof(wchar_t) == sizeof(uint32_t));
constexpr int kShortRun = 16;

void fill_run(uint32_t* first, int count, uint32_t colour)
{
    if (count < kShortRun) {
        for (int i = 0; i < count; ++i)
            first[i] = colour;
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(colour), static_cast<size_t>(count));
}

// 16-bit pixels go two at a time once the run reaches a 32-bit boundary.
void fill_run(uint16_t* first, int count, uint16_t colour)
{
    if (count < kShortRun) {
        for (int i = 0; i < count; ++i)
            first[i] = colour;
        return;
    }
    if (reinterpret_cast<uintptr_t>(first) & 2u) {
        *first++ = colour;
        count -= 1;
    }
    const uint32_t pair = colour * 0x10001u;
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(pair), static_cast<size_t>(count / 2));
    if (count & 1)
        first[count - 1] = colour;
}

// The spans of one row, clipped as the line routine clips them; spans that touch or overlap
// are joined (the solid mode writes the same colour however often a pixel is covered).
template <typename Pixel>
struct RowWriter {
    // The clipping rectangle, read once: the pixels written could otherwise be the bitmap's
    // own fields for all the compiler knows, and it would read them again after every run.
    uint8_t* const* lines;
    int left, right, top, bottom;  // right and bottom are the last column and row inside
    Pixel colour;
    int row = 0;
    bool visible = false;  // the row lies inside the clipping rectangle
    int run_start = 0;
    int run_end = -1;  // no run while below run_start

    RowWriter(BITMAP* bitmap, Pixel c)
        : lines(bitmap->line), left(bitmap->cl), right(bitmap->cr - 1), top(bitmap->ct), bottom(bitmap->cb - 1),
          colour(c)
    {
    }

    void start(int y)
    {
        row = y;
        visible = y >= top && y <= bottom;
        run_end = run_start - 1;
    }

    void span(int x1, int x2)
    {
        if (!visible)
            return;
        x1 = std::max(x1, left);
        x2 = std::min(x2, right);
        if (x1 > x2)
            return;
        if (run_end >= run_start && x1 <= run_end + 1 && x2 >= run_start - 1) {
            run_start = std::min(run_start, x1);
            run_end = std::max(run_end, x2);
            return;
        }
        flush();
        run_start = x1;
        run_end = x2;
    }

    void flush()
    {
        if (run_end < run_start)
            return;
        fill_run(reinterpret_cast<Pixel*>(lines[row]) + run_start, run_end - run_start + 1, colour);
        run_end = run_start - 1;
    }
};

// Puts the two edges of a two-edge row back in order of x after a step that crossed them.
void swap_pair(Edge*& a, Edge*& b, Edge*& active_edges)
{
    std::swap(a, b);
    a->prev = nullptr;
    a->next = b;
    b->prev = a;
    b->next = nullptr;
    active_edges = a;
}

// An edge's position `rows` rows further down, where none of the rows is its first or last.
int edge_x_after(const Edge* edge, uint32_t rows)
{
    return plus(edge->x, static_cast<int>(static_cast<uint32_t>(edge->dx) * rows));
}

// The two edges stepped over `rows` rows at once and put in order of x, as the steps one row
// at a time leave them (two edges that end level give the same pixels in either order).
void skip_rows(Edge*& a, Edge*& b, Edge*& active_edges, uint32_t rows)
{
    a->x = edge_x_after(a, rows);
    b->x = edge_x_after(b, rows);
    if (b->x < a->x)
        swap_pair(a, b, active_edges);
}

// The rows crossed by just two edges, a left and a right one, where neither starts or ends
// and no other edge starts: most rows of the pen's convex shapes. The walk below draws the
// left edge's pixels, the inside up to the right edge, and the right edge's pixels; they
// touch, so together they are one run from the left edge's first pixel to the further of the
// two edges' last ones (the walk's start at column 0 only trims what the clipping trims too).
// A row where an edge's last pixel wraps around before its first is left to the walk, as is
// every row from the first where an edge ends or another starts. Returns that row.
template <typename Pixel>
int two_edge_rows(RowWriter<Pixel>& out, Edge*& active_edges, const Edge* inactive_edges, int c, int bottom)
{
    Edge* a = active_edges;
    Edge* b = a ? a->next : nullptr;
    if (!b || b->next || a->top == c || b->top == c)
        return c;
    int last_row = std::min({a->bottom - 1, b->bottom - 1, bottom});
    if (inactive_edges)
        last_row = std::min(last_row, inactive_edges->top - 1);
    // Rows above the clipping rectangle show nothing, so the edges are stepped over them at
    // once, up to the stretch's last row at most (its step may be an edge's last): a polygon
    // that reaches far above the bitmap costs no more than its rows on it.
    const int first_shown = std::min(last_row, out.top);
    if (c < first_shown) {
        skip_rows(a, b, active_edges, static_cast<uint32_t>(first_shown) - static_cast<uint32_t>(c));
        c = first_shown;
    }
    for (; c <= last_row; c++) {
        const int a_first = a->x >> kFixShift;
        const int a_last = plus(a->x, a->w) >> kFixShift;
        const int b_first = b->x >> kFixShift;
        const int b_last = plus(b->x, b->w) >> kFixShift;
        if (a_last < a_first || b_last < b_first)
            break;
        out.start(c);
        out.span(a_first, std::max(a_last, b_last));
        out.flush();
        // Step both edges as the walk does, and keep them in order of x.
        step_edge(a, c);
        step_edge(b, c);
        if (b->x < a->x)
            swap_pair(a, b, active_edges);
    }
    return c;
}

template <typename Pixel>
void fill_rows(BITMAP* bmp, int vertices, const int* points, int color)
{
    int top = INT_MAX;
    int bottom = INT_MIN;
    Edge* active_edges = nullptr;
    Edge* inactive_edges = nullptr;

    Edge* edge = edges;
    const int* i1 = points;
    const int* i2 = points + (vertices - 1) * 2;
    for (int c = 0; c < vertices; c++) {
        edge_between(edge, i1, i2);
        if (edge->bottom >= edge->top) {
            top = std::min(top, edge->top);
            bottom = std::max(bottom, edge->bottom);
            inactive_edges = add_edge(inactive_edges, edge, false);
            edge++;
        }
        i2 = i1;
        i1 += 2;
    }
    if (bottom >= bmp->cb)
        bottom = bmp->cb - 1;

    RowWriter<Pixel> out(bmp, static_cast<Pixel>(color));
    for (int c = top; c <= bottom; c++) {
        int hid = 0;
        int b1 = 0;
        int up = 0;
        int draw = 0;

        // Edges that start on this row join the active list.
        edge = inactive_edges;
        while (edge && edge->top == c) {
            Edge* next_edge = edge->next;
            inactive_edges = remove_edge(inactive_edges, edge);
            active_edges = add_edge(active_edges, edge, true);
            edge = next_edge;
        }

        const int walked_from = two_edge_rows(out, active_edges, inactive_edges, c, bottom);
        if (walked_from != c) {
            c = walked_from - 1;
            continue;
        }

        // The row's spans: each edge's own pixels, and between an edge going up and the
        // next one the inside.
        out.start(c);
        for (edge = active_edges; edge; edge = edge->next) {
            int e = edge->w;
            if (edge->bottom != c)
                up = 1 - up;
            else
                e = edge->w >> 1;
            if (edge->top == c)
                e = edge->w >> 1;

            const int first = edge->x >> kFixShift;   // the edge's own pixels on this row
            const int last = plus(edge->x, e) >> kFixShift;
            if (draw < 1 && up >= 1) {
                b1 = last;
            } else if (draw >= 1) {
                hid = std::max(hid, b1 + 1);
                if (hid <= first - 1)
                    out.span(hid, first - 1);
                b1 = last;
            }

            hid = std::max(hid, first);
            if (hid <= last) {
                out.span(hid, last);
                hid = 1 + last;
            }
            draw = up;
        }
        out.flush();

        // Step the edges to the next row, dropping those that end here and keeping the list
        // in order of x.
        edge = active_edges;
        while (edge) {
            Edge* next_edge = edge->next;
            if (c >= edge->bottom) {
                active_edges = remove_edge(active_edges, edge);
            } else {
                step_edge(edge, c);
                while (edge->prev && edge->x < edge->prev->x) {
                    if (edge->next)
                        edge->next->prev = edge->prev;
                    edge->prev->next = edge->next;
                    edge->next = edge->prev;
                    edge->prev = edge->prev->prev;
                    edge->next->prev = edge;
                    if (edge->prev)
                        edge->prev->next = edge;
                    else
                        active_edges = edge;
                }
            }
            edge = next_edge;
        }
    }
}

}  // namespace

void polygon_fill(BITMAP* bitmap, int count, const int* points, int colour)
{
    const int depth = bitmap_color_depth(bitmap);
    const bool own = count > 0 && count <= kPolyMaxPoints && is_memory_bitmap(bitmap) && bitmap->clip &&
                     _drawing_mode == DRAW_MODE_SOLID && (depth == 15 || depth == 16 || depth == 32);
    if (!own)
        polygon(bitmap, count, points, colour);
    else if (depth == 32)
        fill_rows<uint32_t>(bitmap, count, points, colour);
    else
        fill_rows<uint16_t>(bitmap, count, points, colour);
}
