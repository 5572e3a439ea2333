// Stand-in for the high-score tables until they exist: reads and writes nothing, and a
// finished game goes straight on to a new one, set up twice as the title screen would.
#include "frontend/scores.h"

#include "shell/screen_state.h"
#include "sortie/game_screen.h"
#include "sortie/rules.h"

void scores_load() {}

void scores_save() {}

void scores_enter_result()
{
    game_reset();   // what the title screen's set-up does, so the next game starts "first sortie"
    state_switch(&game_screen);
}
