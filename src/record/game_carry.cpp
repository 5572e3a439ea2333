// Taking and putting back what a game takes over from the run before it, field by field.
#include "record/game_carry.h"

#include "frontend/menus.h"
#include "frontend/scores.h"
#include "frontend/title.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "record/digest.h"
#include "saucer/saucer.h"
#include "shell/screen_state.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"

#include <cstring>

static_assert(kCarryMenus == kEveryMenuCount);
static_assert(kDartCount == 50);

namespace {

// Walks the fields in one order for taking and putting back: each visit either writes the
// field into the bytes or reads it from them.
struct Pass {
    uint8_t* out;         // taking
    const uint8_t* in;    // putting back
    int at;

    template <typename T>
    void field(T& v)
    {
        if (out)
            std::memcpy(out + at, &v, sizeof v);
        else
            std::memcpy(&v, in + at, sizeof v);
        at += static_cast<int>(sizeof v);
    }
    // A menu pointer by its place in the list of every menu.
    void menu(Menu*& m)
    {
        int32_t i = -1;
        for (int k = 0; k < kEveryMenuCount; ++k)
            if (kEveryMenu[k] == m)
                i = k;
        field(i);
        if (!out)
            m = i >= 0 && i < kEveryMenuCount ? kEveryMenu[i] : nullptr;
    }
};

void visit_switch(Pass& p)
{
    for (int* v : {&show_fps, &saucers_left, &saucers_total, &thrust_x, &thrust_y, &people_alive, &people_lost,
                   &people_saved, &people_lifting, &people_placed, &person_called, &flash_timer, &new_rank,
                   &entry_active})
        p.field(*v);
    for (double* v : {&zoom, &view_w, &view_h, &scroll_x, &centre_x, &band_top, &zoom_rate, &focus_x, &focus_dist})
        p.field(*v);
    for (Dart& d : darts)
        for (double* v : {&d.x, &d.y, &d.vx, &d.vy, &d.heading, &d.size, &d.r, &d.g, &d.b})
            p.field(*v);
    for (float& v : home_base_light)
        p.field(v);
    p.field(saucer_burst_seed);
}

void visit_first_tick(Pass& p)
{
    uint32_t ticks = tick_counter.load(std::memory_order_relaxed);
    p.field(ticks);
    if (!p.out)
        tick_counter.store(ticks - 1, std::memory_order_relaxed);   // the player raises it again
    p.field(game_clock);
    p.menu(menu_head);
    p.field(menu_ticks);
    for (Menu* m : kEveryMenu) {
        p.field(m->selected);
        p.menu(m->parent);
    }
    for (int* v : {&title.phase, &title.logo_wobble, &title.idle_ticks, &title.score_page})
        p.field(*v);
    for (double* v : {&title.logo_size, &title.logo_spin, &title.cam_x, &title.zoom})
        p.field(*v);
    int32_t entry = entry_char;
    p.field(entry);
    p.field(scores_countdown);
    if (!p.out)
        entry_char = static_cast<char>(entry);
}

}  // namespace

int game_carry_take_at_switch(uint8_t* out)
{
    Pass p{.out = out, .in = nullptr, .at = 0};
    visit_switch(p);
    return p.at;
}

int game_carry_take_at_first_tick(uint8_t* out)
{
    Pass p{.out = out, .in = nullptr, .at = kCarrySwitchBytes};
    visit_first_tick(p);
    return p.at;
}

void game_carry_start_game(const uint8_t* carry)
{
    Pass a{.out = nullptr, .in = carry, .at = 0};
    visit_switch(a);
    state_switch(&game_screen);
    Pass b{.out = nullptr, .in = carry, .at = kCarrySwitchBytes};
    visit_first_tick(b);
}
