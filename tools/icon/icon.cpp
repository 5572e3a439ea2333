// Writes the game's icon as an SVG file: the saucer with its legs down, drawn by the game's own
// pen, every filled polygon becoming one SVG polygon. Run by the build; no image is kept.
//   vorplex_icon OUTPUT.svg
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

#include <allegro.h>

namespace {

constexpr double kCentre = 320.0;   // where the saucer is drawn, in view units
constexpr double kPenScale = 6.0;   // the saucer is some 40 units wide at scale 1
constexpr double kMargin = 8.0;     // around the picture, in the SVG's units

std::string body;
double min_x = 1e9, min_y = 1e9, max_x = -1e9, max_y = -1e9;

// The pen's filler: one SVG polygon per filled shape, in the colour it was filled with.
void svg_filler(const PolyBuffer& poly, int colour)
{
    if (poly.count < 3)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "<polygon fill=\"#%02x%02x%02x\" points=\"", getr32(colour),
                  getg32(colour), getb32(colour));
    body += text;
    for (unsigned i = 0; i < poly.count; ++i) {
        const PolyPoint& p = poly.points[i];
        std::snprintf(text, sizeof text, "%s%.2f,%.2f", i ? " " : "", p.x, p.y);
        body += text;
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
    }
    body += "\"/>\n";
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
    pen_set_filler(svg_filler);
    pen_set_scale(kPenScale);
    saucer_draw();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.svg\n", argv[0]);
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    palette_build();
    draw_saucer();
    if (body.empty()) {
        std::fprintf(stderr, "the saucer drew nothing\n");
        return 1;
    }

    // A square picture with the saucer in its middle.
    const double side = std::max(max_x - min_x, max_y - min_y) + 2.0 * kMargin;
    const double left = (min_x + max_x - side) / 2.0;
    const double top = (min_y + max_y - side) / 2.0;
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                 "viewBox=\"%.2f %.2f %.2f %.2f\">\n%s</svg>\n",
                 left, top, side, side, body.c_str());
    const bool written = std::ferror(out) == 0;
    return (std::fclose(out) == 0 && written) ? 0 : 1;
}
