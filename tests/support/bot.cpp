// The random player: goals held for two to eight seconds, chosen among places that matter.
#include "support/bot.h"

#include "landscape/home_base.h"
#include "people/prisons.h"
#include "shell/input.h"
#include "support/pilot.h"
#include "world/rng.h"

namespace {

// Bounds on how many calls of bot_buttons one goal lasts, drawn afresh for each goal.
constexpr int kShortestGoal = 200;
constexpr int kLongestGoal = 800;

// Every draw comes from bot->seed in a fixed order, so one seed always gives the same run of
// goals; adding or reordering a draw shifts every later goal. Of pick's ten values, 0–2 hover, 3–5
// dash, 6–7 land by a prison and 8–9 land at home base; with no prisons, 6–7 also go home.
void bot_choose(Bot* bot)
{
    uint32_t* s = &bot->seed;
    bot->ticks_left = rng_int(s, kShortestGoal, kLongestGoal);
    bot->altitude = rng_range(s, 120.0, 340.0);
    // Cleared first so that goals which set no guns fire nothing.
    bot->fire_mask = 0;
    const int pick = rng_int(s, 0, 9);
    if (pick <= 2) {
        bot->mode = PILOT_HOVER;
        bot->x = rng_range(s, 100.0, 4380.0);
    } else if (pick <= 5) {
        bot->mode = PILOT_DASH;
        bot->x = rng_range(s, 0.0, 4480.0);
        bot->fire_mask = rng_int(s, 0, 1) ? BUTTON_FIRE_LEFT | BUTTON_FIRE_RIGHT : BUTTON_FIRE_DOWN;
    } else if (pick <= 7 && prison_count > 0) {
        bot->mode = PILOT_LAND;
        bot->x = prisons[rng_int(s, 0, prison_count - 1)].x + rng_range(s, 40.0, 120.0);
    } else {
        bot->mode = PILOT_LAND;
        bot->x = kHomeBaseX + rng_range(s, 110.0, 190.0);
    }
    if (bot->mode == PILOT_HOVER && rng_int(s, 0, 1))
        bot->fire_mask = BUTTON_FIRE_LEFT | BUTTON_FIRE_RIGHT | BUTTON_FIRE_DOWN;
}

}  // namespace

// Zeroing then choosing at once means the first call already has a goal.
void bot_start(Bot* bot, uint32_t seed)
{
    *bot = Bot{};
    bot->seed = seed;
    bot_choose(bot);
}

int bot_buttons(Bot* bot)
{
    // The call that counts ticks_left down to zero picks a new goal and uses it straight away.
    if (--bot->ticks_left <= 0)
        bot_choose(bot);
    const PilotGoal goal = {.mode = static_cast<PilotMode>(bot->mode), .x = bot->x, .altitude = bot->altitude};
    // The guns are added on top of the pilot's buttons, so they stay held for the whole goal.
    return pilot_buttons(goal) | bot->fire_mask;
}
