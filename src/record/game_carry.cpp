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
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "world/world.h"

#include <algorithm>
#include <climits>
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
    bool unknown_menu;    // putting back: a menu index that names no menu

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
        if (!out) {
            m = i >= 0 && i < kEveryMenuCount ? kEveryMenu[i] : nullptr;
            unknown_menu |= i < -1 || i >= kEveryMenuCount;
        }
    }
};

void visit_switch(Pass& p)
{
    for (int* v : {&show_fps, &saucers_left, &saucers_total, &thrust_x, &thrust_y, &people_alive, &people_lost,
                   &people_saved, &people_lifting, &people_placed, &person_called, &flash_timer, &new_rank,
                   &entry_active, &home_base.state})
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


// Tick counts that only grow while a screen is up (a menu's pulse, the title's wobble, the
// game's clock): no run reaches half an int's range (124 days), which leaves the recording's
// own ticks room to count on.
constexpr int kTicksCountedMost = INT_MAX / 2;
// The sky's flash after a hit lasts a tenth of a second; a second is beyond any.
constexpr int kFlashMost = kTicksPerSecond;

struct IntRange {
    const int* value;
    int lo, hi;
};
struct RealRange {
    const double* value;
    double lo, hi;
};

// What the game keeps each carried number within. Switches that the game turns on hold kTrue.
constexpr IntRange kIntRanges[] = {
    {.value = &show_fps, .lo = kTrue, .hi = 0},
    {.value = &thrust_x, .lo = 0, .hi = 1},
    {.value = &thrust_y, .lo = 0, .hi = 1},
    {.value = &people_alive, .lo = 0, .hi = kPeopleTotal},
    {.value = &people_lost, .lo = 0, .hi = kPeopleTotal},
    {.value = &people_saved, .lo = 0, .hi = kPeopleTotal},
    {.value = &people_lifting, .lo = 0, .hi = kPeopleTotal},
    {.value = &people_placed, .lo = 0, .hi = kPeopleTotal},
    {.value = &person_called, .lo = kTrue, .hi = 0},
    {.value = &flash_timer, .lo = 0, .hi = kFlashMost},
    {.value = &new_rank, .lo = 0, .hi = kScoreRanks},
    {.value = &entry_active, .lo = kTrue, .hi = 0},
    {.value = &home_base.state, .lo = HOME_BASE_ACTIVE, .hi = HOME_BASE_IDLE},
    {.value = &game_clock, .lo = 0, .hi = kTicksCountedMost},
    {.value = &menu_ticks, .lo = 0, .hi = kTicksCountedMost},
    {.value = &title.phase, .lo = -1, .hi = 0},
    {.value = &title.logo_wobble, .lo = 0, .hi = kTicksCountedMost},
    {.value = &title.idle_ticks, .lo = 0, .hi = kTitleIdleCycle + 1},
    {.value = &title.score_page, .lo = 0, .hi = DIFFICULTY_COUNT - 1},
    {.value = &scores_countdown, .lo = 0, .hi = std::max(kEntryWaitTicks, kViewTicks)},
};

// The view runs from the whole world in sight (zoom 7) to one band's width (zoom 1); the title
// asks for a fraction of that. Positions are world x, and whatever the camera did stays within
// a world's width either side of it.
constexpr double kZoomMost = kWorldWidth / 640.0;
constexpr RealRange kRealRanges[] = {
    {.value = &zoom, .lo = 1.0, .hi = kZoomMost},
    {.value = &view_w, .lo = 640.0, .hi = 640.0 * kZoomMost},
    {.value = &view_h, .lo = 480.0, .hi = 480.0 * kZoomMost},
    {.value = &scroll_x, .lo = -kWorldWidth, .hi = 2 * kWorldWidth},
    {.value = &centre_x, .lo = -kWorldWidth, .hi = 2 * kWorldWidth},
    {.value = &band_top, .lo = 0.0, .hi = 240.0 * (kZoomMost - 1.0)},
    {.value = &zoom_rate, .lo = -1.0, .hi = 1.0},
    {.value = &focus_x, .lo = -kWorldWidth, .hi = 2 * kWorldWidth},
    {.value = &focus_dist, .lo = 0.0, .hi = 2 * kWorldWidth},
    {.value = &title.logo_size, .lo = 0.0, .hi = 10.0},
    {.value = &title.logo_spin, .lo = 0.0, .hi = 2 * 360.0 + 45.0},
    {.value = &title.cam_x, .lo = 0.0, .hi = kWorldWidth},
    {.value = &title.zoom, .lo = 0.0, .hi = 1.0},
};

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }   // NaN is in no range

