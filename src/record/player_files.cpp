// The player's files at start-up and shutdown: which steps run, in which order, and when.
#include "record/player_files.h"

#include "frontend/scores.h"
#include "record/last_game.h"
#include "shell/config_file.h"
#include "shell/settings.h"

#include <cstddef>
#include <mutex>

namespace {

constexpr char kConfigFile[] = "vorplex.cfg";

// A damaged configuration file is set aside, never handed to the library.
void open_config() { config_open(kConfigFile); }

void load_tables() { scores_load(); }

// A result is on disk the moment it enters the table.
void save_on_entry() { scores_save_on_entry = true; }

// A game cut short by the end of the program is kept too.
void save_last_game() { last_game_write_now(); }

void save_tables() { scores_save(); }

// Now, not at the library's exit, which may never come; and after the settings were put in.
void save_config() { config_save(); }

// One step of the files' handling, and the steps of each moment in the order they run.
using PlayerFileStep = void (*)();
constexpr PlayerFileStep kLoad[] = {open_config, settings_load, load_tables};
constexpr PlayerFileStep kInPlay[] = {save_on_entry};
constexpr PlayerFileStep kSave[] = {save_last_game, settings_save, save_tables, save_config};

template <size_t N>
void run(const PlayerFileStep (&steps)[N])
{
    for (PlayerFileStep step : steps)
        step();
}

// Whether the files were read and the start-up went through, and whether they were written.
// Set once each for the whole run.
struct PlayerFiles {
    std::mutex lock;
    bool in_play;
    bool saved;
};
PlayerFiles player_files = {};

}  // namespace

void player_files_load() { run(kLoad); }

void player_files_in_play()
{
    const std::lock_guard<std::mutex> hold(player_files.lock);
    if (player_files.in_play)
        return;
    player_files.in_play = true;
    run(kInPlay);
}

void player_files_save()
{
    const std::lock_guard<std::mutex> hold(player_files.lock);
    if (!player_files.in_play || player_files.saved)
        return;
    player_files.saved = true;
    run(kSave);
}

void player_files_reset()
{
    const std::lock_guard<std::mutex> hold(player_files.lock);
    player_files.in_play = false;
    player_files.saved = false;
}
