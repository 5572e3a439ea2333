// What start-up reads and shutdown writes of the player's files, and in which order, seen in
// the files themselves: the settings, the tables and the last game, saved once and never
// before they were read.
#include <gtest/gtest.h>

#include "frontend/scores.h"
#include "record/last_game.h"
#include "record/player_files.h"
#include "record/recording.h"
#include "play/replay.h"
#include "shell/settings.h"
#include "support/allegro_start.h"
#include "support/scratch_dir.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <allegro.h>
#include <unistd.h>

namespace {

std::string read_file(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(const char* path) { return access(path, F_OK) == 0; }

// A result that makes the top of the normal table.
constexpr int32_t kTopScore = 7654321;

// Each test starts a fresh run in a fresh directory.
class PlayerFiles : public ::testing::Test {
protected:
    ScratchDir scratch{"vorplex_player_files"};

    void SetUp() override
    {
        test_allegro_start();
        settings_defaults();
        scores_defaults();
        scores_save_on_entry = false;
        player_files_reset();
    }

    void TearDown() override
    {
        last_game_stop();
        player_files_reset();
        scores_save_on_entry = false;
        set_config_data("", 0);
        settings_defaults();
        scores_defaults();
    }

    // A game under way, kept as last.vrec, as "Play" starts one.
    static void game_under_way()
    {
        last_game_keep(kLastGameFile);
        game_recording_start(recording_header_now(), nullptr);
    }
};

TEST_F(PlayerFiles, StartUpReadsTheSettingsAndTheTables)
{
    std::ofstream("vorplex.cfg") << "radar = 0\ndifficulty = 3\n";
    score_insert(ScoreEntry{.name = "", .score = kTopScore, .accuracy = 0, .saved = 0, .lost = 0});
    ASSERT_TRUE(scores_save());
    scores_defaults();

    player_files_load();
    EXPECT_EQ(setting(SET_RADAR), 0);
    EXPECT_EQ(setting(SET_DIFFICULTY), 3);
    EXPECT_EQ(score_table[1][0].score, kTopScore);
    EXPECT_FALSE(scores_save_on_entry) << "results saved as they come before the start-up is through";
}

TEST_F(PlayerFiles, NothingIsSavedBeforeTheStartUpWentThrough)
{
    game_under_way();
    player_files_load();
    player_files_save();   // a signal or a lost display during the start-up
    EXPECT_FALSE(exists("vorplex.cfg"));
    EXPECT_FALSE(exists("scores.save"));
    EXPECT_FALSE(exists(kLastGameFile));

    player_files_in_play();
    EXPECT_TRUE(scores_save_on_entry);
    player_files_save();
    EXPECT_TRUE(exists("vorplex.cfg"));
    EXPECT_TRUE(exists("scores.save"));
}

// The save handed to the signal and display watches: from another thread, as a lost display
// calls it, it writes the game under way, the settings as they now stand and the tables; and
// only once, whoever calls it after.
TEST_F(PlayerFiles, TheShutdownSavesTheLastGameTheSettingsAndTheTablesOnce)
{
    std::ofstream("vorplex.cfg") << "sound = 7\n";
    player_files_load();
    player_files_in_play();
    game_under_way();
    settings[SET_SOUND].value = 42;
    ASSERT_EQ(score_insert(ScoreEntry{.name = "", .score = kTopScore, .accuracy = 0, .saved = 0, .lost = 0}), 1);
    std::strcpy(score_table[1][0].name, "NEW");

    std::thread(player_files_save).join();
    EXPECT_NE(read_file("vorplex.cfg").find("sound = 42"), std::string::npos) << read_file("vorplex.cfg");
    Recording rec;
    std::string error;
    EXPECT_TRUE(recording_load(kLastGameFile, &rec, &error)) << error;
    scores_defaults();
    scores_load();
    EXPECT_STREQ(score_table[1][0].name, "NEW");

    const std::string settings_saved = read_file("vorplex.cfg");
    settings[SET_SOUND].value = 9;
    game_under_way();
    player_files_save();   // the normal shutdown, after the lost display's
    EXPECT_EQ(read_file("vorplex.cfg"), settings_saved);
    EXPECT_TRUE(game_recording_active()) << "a second game written by a second save";
}

}  // namespace
