// The benchmark's scene: a scripted pilot, the bursts that fill the pools, the alert at the top.
#include "scene.h"

#include "effects/effects.h"
#include "gfx/pen.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "world/entity.h"
#include "world/rng.h"
#include "world/world.h"

#include <algorithm>

#include <allegro.h>

namespace {

// Fixed seeds: the game's own draws, and the scene's choice of where the bursts go.
constexpr uint32_t kGameSeed = 12345;
constexpr uint32_t kSceneSeed = 20240611;

// Flight: up is held this long at the start, which leaves the saucer hovering about 80 units
// above its pad once the climb has died away; then it flies left and right between the turn
// points with all three guns firing.
constexpr int kLiftTicks = 20;
constexpr double kTurnWestX = 400.0;
constexpr double kTurnEastX = 4000.0;

// Every enemy awake: hard, with the alert raised level by level past the last wake level
// (the third jet wakes at 6); the cooldown is cleared before each raise, as the debug key does.
constexpr int kTopAlertLevel = 7;

// Bursts: every kBurstEvery ticks one wave around the saucer, within one screen width at zoom
// 1 so that every zoom draws them; air bursts in the upper band, ground bursts on the ground.
constexpr int kBurstEvery = 20;
constexpr double kBurstReach = 320.0;
constexpr float kAirTop = 120.0f;
constexpr float kAirBottom = 340.0f;
constexpr double kGroundY = 402.0;   // where ground objects stand
constexpr int kShardCount = 6;
constexpr int kSmokeCount = 3;

InputScript script;
uint32_t scene_seed = kSceneSeed;
bool flying_west = true;
int turns = 0;
double saucer_west_most = kWorldWidth;
double saucer_east_most = 0.0;

void no_alt_enter() {}

Loop loop = loop_armed(no_alt_enter);

// The controls of one tick: climb first, then patrol between the turn points, guns blazing.
void pilot_steer(int tick)
{
    script.held[KEY_UP] = tick < kLiftTicks;
    if (tick < kLiftTicks)
        return;
    if (flying_west && saucer.x < kTurnWestX) {
        flying_west = false;
        turns += 1;
    } else if (!flying_west && saucer.x > kTurnEastX) {
        flying_west = true;
        turns += 1;
    }
    script.held[KEY_LEFT] = flying_west;
    script.held[KEY_RIGHT] = !flying_west;
    script.held[KEY_Z] = true;
    script.held[KEY_C] = true;
    script.held[KEY_X] = true;
    saucer_west_most = std::min(saucer_west_most, saucer.x);
    saucer_east_most = std::max(saucer_east_most, saucer.x);
}

double near_saucer_x()
{
    const double x = saucer.x + rng_range(&scene_seed, static_cast<float>(-kBurstReach),
                                          static_cast<float>(kBurstReach));
    return std::clamp(x, 0.0, kWorldWidth);
}

// One wave of the biggest bursts the game makes: air hits with shards, ground hits, smoke.
void scene_burst()
{
    const double air_x = near_saucer_x();
    const double air_y = rng_range(&scene_seed, kAirTop, kAirBottom);
    fx_hit(air_x, air_y, 2.0, LAYER_FRONT);
    fx_shards(air_x, air_y, 3.0, 360.0, 4.0, palette[kPaletteSaucerHull], kShardCount);

    fx_dirt_burst_big(near_saucer_x(), kGroundY, 1.5, LAYER_FRONT);

    const double blast_x = near_saucer_x();
    fx_blast_big(blast_x, kGroundY, 2.0, LAYER_MID);
    fx_smoke_black(blast_x, kGroundY, 0.5, 2.0, kSmokeCount, LAYER_BACK);
}

// The enemy may hit the saucer as often as it likes; the scene keeps it whole, so that it
// flies, fires and draws the enemy's fire for the whole run.
void saucer_keep_whole()
{
    saucer.damage = 0;
    saucer.death_timer = 0;
    saucer.wreck_timer = 0;
    saucer.immune = 0;
}

}  // namespace

void scene_prepare()
{
    settings_defaults();
    settings[SET_AUTOZOOM].value = 0;
    settings[SET_DIFFICULTY].value = DIFFICULTY_HARD;
    pen_start_up();
    pen_set_filler(pen_allegro_filler);
    palette_build();
    rng_seed = kGameSeed;
    input_use_script(&script);
    loop = loop_armed(no_alt_enter);
}

void scene_enter_game()
{
    state_switch(&game_screen);
    while (alert_level < kTopAlertLevel) {
        alert_cooldown = 0;
        alert_raise();
    }
}

void scene_tick(int tick)
{
    pilot_steer(tick);
    saucer_keep_whole();
    if (tick % kBurstEvery == 0)
        scene_burst();   // inside the tick: in play, bursts come from the tick's hits
    loop.ticks_done = tick_counter;
    tick_counter += 1;
    loop_tick(loop);
}

Loop& scene_loop() { return loop; }

void scene_leave()
{
    state_switch(&none_screen);
    input_use_script(nullptr);
}

SceneFacts scene_facts()
{
    return SceneFacts{.game_seed = kGameSeed, .alert_level = alert_level, .burst_every = kBurstEvery,
                      .west_most = saucer_west_most, .east_most = saucer_east_most, .turns = turns};
}
