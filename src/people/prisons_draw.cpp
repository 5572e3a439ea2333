// The prison buildings on screen: a mound under each, the closed building, and the gutted
// ruin of an opened one, drawn anew every frame from the prison's own seed.
#include <algorithm>
#include <cstdint>

#include "gfx/pen.h"
#include "gfx/view.h"
#include "people/prisons.h"
#include "sortie/palette.h"
#include "world/rng.h"

namespace {

constexpr double kCullMargin = 70.0;     // the mound reaches 70 either side of x
constexpr double kGroundY = 402.0;

// The building, in (across, up) from the prison's x on the ground: 46 wide and 32 high,
// centred on the door 15 left of x.
constexpr double kWallLeft = -38.0;
constexpr double kWallRight = 8.0;
constexpr double kWallTop = 32.0;
constexpr double kRoofLine = 1.0;        // the roof's dark line is this thick
constexpr double kFace = 5.0;            // the walls' faces are strips this thick
constexpr double kMoundRadius = 55.0;
constexpr double kMoundOffset = 15.0;

// A ruin has five jagged steps up its left wall, eight along its roof (not past this
// point) and at most eight down its right wall.
constexpr int kLeftSteps = 5;
constexpr int kRoofSteps = 8;
constexpr int kRightSteps = 8;
constexpr double kRoofEnd = 15.0;


struct Point {
    double across, up;
};

// A four-point polygon through points given from the home frame.
void fill4(Point a, Point b, Point c, Point d)
{
    poly_clear();
    for (const Point& p : {a, b, c, d}) {
        pen_move_from_home(p.across, p.up);
        poly_add_point();
    }
    poly_fill();
}

void mound()
{
    pen_step(kMoundOffset, 0);
    pen_set_colour(palette[kPaletteStoneDark]);
    draw_ngon_arc(kMoundRadius, 180, 3);
    pen_step(-2 * kMoundOffset, 0);
    pen_set_colour(palette[kPaletteStone]);
    draw_ngon_arc(kMoundRadius, 180, 3);
}

void closed_prison()
{
    pen_set_colour(palette[kPaletteWall]);
    fill4({kWallLeft, 0}, {kWallLeft, kWallTop}, {kWallRight, kWallTop}, {kWallRight, 0});
    pen_set_colour(palette[kPaletteStoneDark]);
    fill4({kWallLeft, kWallTop - kRoofLine}, {kWallLeft, kWallTop}, {kWallRight, kWallTop},
          {kWallRight, kWallTop - kRoofLine});
    // The left edge: up the wall, then a strip's width across and back down.
    poly_clear();
    pen_move_from_home(kWallLeft, 0);
    poly_add_point();
    pen_move_from_home(kWallLeft, kWallTop);
    poly_add_point();
    pen_step(kFace, 0);
    poly_add_point();
    pen_step(0, -kWallTop);
    poly_add_point();
    poly_fill();
}

// The ruin's random details come from a private seed, so they are the same in every frame
// and drawing never moves the game's own sequence.
struct RuinDice {
    uint32_t seed;
    double jag() { return rng_range(&seed, 4, 7); }     // how far an edge sticks out or steps
    bool broken() { return rng_int(&seed, 0, 1) == 1; } // whether this step sticks out
};

// The jagged outline shared by both passes: the left wall from the ground up, then the
// roof from the top of the left wall rightwards. Both passes draw it from the same seed.
struct RuinOutline {
    Point left[kLeftSteps + 2];
    int left_count;
    Point roof[kRoofSteps + 1];
    RuinDice dice;   // as it stands after the roof, for the right side
};

RuinOutline ruin_outline(int opened)
{
    RuinOutline o{};
    o.dice.seed = static_cast<uint32_t>(opened);
    RuinDice& r = o.dice;
    double y = 0;
    o.left[0] = {kWallLeft - r.jag(), y};
    o.left_count = 1;
    for (int i = 0; i < kLeftSteps; ++i) {
        double l2 = r.broken() ? kWallLeft - r.jag() : kWallLeft;
        y += r.jag();
        o.left[o.left_count++] = {l2, y};
    }
    if (y < kWallTop)
        o.left[o.left_count++] = {kWallLeft - r.jag(), kWallTop};
    o.roof[0] = o.left[o.left_count - 1];
    for (int i = 1; i <= kRoofSteps; ++i) {
        double t2 = r.broken() ? kWallTop + r.jag() : kWallTop;
        double x2 = std::min(o.roof[i - 1].across + r.jag(), kRoofEnd);
        o.roof[i] = {x2, t2};
    }
    return o;
}

void ruin_back(RuinOutline o)
{
    pen_set_colour(palette[kPaletteBlack]);
    for (int i = 1; i < o.left_count; ++i) {
        Point a = o.left[i - 1];
        Point b = o.left[i];
        fill4({0, a.up}, a, b, {0, b.up});
    }
    for (int i = 1; i <= kRoofSteps; ++i) {
        Point a = o.roof[i - 1];
        Point b = o.roof[i];
        fill4({a.across, kWallTop}, a, b, {b.across, kWallTop});
    }
    // The right wall, down from where the roof ended, until it would go below the ground.
    RuinDice& r = o.dice;
    Point end = o.roof[kRoofSteps];
    double inner = end.across > 0 ? 0 : end.across;
    double edge = end.across;
    double top = end.up;
    double y = end.across >= kWallRight ? end.up : kWallTop;
    for (int i = 0; i < kRightSteps; ++i) {
        double e2 = r.broken() ? kWallRight + r.jag() : kWallRight;
        double y2 = y - r.jag();
        if (y2 < 0) {
            fill4({inner, top}, {edge, top}, {kWallRight + r.jag(), 0}, {inner, 0});
            return;
        }
        fill4({inner, top}, {edge, top}, {e2, y2}, {inner, y2});
        edge = e2;
        top = y2;
        y = y2;
    }
}

void ruin_front(RuinOutline o)
{
    pen_set_colour(palette[kPaletteStoneDark]);
    for (int i = 1; i < o.left_count; ++i) {
        Point a = o.left[i - 1];
        Point b = o.left[i];
        fill4({a.across + kFace, a.up}, a, b, {b.across + kFace, b.up});
    }
    // Roof faces that rise are in shadow, the rest catch the light.
    for (int i = 1; i <= kRoofSteps; ++i) {
        Point a = o.roof[i - 1];
        Point b = o.roof[i];
        pen_set_colour(palette[b.up > a.up ? kPaletteStoneDark : kPaletteStone]);
        fill4({a.across + kFace, a.up}, a, b, {b.across + kFace, b.up});
    }
    RuinDice& r = o.dice;
    Point end = o.roof[kRoofSteps];
    pen_set_colour(palette[kPaletteStone]);
    double e2 = r.broken() ? kWallRight + r.jag() : kWallRight;
    double m = end.across >= kWallRight ? end.up : kWallTop;
    fill4({end.across + kFace, end.up}, end, {e2, m}, {e2 + kFace, m});
}

}  // namespace

void prisons_draw()
{
    for (int i = 0; i < prison_count; ++i) {
        const Prison& p = prisons[i];
        double sx = p.x - scroll_x;
        if (view_beside(sx, kCullMargin))
            continue;
        pen_move_to(sx, band_top + kGroundY);
        pen_set_heading(0);
        pen_set_home();
        mound();
        if (p.opened == 0) {
            closed_prison();
        } else {
            RuinOutline o = ruin_outline(p.opened);
            ruin_back(o);
            ruin_front(o);
        }
    }
}
