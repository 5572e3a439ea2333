// Writes the game's icon: the saucer with its legs down, drawn by the game's own pen. Two forms
// come from the one drawing: an SVG file, every filled polygon one SVG polygon (the icon the
// package installs), and a C++ header with the same picture in pixels for the game's window
// (an XPM for the window's icon hint and 64 x 64 ARGB pixels for _NET_WM_ICON). Run by the
// build; no image is kept in the sources.
//   vorplex_icon OUTPUT.svg [WINDOW_ICON.h]
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/palette.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <allegro.h>

namespace {

constexpr double kCentre = 320.0;   // where the saucer is drawn, in view units
constexpr double kPenScale = 6.0;   // the saucer is some 40 units wide at scale 1
constexpr double kMargin = 8.0;     // around the picture, in the SVG's units

constexpr int kWindowIconSide = 64;   // pixels of the window's icon
constexpr int kSubPixels = 4;         // samples per pixel along each axis, for smooth edges
constexpr int kSampledSide = kWindowIconSide * kSubPixels;

struct Shape {
    int colour;
    std::vector<PolyPoint> points;
};
std::vector<Shape> shapes;   // in the order they were filled, the last one on top
double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;

// The pen's filler: every filled shape kept, in the colour it was filled with.
void keeping_filler(const PolyBuffer& poly, int colour)
{
    if (poly.count < 3)
        return;
    Shape shape{.colour = colour, .points = {}};
    for (unsigned i = 0; i < poly.count; ++i) {
        const PolyPoint& p = poly.points[i];
        shape.points.push_back(p);
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    shapes.push_back(shape);
}

void draw_saucer()
{
    saucer = Saucer{};
    saucer.x = kCentre;
    saucer.y = kCentre;
    saucer.scale = 1.0;
    saucer.landed = kTrue;
    saucer.gear = kSaucerGearDown;
    scroll_x = 0.0;
    band_top = 0.0;
    game_clock = 0;   // the foot lights are lit at this clock

    pen_reset();
    pen_set_mirror_y(kTrue);
    pen_set_filler(keeping_filler);
    pen_set_scale(kPenScale);
    saucer_draw();
}

// The square the picture sits in, with the saucer in its middle.
struct Square {
    double left, top, side;
};

Square picture_square()
{
    const double side = std::max(max_x - min_x, max_y - min_y) + 2.0 * kMargin;
    return Square{.left = (min_x + max_x - side) / 2.0, .top = (min_y + max_y - side) / 2.0, .side = side};
}

bool write_svg(const char* path, const Square& square)
{
    FILE* out = std::fopen(path, "w");
    if (!out) {
        std::perror(path);
        return false;
    }
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                 "viewBox=\"%.2f %.2f %.2f %.2f\">\n",
                 square.left, square.top, square.side, square.side);
    for (const Shape& shape : shapes) {
        std::fprintf(out, "<polygon fill=\"#%02x%02x%02x\" points=\"", getr32(shape.colour),
                     getg32(shape.colour), getb32(shape.colour));
        for (size_t i = 0; i < shape.points.size(); ++i)
            std::fprintf(out, "%s%.2f,%.2f", i ? " " : "", shape.points[i].x, shape.points[i].y);
        std::fputs("\"/>\n", out);
    }
    std::fputs("</svg>\n", out);
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

// Stands for "no shape here": a colour the saucer never uses.
constexpr int kEmpty = 0x00fe01fe;

// The shapes filled into a bitmap kSubPixels times finer than the window's icon.
BITMAP* sampled_picture(const Square& square)
{
    BITMAP* bitmap = create_bitmap_ex(32, kSampledSide, kSampledSide);
    if (!bitmap)
        return nullptr;
    clear_to_color(bitmap, kEmpty);
    const double scale = kSampledSide / square.side;
    for (const Shape& shape : shapes) {
        std::vector<int> corners;
        for (const PolyPoint& p : shape.points) {
            corners.push_back(static_cast<int>((p.x - square.left) * scale + 0.5));
            corners.push_back(static_cast<int>((p.y - square.top) * scale + 0.5));
        }
        polygon(bitmap, static_cast<int>(shape.points.size()), corners.data(), shape.colour);
    }
    return bitmap;
}

// One pixel of the window's icon as ARGB: the mean of its samples, the empty ones transparent.
unsigned long argb_pixel(BITMAP* sampled, int x, int y)
{
    int covered = 0, r = 0, g = 0, b = 0;
    for (int sy = 0; sy < kSubPixels; ++sy) {
        for (int sx = 0; sx < kSubPixels; ++sx) {
            const int c = getpixel(sampled, x * kSubPixels + sx, y * kSubPixels + sy);
            if (c == kEmpty)
                continue;
            covered += 1;
            r += getr32(c);
            g += getg32(c);
            b += getb32(c);
        }
    }
    if (covered == 0)
        return 0;
    const unsigned long alpha = 255ul * covered / (kSubPixels * kSubPixels);
    return alpha << 24 | static_cast<unsigned long>(r / covered) << 16 |
           static_cast<unsigned long>(g / covered) << 8 | static_cast<unsigned long>(b / covered);
}

// The XPM has no partial transparency: a pixel is the colour of its middle sample, or none.
int xpm_pixel(BITMAP* sampled, int x, int y)
{
    return getpixel(sampled, x * kSubPixels + kSubPixels / 2, y * kSubPixels + kSubPixels / 2);
}

// Letters that stand for the XPM's colours; the saucer uses far fewer colours than there are.
constexpr char kXpmKeys[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool write_window_icon(const char* path, const Square& square)
{
    BITMAP* sampled = sampled_picture(square);
    if (!sampled) {
        std::fprintf(stderr, "no memory for the window's icon\n");
        return false;
    }
    std::vector<int> colours;
    for (int y = 0; y < kWindowIconSide; ++y)
        for (int x = 0; x < kWindowIconSide; ++x) {
            const int c = xpm_pixel(sampled, x, y);
            if (c != kEmpty && std::find(colours.begin(), colours.end(), c) == colours.end())
                colours.push_back(c);
        }
    if (colours.size() >= sizeof kXpmKeys - 1) {
        std::fprintf(stderr, "the icon has %zu colours, more than the XPM's letters\n", colours.size());
        destroy_bitmap(sampled);
        return false;
    }
    FILE* out = std::fopen(path, "w");
    if (!out) {
        std::perror(path);
        destroy_bitmap(sampled);
        return false;
    }
    std::fputs("// The game's window icon, drawn by the build from the game's saucer. Do not edit.\n"
               "#pragma once\n\n",
               out);
    std::fprintf(out, "// The window's icon hint.\nstatic const char* vorplex_icon_xpm[] = {\n"
                      "    \"%d %d %zu 1\",\n    \". c None\",\n",
                 kWindowIconSide, kWindowIconSide, colours.size() + 1);
    for (size_t i = 0; i < colours.size(); ++i)
        std::fprintf(out, "    \"%c c #%02x%02x%02x\",\n", kXpmKeys[i], getr32(colours[i]), getg32(colours[i]),
                     getb32(colours[i]));
    for (int y = 0; y < kWindowIconSide; ++y) {
        std::fputs("    \"", out);
        for (int x = 0; x < kWindowIconSide; ++x) {
            const int c = xpm_pixel(sampled, x, y);
            const auto found = std::find(colours.begin(), colours.end(), c);
            std::fputc(found == colours.end() ? '.' : kXpmKeys[found - colours.begin()], out);
        }
        std::fputs("\",\n", out);
    }
    std::fputs("};\n\n", out);
    std::fprintf(out, "// _NET_WM_ICON: width, height, then ARGB pixels row by row.\n"
                      "static const unsigned long vorplex_icon_argb[] = {\n    %d, %d,\n",
                 kWindowIconSide, kWindowIconSide);
    for (int y = 0; y < kWindowIconSide; ++y) {
        std::fputs("   ", out);
        for (int x = 0; x < kWindowIconSide; ++x)
            std::fprintf(out, " 0x%08lx,", argb_pixel(sampled, x, y));
        std::fputs("\n", out);
    }
    std::fputs("};\n", out);
    destroy_bitmap(sampled);
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.svg [WINDOW_ICON.h]\n", argv[0]);
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    palette_build();
    draw_saucer();
    if (shapes.empty()) {
        std::fprintf(stderr, "the saucer drew nothing\n");
        return 1;
    }
    const Square square = picture_square();
    if (!write_svg(argv[1], square))
        return 1;
    return argc == 3 && !write_window_icon(argv[2], square) ? 1 : 0;
}
