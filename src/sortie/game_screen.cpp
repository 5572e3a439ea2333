// The game screen: one world tick in its fixed order, the frame's painting order,
// entering and leaving a game.
#include "sortie/game_screen.h"

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "frontend/menus.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/messages.h"
#include "sortie/rules.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/world.h"

#include <allegro.h>

int end_countdown = 0;

void (*game_tick_trace)(const char* step) = nullptr;

namespace {

constexpr double kBandTopPerZoom = 240.0;   // the band sits centred in a zoomed-out view

// The camera looks ahead by 40 ticks of the saucer's travel, but never more than 160 units.
constexpr double kCameraLeadTicks = 40.0;
constexpr double kCameraLeadMax = 160.0;

// Set by a step that ends the game; the rest of the tick does not run.
bool tick_over = false;

void person_called_clear() { person_called = 0; }

void flash_timer_step()
{
    if (flash_timer > 0)
        flash_timer -= 1;
}

// A game that ends here stops the tick: the home base, the alert and the message do not run.
void end_checks_step() { tick_over = end_checks(); }

struct TickStep {
    const char* name;   // what the trace hook receives
    void (*run)();
};

// One world tick. The order matters: the people read person_called, cleared here before the
// pools run and read again by the saucer's ramp in the next tick; the end checks may stop the
// tick before the home base, the alert cooldown and the message.
constexpr int kTickStepCount = 14;
constexpr TickStep kTickSteps[] = {
    {.name = "saucer_update", .run = saucer_update},
    {.name = "tank_update", .run = tank_update},
    {.name = "chopper_update", .run = chopper_update},
    {.name = "emplacements_update", .run = emplacements_update},
    {.name = "jets_update", .run = jets_update},
    {.name = "person_called", .run = person_called_clear},
    {.name = "pools_update", .run = pools_update},
    {.name = "prisons_release", .run = prisons_release},
    {.name = "clouds_update", .run = clouds_update},
    {.name = "flash_timer", .run = flash_timer_step},
    {.name = "end_checks", .run = end_checks_step},
    {.name = "home_base_update", .run = home_base_update},
    {.name = "alert_cooldown", .run = alert_cooldown_step},
    {.name = "message_step", .run = message_step},
};
static_assert(sizeof(kTickSteps) / sizeof(kTickSteps[0]) == kTickStepCount);

// Centres the view ahead of the saucer in its direction of travel.
void camera_follow_saucer()
{
    double target = saucer.x + kCameraLeadTicks * saucer.vx;
    if (target < saucer.x - kCameraLeadMax)
        target = saucer.x - kCameraLeadMax;
    else if (target > saucer.x + kCameraLeadMax)
        target = saucer.x + kCameraLeadMax;
    camera_place(target);
}

void game_enter()
{
    menu_open = 0;
    message_show("", 0.0, 0.0, 0, 0);   // hold 0: no message
    game_reset();
    zoom_set(0.0);                      // clamps to zoom 1
    hud_reset();
}

void game_update()
{
    if (key_code == KEY_F)
        show_fps = show_fps ? 0 : kTrue;
    if (menu_open) {
        menu_update();   // the world stands still under the pause menu
        return;
    }
    if (key_code == KEY_ESC || key_code == KEY_TAB) {
        // The rest of the tick still runs: the end checks see the same key.
        sound_play_ui(SFX_MENUBIP6);
        pause_menu_open();
    }
    game_tick();
}

void game_draw()
{
    band_top = view_h - kBandHeight - (zoom - 1.0) * kBandTopPerZoom;
    camera_follow_saucer();
    // Tinted or absent bars go under the world; black bars hide what lies outside the band.
    int letterbox = setting(SET_LETTERBOX);
    if (letterbox != LETTERBOX_ON)
        letterbox_draw(letterbox);
    backdrop_draw();
    entities_draw();
    if (letterbox == LETTERBOX_ON)
        letterbox_draw(LETTERBOX_ON);
    if (menu_open) {
        menu_draw_current();   // instead of the HUD and the message
        return;
    }
    hud_draw();
    message_draw();
}

void game_leave()
{
    saucer_engine_voice = sound_stop_voice(saucer_engine_voice);
    tank_stop_sound();
    chopper_stop_sound();
    jets_stop_sounds();
}

}  // namespace

const ScreenState game_screen = {
    .enter = game_enter,
    .update = game_update,
    .draw = game_draw,
    .leave = game_leave,
};

void game_tick()
{
    tick_over = false;
    for (const TickStep& step : kTickSteps) {
        if (game_tick_trace)
            game_tick_trace(step.name);
        step.run();
        if (tick_over)
            return;
    }
}

void entities_draw()
{
    pool_draw(&back_pool);
    if (chopper_in_hangar())
        chopper_draw();      // hidden behind its hangar until it leaves
    prisons_draw();
    hangar_draw();
    jets_draw();
    emplacements_draw();
    pool_draw(&mid_pool);
    if (!chopper_in_hangar())
        chopper_draw();
    saucer_draw();
    shots_draw();
    if (tank_dying())
        tank_draw();         // an exploding tank goes under the front pool's debris
    pool_draw(&front_pool);
    if (!tank_dying())
        tank_draw();
}
