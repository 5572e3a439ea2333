// Long seeded games on every difficulty, played by the random bot through the real game
// screen: after every tick the world must be sound, and every enemy must be awake once the
// alert level has reached its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/rules.h"
#include "support/bot.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "support/world_checks.h"

namespace {

constexpr int kTicksPerDifficulty = 30000;
// The enemy shoots the bot down long before its hits could raise the alert to the top, so
// the alert is also raised every few seconds, cooldown cleared, as the debug key does.
constexpr int kRaiseEvery = 400;

// An enemy that should be awake by now and is not, or an empty string.
std::string enemy_asleep()
{
    for (int j = 0; j < kJetCount; ++j) {
        const int wake = jet_wake_level(j);
        if (wake >= 0 && alert_level >= wake && !jets[j].active)
            return "jet " + std::to_string(j) + " still asleep at alert level " + std::to_string(alert_level);
    }
    if (alert_level >= chopper_wake_level() && chopper_wake_level() > 0 && !chopper.active)
        return "the chopper still in its hangar at alert level " + std::to_string(alert_level);
    // Every level from the installations' first one on raised the next few, in order.
    const int levels = std::max(0, alert_level - emplacements_first_level + 1);
    const int raised = std::min(emplacement_count, levels * emplacements_per_alert);
    if (emplacements_next != raised)
        return std::to_string(emplacements_next) + " installations raised at alert level " +
               std::to_string(alert_level) + ", expected " + std::to_string(raised);
    return "";
}

class LongGames : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override
    {
        scenario_switch(&none_screen);
        input_use_script(nullptr);
    }
    FakeVoiceLayer voices;
};

TEST_P(LongGames, TheWorldStaysSoundAndTheEnemyWakesOnTime)
{
    const int difficulty = GetParam();
    scenario_start();
    settings[SET_DIFFICULTY].value = difficulty;
    scenario_switch(&game_screen);
    Bot bot;
    bot_start(&bot, 777 + difficulty);
    int games = 1;
    int top_level = 0;
    for (int t = 0; t < kTicksPerDifficulty; ++t) {
        if (state_current() != &game_screen) {
            scenario_switch(&game_screen);   // the last game ended: play another
            ++games;
        }
        if (t % kRaiseEvery == kRaiseEvery - 1) {
            alert_cooldown = 0;
            alert_raise();
        }
        scenario_release_all();
        scenario_hold_buttons(bot_buttons(&bot));
        scenario_tick();
        if (state_current() != &game_screen)
            continue;
        ASSERT_EQ(world_broken(), "") << "tick " << t << " of game " << games;
        ASSERT_EQ(enemy_asleep(), "") << "tick " << t << " of game " << games;
        top_level = std::max(top_level, alert_level);
    }
    // The run went far enough up the alert levels to wake everything.
    EXPECT_GE(top_level, 7);
    RecordProperty("games", games);
}

std::string difficulty_name(const ::testing::TestParamInfo<int>& info)
{
    constexpr const char* kNames[] = {"Easy", "Normal", "Hard", "Impossible"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, LongGames,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD,
                                           DIFFICULTY_IMPOSSIBLE),
                         difficulty_name);

}  // namespace
