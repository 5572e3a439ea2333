// Scripted and random games for the regression recordings, recorded by the game's recorder.
#include "replay/regression_games.h"

#include <algorithm>

#include "frontend/title.h"
#include "people/people.h"
#include "people/prisons.h"
#include "play/player.h"
#include "play/replay.h"
#include "record/recording.h"
#include "replay/game_steps.h"
#include "replay/scripted_games.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "support/pilot.h"
#include "support/scenario.h"

#include <allegro.h>

namespace {

constexpr uint32_t kRescueSeed = 1234567;
constexpr uint32_t kBusySeed = 424242;
constexpr int kBusyTicks = 6000;
constexpr double kUnloadX = 4224.0 + 150.0;   // landed here the base takes passengers
constexpr int kLostGameLimit = 9000;

bool make_rescue(const char* path, std::string* error)
{
    session_start(game_start_of(kRescueSeed, DIFFICULTY_EASY), path);
    if (!game_enter_from_title()) {
        *error = "the game did not start";
        return false;
    }
    int target = 0;
    for (int i = 1; i < prison_count; ++i)
        if (prisons[i].x > prisons[target].x)
            target = i;
    Prison& prison = prisons[target];
    const double door = prison.x - 15.0;
    const int to_board = std::min(prison.people, 8);
    const bool ok =
        game_fly({.mode = PILOT_DASH, .x = door - 400.0}, [&] { return prison.opened != 0; }, 3000, door) &&
        game_fly({.mode = PILOT_LAND, .x = door + 80.0}, [&] { return saucer.aboard == to_board; }, 4000) &&
        game_fly({.mode = PILOT_LAND, .x = kUnloadX}, [&] { return people_saved == to_board; }, 6000);
    if (!ok) {
        *error = "the rescue did not come off";
        return false;
    }
    // A look round the pause menu and back to the game through "continue".
    game_type_and_step(KEY_ESC, 27, 30);
    for (int i = 0; i < 3; ++i)
        game_type_and_step(KEY_DOWN, 0, 8);
    for (int i = 0; i < 3; ++i)
        game_type_and_step(KEY_UP, 0, 8);
    game_type_and_step(KEY_ENTER, 13, 20);
    // The debug key counts everybody else as saved: the saucer departs, the verdict and the
    // tally run by their waits, and the high-score screen leads back to the title.
    scenario_hold_keys({KEY_D});
    scenario_type(KEY_R, 'R');
    game_step();
    scenario_release_all();
    for (int t = 0; t < 8000 && state_current() != &title_screen; ++t)
        game_step();
    if (state_current() != &title_screen) {
        *error = "the departure did not lead back to the title";
        return false;
    }
    for (int t = 0; t < 50; ++t)
        game_step();
    return true;
}

// The fewest saucers left seen in the game screen: -1 once the third one was lost.
int fewest_saucers_left = 3;

// The random player from the seed until its game is over and it is back at the title.
bool play_random(uint32_t seed, int difficulty, const char* path, int limit)
{
    fewest_saucers_left = 3;
    game_steps_reset();
    session_start(game_start_of(seed, difficulty), path);
    Player player;
    player_start(&player, seed, difficulty);
    for (int t = 0; t < limit; ++t) {
        player_act(&player);
        game_step();
        if (state_current() == &game_screen)
            fewest_saucers_left = std::min(fewest_saucers_left, saucers_left);
        if (player_done(player))
            return true;
    }
    return false;
}

bool make_lost(const char* path, std::string* error)
{
    for (uint32_t seed = 1; seed < 200; ++seed) {
        if (play_random(seed, DIFFICULTY_NORMAL, path, kLostGameLimit) && fewest_saucers_left < 0)
            return true;
    }
    *error = "no seed lost a game in time";
    return false;
}

bool make_busy(const char* path)
{
    session_start(game_start_of(kBusySeed, DIFFICULTY_HARD), path);
    Player player;
    player_start(&player, kBusySeed, DIFFICULTY_HARD);
    for (int t = 0; t < kBusyTicks; ++t) {
        player_act(&player);
        game_step();
    }
    return true;
}

}  // namespace

bool regression_game_make(const std::string& kind, const char* path, std::string* error)
{
    game_steps_reset();
    bool ok = false;
    if (kind == "rescue")
        ok = make_rescue(path, error);
    else if (kind == "lost")
        ok = make_lost(path, error);
    else if (kind == "busy")
        ok = make_busy(path);
    else if (kind == "duel" || kind == "reach")
        ok = scripted_game_make(kind, path, error);
    else
        *error = "no game called " + kind + " (rescue, lost, busy, duel, reach)";
    recording_stop();
    return ok;
}
