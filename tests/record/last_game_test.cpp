// The last game kept runs until the high-score screen hands back to the title: the initials
// typed there are in last.vrec, and its replay ends with them in the table.
#include <gtest/gtest.h>

#include "record_fixture.h"

#include "frontend/scores.h"
#include "frontend/title.h"
#include "play/replay.h"
#include "record/last_game.h"
#include "record/recording.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "sortie/game_screen.h"
#include "support/fake_voices.h"
#include "support/scenario.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include <allegro.h>

namespace {

const char* temp_path() { return record_temp_path("last_game"); }

bool on(const ScreenState* screen) { return state_current() == screen; }

class LastGame : public ::testing::Test {
protected:
    void TearDown() override
    {
        last_game_stop();
        record_test_tear_down(temp_path());
    }
    FakeVoiceLayer voices;
};

TEST_F(LastGame, IsKeptUntilTheHighScoreScreenHandsBackToTheTitleInitialsIncluded)
{
    settings_defaults();
    // Tables that any finished game enters: every row scores nothing and lost everyone twice.
    for (auto& table : score_table)
        for (ScoreEntry& e : table)
            e = ScoreEntry{.name = "ZZZ", .score = 0, .accuracy = 0, .saved = 0, .lost = 255};
    ASSERT_TRUE(session_start(recording_header_now(), nullptr));
    last_game_keep(temp_path());

    // The title, "Play", then the debug rescue: the departure, the verdict and the tally.
    scenario_type(KEY_A, 'a');
    scenario_tick(20);
    scenario_type(KEY_ENTER, 13);
    scenario_tick_until([] { return on(&game_screen); }, 200);
    ASSERT_TRUE(on(&game_screen));
    ASSERT_TRUE(game_recording_active());
    scenario_hold_keys({KEY_D});
    scenario_type(KEY_R, 'R');
    scenario_tick(5);
    scenario_release_all();
    scenario_tick_until([] { return on(&scores_screen); }, 20000);
    ASSERT_TRUE(on(&scores_screen));
    ASSERT_TRUE(entry_active) << "the result did not enter the table";
    EXPECT_TRUE(game_recording_active()) << "the game's recording ended as the high-score screen began";

    const int row = new_rank - 1;
    for (const auto& [code, letter] : {std::pair{KEY_Q, 'Q'}, {KEY_R, 'R'}, {KEY_S, 'S'}, {KEY_ENTER, '\r'}})
        scenario_type(code, letter);
    scenario_tick_until([] { return on(&title_screen); }, kEntryWaitTicks + kViewTicks + 100);
    ASSERT_TRUE(on(&title_screen));
    EXPECT_FALSE(game_recording_active());
    const int difficulty = setting(SET_DIFFICULTY);
    const ScoreEntry typed = score_table[difficulty][row];
    ASSERT_STREQ(typed.name, "QRS");

    // Played back in a fresh start, the last game ends with the initials in the table too.
    Recording rec;
    std::string error;
    ASSERT_TRUE(recording_load(temp_path(), &rec, &error)) << error;
    ASSERT_TRUE(rec.header.flags & RECORDING_FROM_GAME);
    last_game_stop();
    session_start(rec.header, nullptr);
    for (const TickInput& tick : rec.ticks)
        session_play_tick(tick);
    EXPECT_TRUE(on(&title_screen));
    EXPECT_STREQ(score_table[difficulty][row].name, "QRS");
    EXPECT_EQ(score_table[difficulty][row].score, typed.score);
}

}  // namespace
