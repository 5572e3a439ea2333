// Watches the screen switches: "Play" starts the game's recording, the return to the title
// ends it and writes it.
#include "record/last_game.h"

#include "frontend/title.h"
#include "record/game_carry.h"
#include "record/recording.h"
#include "shell/file_save.h"
#include "shell/screen_state.h"
#include "sortie/game_screen.h"

namespace {

const char* keep_path = nullptr;

// The game's first tick: the menus and the clocks as the switching tick left them.
void take_first_tick(RecordingHeader* header) { game_carry_take_at_first_tick(header->carry); }

void on_switch(const ScreenState* from, const ScreenState* to)
{
    if (from == &title_screen && to == &game_screen) {
        RecordingHeader header = recording_header_now();
        header.flags = RECORDING_FROM_GAME;
        header.carry_bytes = kGameCarryBytes;
        game_carry_take_at_switch(header.carry);
        game_recording_start(header, take_first_tick);
    } else if (to == &title_screen && game_recording_active()) {
        // Left through the high-score screen or the pause menu's "abort": the game is over.
        game_recording_end(keep_path);
    }
}

}  // namespace

void last_game_keep(const char* path)
{
    file_save_tidy(path);
    keep_path = path;
    state_switch_watch(on_switch);
}

void last_game_stop()
{
    state_switch_watch(nullptr);
    game_recording_drop();
    keep_path = nullptr;
}

void last_game_write_now()
{
    if (keep_path && game_recording_active())
        game_recording_end(keep_path);
}
