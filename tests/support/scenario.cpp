// Scenario harness: real screens, scripted input, a memory bitmap, the loop's own tick and frame.
#include "support/scenario.h"

#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "support/allegro_start.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

// The key that holds each ButtonMask bit, lowest bit first.
constexpr int kButtonKeys[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_Z, KEY_C, KEY_X};

BITMAP* bitmap = nullptr;   // made once, reused by every scenario
InputScript script;
int alt_enters = 0;

void count_alt_enter() { ++alt_enters; }

Loop harness_loop = loop_armed(count_alt_enter);

void set_keys(std::initializer_list<int> scancodes, bool held)
{
    for (int scancode : scancodes)
        script.held[scancode] = held;
}

void set_buttons(int mask, bool held)
{
    for (int bit = 0; bit < static_cast<int>(sizeof kButtonKeys / sizeof kButtonKeys[0]); ++bit)
        if (mask & (1 << bit))
            script.held[kButtonKeys[bit]] = held;
}

void reset_view()
{
    zoom = 1.0;
    view_w = kScenarioWidth;
    view_h = kScenarioHeight;
    scroll_x = 0.0;
    centre_x = kScenarioWidth / 2.0;
    band_top = 0.0;
}

void reset_pen()
{
    poly_stop();
    pen.index = 0;
    pen.home = PenState{};
    pen_set_colour(0);
    pen_set_mirror_x(0);
    pen_start_up();
    pen_set_filler(pen_allegro_filler);
}

void reset_shell()
{
    settings_defaults();
    tick_counter = 0;
    game_clock = 0;
    frames_drawn = 0;
    fps_shown = 0;
    menu_open = 0;
    show_fps = 0;
    quit_requested = 0;
    close_requested = 0;
    switched_out = 0;
    rng_seed = kScenarioSeed;
    alt_enters = 0;
    harness_loop = loop_armed(count_alt_enter);
}

// The input layer remembers the pad's last button and event for the whole run; one poll with
// the pad enabled and nothing held forgets what an earlier scenario left pressed, so that the
// first press of a scenario is always a new one.
void pad_at_rest()
{
    const int enabled = settings[SET_JOY_ENABLED].value;
    settings[SET_JOY_ENABLED].value = 1;
    input_poll();
    settings[SET_JOY_ENABLED].value = enabled;
    key_code = 0;
}

}  // namespace

void scenario_start()
{
    test_allegro_start();
    set_color_depth(32);
    if (!bitmap)
        bitmap = create_bitmap(kScenarioWidth, kScenarioHeight);
    clear_to_color(bitmap, makecol(0, 0, 0));
    draw_buffer = bitmap;
    spare_page = nullptr;
    page_flipping = 0;

    reset_shell();
    reset_view();
    reset_pen();
    palette_build();

    script = InputScript{};
    input_use_script(&script);
    pad_at_rest();
    state_switch(&none_screen);
}

void scenario_switch(const ScreenState* next) { state_switch(next); }

void scenario_hold_buttons(int mask) { set_buttons(mask, true); }

void scenario_release_buttons(int mask) { set_buttons(mask, false); }

void scenario_hold_keys(std::initializer_list<int> scancodes) { set_keys(scancodes, true); }

void scenario_release_keys(std::initializer_list<int> scancodes) { set_keys(scancodes, false); }

void scenario_release_all()
{
    for (bool& held : script.held)
        held = false;
    script.joy_buttons = 0;
    script.stick_left = script.stick_right = script.stick_up = script.stick_down = false;
}

void scenario_type(int scancode, int character) { input_script_type(&script, scancode, character); }

void scenario_tick(int n)
{
    for (int i = 0; i < n; ++i) {
        // Exactly one tick pending, as on a machine that keeps up.
        harness_loop.ticks_done = tick_counter;
        tick_counter += 1;
        loop_tick(harness_loop);
    }
}

int scenario_tick_until(bool (*done)(), int limit)
{
    int ran = 0;
    while (!done() && ran < limit) {
        scenario_tick();
        ++ran;
    }
    return ran;
}

void scenario_draw() { loop_frame_draw(harness_loop); }

Rgb scenario_pixel(int x, int y)
{
    const int c = getpixel(bitmap, x, y);
    return Rgb{getr32(c), getg32(c), getb32(c)};
}

BITMAP* scenario_bitmap() { return bitmap; }

InputScript& scenario_input() { return script; }

int scenario_alt_enters() { return alt_enters; }
