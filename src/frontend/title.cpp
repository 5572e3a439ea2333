// The title screen: the program's name spinning in over a panning world, the Title menu, and
// the high-score tables shown in turn while nobody touches the keys.
#include "frontend/title.h"

#include "frontend/menus.h"
#include "frontend/scores.h"
#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/rules.h"
#include "world/world.h"

#include <cmath>

#include <allegro.h>

TitleState title = {.phase = 0, .logo_size = 0.0, .logo_spin = 0.0, .logo_wobble = 0,
                    .idle_ticks = 0, .score_page = 0, .cam_x = 320.0, .zoom = 0.0};

namespace {

constexpr char kLogo[] = "Vorplex!";
constexpr int kTitleMenuPhase = -1;
constexpr double kLogoFullSize = 8.0;
constexpr double kLogoGrowth = 0.05;   // per tick: 160 ticks to full size
constexpr double kLogoSpin = 4.5;      // degrees per tick: two whole turns while growing
// 160 steps of 0.05 add up to a hair under 8 in floating point; without this margin the intro
// would take a 161st tick.
constexpr double kLogoSizeMargin = 1e-9;
constexpr int kDifficulties = 4;
constexpr double kBandTopPerZoom = 240.0;

void next_page() { title.score_page = (title.score_page + 1) % kDifficulties; }

bool table_shown() { return title.idle_ticks > kTitleIdleShowScores; }

void title_enter()
{
    menu_open = 0;
    game_reset();   // the world shown behind the title
    zoom_set(0.0);
    title.phase = 0;
    title_menu_open();
    title.logo_size = 0.0;
    title.logo_spin = 0.0;
    title.cam_x = 320.0;
    title.zoom = 0.0;
    title.logo_wobble = 0;
    title.idle_ticks = 0;
    darts_init();
}

// The intro: the name grows and spins until full size, or until any key.
void intro_step()
{
    if (title.logo_size < kLogoFullSize - kLogoSizeMargin) {
        title.logo_size += kLogoGrowth;
        title.logo_spin += kLogoSpin;
        if (title.logo_size < kLogoFullSize - kLogoSizeMargin && key_code == 0)
            return;
    }
    title.logo_wobble = 0;
    title.idle_ticks = 0;
    title.logo_size = kLogoFullSize;
    title.logo_spin = 0.0;
    title.phase = kTitleMenuPhase;
}

void menu_phase_step()
{
    title.logo_size = 7.0 + 1.75 * std::cos(0.03 * title.logo_wobble);
    title.logo_wobble += 1;
    title.idle_ticks += 1;
    if (title.idle_ticks > kTitleIdleCycle) {
        title.idle_ticks = 0;
        next_page();
    } else if (key_code != 0) {
        title.idle_ticks = 0;
    }
    if (menu_update() == 0)
        title.idle_ticks = 0;
    banner_update();
}

void title_update()
{
    // The view sweeps across the middle of the world and the zoom breathes (1.4 to 2.8).
    const double g = game_clock;
    title.cam_x = 2240.0 + 1120.0 * std::cos(0.0125 * g);
    title.zoom = 0.3 + 0.1 * std::sin(0.025 * g);

    if (key_code == KEY_H) {
        next_page();
        title.idle_ticks = kTitleIdleShowScores + 1;
        key_code = 0;
    } else if (key_code == KEY_F) {
        show_fps = show_fps ? 0 : kTrue;   // the key goes on to end the intro or reach the menu
    }

    if (table_shown()) {
        darts_update();
        if (key_code != 0) {
            title.idle_ticks = 0;
            next_page();
            key_code = 0;
        }
    } else {
        clouds_update();   // the only part of the world that moves here
    }

    if (title.phase == 0)
        intro_step();
    else
        menu_phase_step();
}

void draw_logo()
{
    const double t = static_cast<double>(frame_clock);
    pen_set_colour(makecol(static_cast<int>(80.0 - 80.0 * std::cos(1.1 * kDegToRad * t)),
                           static_cast<int>(128.0 + 127.0 * std::sin(3.2 * kDegToRad * t)),
                           static_cast<int>(128.0 - 127.0 * std::cos(4.9 * kDegToRad * t))));
    pen_set_heading(title.logo_spin);
    pen_set_scale(view_w * kTextSizeToScale * title.logo_size);
    pen_move_to(0.5 * view_w, (0.25 + 0.075 * std::sin(0.025 * title.logo_wobble)) * view_h);
    text_draw_aligned(kTrue, kTrue, kLogo);
}

void title_draw()
{
    const double saved_scale = pen_scale();
    if (table_shown()) {
        scores_table_draw(title.score_page);   // the whole screen, banner included
        return;
    }
    zoom_set(title.zoom);
    band_top = view_h - kBandHeight - (zoom - 1.0) * kBandTopPerZoom;
    camera_place(title.cam_x);
    letterbox_draw(LETTERBOX_ON);
    backdrop_draw();
    entities_draw();

    if (title.phase != 0) {
        const double t = static_cast<double>(frame_clock);
        const double f = (std::sin(0.04 * t) + 1.0) / 2.0;
        pen_set_colour(makecol(static_cast<int>(64.0 * f), static_cast<int>(255.0 - 255.0 * f), 192));
        banner_draw_wobbling();
        if (menu_draw_current() == 0)
            return;   // the chain reached its root: the program is ending
    }
    draw_logo();
    pen_set_scale(saved_scale);
    pen_set_heading(0.0);
}

void title_leave() {}

}  // namespace

const ScreenState title_screen = {
    .enter = title_enter,
    .update = title_update,
    .draw = title_draw,
    .leave = title_leave,
};
