// The radar strip: the whole 4480-unit world squeezed onto the width of the view, one thirtieth
// of its height, just above the bottom; and the spare saucers in the top right corner.
#include "sortie/messages.h"

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "saucer/saucer.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "world/world.h"

namespace {

// The strip's bottom (ground level), a fraction of view_h; the band's height is squeezed
// into a thirtieth of the view's.
constexpr double kRadarGroundRow = 0.95;
constexpr double kRadarSqueeze = 30.0;

constexpr double kInstallationBlip = 20.0;
constexpr double kCraftBlip = 30.0;
constexpr int kTriangle = 3;

// The saucer's blip blinks: 16 ticks on, 16 off. It goes once the saucer shrinks away.
constexpr int kBlinkBit = 16;
constexpr int kLastVisibleExitPhase = 2;

// Spare saucers: a row running leftwards from the top right corner.
constexpr double kSpareColumn = 0.925;
constexpr double kSpareRow = 0.03;
constexpr double kSpareHalfWidth = 48.5;
constexpr double kSpareHalfHeight = 18.5;
constexpr double kSpareSpacing = 160.0;
constexpr double kDomeDrop = 10.0;
constexpr double kDomeRadius = 27.0;

double radar_x(double wx) { return wx / kWorldWidth * view_w; }

double radar_y(double wy) { return (kRadarGroundRow - (kBandHeight - wy) / kBandHeight / kRadarSqueeze) * view_h; }

double radar_ground() { return kRadarGroundRow * view_h; }

void blip(double x, double y, double heading, int colour, double radius)
{
    pen_set_colour(palette[colour]);
    pen_move_to(x, y);
    pen_set_heading(heading);
    draw_ngon(radius, kTriangle);
}

void installation_blips()
{
    for (int i = 0; i < emplacement_count; ++i) {
        double x = 0.0, turret = 0.0;
        int is_sam = 0;
        if (emplacement_radar(i, &x, &turret, &is_sam))
            blip(radar_x(x), radar_ground(), turret + 90.0, is_sam ? kPaletteGreen : kPaletteYellow, kInstallationBlip);
    }
}

void chopper_blip()
{
    double x = 0.0, y = 0.0, angle = 0.0;
    if (chopper_radar(&x, &y, &angle))
        blip(radar_x(x), radar_y(y), angle - 90.0, kPaletteRed, kCraftBlip);
}

// A jet facing left is drawn mirrored left-right.
void jet_blips()
{
    const double saved_mirror = pen.mirror_x;
    for (int i = 0; i < kJetCount; ++i) {
        double x = 0.0, y = 0.0, angle = 0.0;
        int facing_left = 0;
        if (!jet_radar(i, &x, &y, &angle, &facing_left))
            continue;
        pen_set_mirror_x(facing_left);
        blip(radar_x(x), radar_y(y), 180.0 - angle, kPaletteBlue, kCraftBlip);
        pen.mirror_x = saved_mirror;
    }
}

void tank_blip()
{
    double x = 0.0;
    if (tank_radar(&x))
        blip(radar_x(x), radar_ground(), 90.0, kPaletteCyan, kCraftBlip);
}

// A diamond on its tip, turned with the saucer's tilt.
void saucer_blip()
{
    if ((game_clock & kBlinkBit) == 0 || saucer.exit_phase > kLastVisibleExitPhase)
        return;
    pen_set_colour(palette[kPaletteWhite]);
    pen_move_to(radar_x(saucer.x), radar_y(saucer.y));
    pen_set_heading(saucer.tilt);
    pen_step(0.0, -16.0);
    poly_begin();
    pen_step(-32.0, 16.0);
    pen_step(32.0, 16.0);
    pen_step(32.0, -16.0);
    poly_stop();
    poly_fill();
}

// One icon per saucer not yet flown: flat diamonds in white, purple domes over them.
void spare_saucers()
{
    const int spares = saucers_left - 1;
    if (spares < 1)
        return;
    pen_move_to(kSpareColumn * view_w, kSpareRow * view_h);
    pen_set_heading(0.0);
    pen_push();
    pen_set_colour(palette[kPaletteWhite]);
    for (int i = 0; i < spares; ++i) {
        poly_begin();
        pen_step(-kSpareHalfWidth, -kSpareHalfHeight);
        pen_step(kSpareHalfWidth, -kSpareHalfHeight);
        pen_step(kSpareHalfWidth, kSpareHalfHeight);
        pen_step(-kSpareHalfWidth, kSpareHalfHeight);
        poly_stop();
        poly_fill();
        pen_step(-kSpareSpacing, 0.0);
    }
    pen_pop();
    pen_step(0.0, -kDomeDrop);
    pen_set_colour(palette[kPalettePurple]);
    for (int i = 0; i < spares; ++i) {
        draw_ngon_arc(kDomeRadius, 180.0, kTriangle);
        pen_step(-kSpareSpacing, 0.0);
    }
}

}  // namespace

void radar_draw()
{
    if (setting(SET_RADAR)) {
        installation_blips();
        chopper_blip();
        jet_blips();
        tank_blip();
        saucer_blip();
    }
    spare_saucers();
}