// A dart drifts through a 640 x 480 frame and wraps at 50 past its edges, at most 12 a tick,
// always heading 94 degrees, in one of the colours.
bool dart_possible(const Dart& d)
{
    return within(d.x, -100.0, 740.0) && within(d.y, -100.0, 580.0) && within(d.vx, -20.0, 20.0) &&
           within(d.vy, -20.0, 20.0) && within(d.heading, 0.0, 360.0) && within(d.size, 0.0, 2.0) &&
           within(d.r, 0.0, 255.0) && within(d.g, 0.0, 255.0) && within(d.b, 0.0, 255.0);
}

int saucers_most()
{
    int most = 0;
    for (int level = 0; level < DIFFICULTY_COUNT; ++level)
        most = std::max(most, difficulty_for(level).saucers);
    return most;
}

// Reads the carried values where the game keeps them (game_carry_valid puts them there).
bool carried_state_possible()
{
    for (const IntRange& r : kIntRanges)
        if (*r.value < r.lo || *r.value > r.hi)
            return false;
    for (const RealRange& r : kRealRanges)
        if (!within(*r.value, r.lo, r.hi))
            return false;
    for (const Dart& d : darts)
        if (!dart_possible(d))
            return false;
    for (float v : home_base_light)
        if (!within(v, 0.0, 255.0))
            return false;
    for (const Menu* m : kEveryMenu)
        if (m->selected < 0 || (m->count > 0 && static_cast<unsigned>(m->selected) >= m->count))
            return false;
    // After a game, saucers_left is -1 ("the end"); before the first, both are 0.
    const int most = saucers_most();
    return within(saucers_total, 0, most) && within(saucers_left, -1, saucers_total) &&
           entry_char >= ' ' && entry_char <= '~';
}

// Puts both parts of carry in place without the game's set-up between them; false when a
// menu index names no menu.
bool put_back(const uint8_t* carry)
{
    Pass a{.out = nullptr, .in = carry, .at = 0, .unknown_menu = false};
    visit_switch(a);
    Pass b{.out = nullptr, .in = carry, .at = kCarrySwitchBytes, .unknown_menu = false};
    visit_first_tick(b);
    return !a.unknown_menu && !b.unknown_menu;
}

}  // namespace

int game_carry_take_at_switch(uint8_t* out)
{
    Pass p{.out = out, .in = nullptr, .at = 0, .unknown_menu = false};
    visit_switch(p);
    return p.at;
}

int game_carry_take_at_first_tick(uint8_t* out)
{
    Pass p{.out = out, .in = nullptr, .at = kCarrySwitchBytes, .unknown_menu = false};
    visit_first_tick(p);
    return p.at;
}

void game_carry_start_game(const uint8_t* carry)
{
    Pass a{.out = nullptr, .in = carry, .at = 0, .unknown_menu = false};
    visit_switch(a);
    state_switch(&game_screen);
    Pass b{.out = nullptr, .in = carry, .at = kCarrySwitchBytes, .unknown_menu = false};
    visit_first_tick(b);
}

bool game_carry_valid(const uint8_t* carry)
{
    uint8_t now[kGameCarryBytes];
    game_carry_take_at_switch(now);
    game_carry_take_at_first_tick(now);
    const bool valid = put_back(carry) && carried_state_possible();
    put_back(now);
    return valid;
}
