// The end of a game: the saucer's departure once nobody remains, the verdict, the result
// tally with its waits, and the hand-over to the high scores.
#include "frontend/scores.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "sortie/game_screen.h"
#include "sortie/messages.h"
#include "sortie/scoring.h"

#include <allegro.h>

namespace {

constexpr int kTallyBonusStep = 5;     // the step that shows the bonus line
constexpr int kTallyLastStep = 6;

bool key_cuts_wait_short()
{
    return key_code == KEY_ESC || key_code == KEY_TILDE || key_code == KEY_ENTER;
}

// Every placed person is saved or lost and the saucer has flown away: the verdict.
void verdict_show()
{
    saucer.immune = kTrue;
    message_show(end_verdict(), 0.5, 10.0, 150, -1);
    end_countdown = kEndMessageWait;
}

void game_over()
{
    if (saucer.cheated)
        score_set(0);
    stored_saved = people_saved;
    stored_lost = people_lost;
    scores_enter_result();
}

}  // namespace

// "Victory" needs more than half of the people placed: 33 of 64 in a full landscape.
const char* end_verdict()
{
    if (people_lost == 0)
        return "Perfect!";
    if (people_saved > people_placed / 2)
        return "Victory";
    return "Failure";
}

bool end_checks()
{
    if (people_remaining() == 0 && saucer.exit_phase == 0) {
        saucer_begin_exit();   // only an undamaged saucer departs
        if (end_countdown == 0)
            return false;
    } else if (end_countdown == 0) {
        if (saucer.exit_phase < 3)
            return false;
        verdict_show();
    }
    // People rising in the beam hold the countdown.
    if (people_lifting != 0)
        return false;
    end_countdown -= 1;
    if (end_countdown != 0 && !key_cuts_wait_short())
        return false;
    tally_advance();   // sets the countdown of the next wait
    if (tally_step == kTallyBonusStep) {
        score_add(end_bonus);
        return false;
    }
    if (tally_step == kTallyLastStep || key_code == KEY_ESC) {
        game_over();
        return true;
    }
    return false;
}
