// The sorties of a game: their names, the next saucer after a wreck, and the game lost with
// the last one.
#include "enemies/chopper.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "sortie/game_screen.h"
#include "sortie/messages.h"
#include "sortie/rules.h"
#include "world/entity.h"

namespace {

constexpr const char* kSortieNames[] = {
    "first sortie", "second sortie", "third sortie", "fourth sortie", "fifth sortie",
};
constexpr int kSortieNameCount = sizeof(kSortieNames) / sizeof(kSortieNames[0]);

// A new saucer comes in: the world is tidied, not reset. The alert level, the risen
// installations, the opened prisons, the counters and the score stay.
void sortie_change()
{
    chopper_restart();
    jets_restart();
    tank_reset();
    prisons_refill();   // the people who were out go back in before the pools are emptied
    pools_reset();
    people_lifting = 0;
    home_base.state = HOME_BASE_IDLE;
}

}  // namespace

const char* sortie_name()
{
    const int n = saucers_total - saucers_left;
    if (n < 0 || n >= kSortieNameCount)
        return "huh?!";
    return kSortieNames[n];
}

void saucer_lost()
{
    if (saucers_left < 0)
        return;   // the game is already over
    if (saucers_left > 0) {
        if (end_countdown != 0)
            return;   // the game is ending anyway
        saucers_left -= 1;
        if (saucers_left > 0) {
            saucer_reset();   // shows the next sortie's name
            sortie_change();
            return;
        }
    }
    message_show("the end", 0.5, 10.0, 150, -1);
    saucers_left = -1;
    end_countdown = kEndMessageWait;
}
