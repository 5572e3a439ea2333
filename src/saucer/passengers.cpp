// The saucer's passengers: its boarding ramp, taking people aboard, setting them down at the
// home base one at a time, and losing them with the saucer.
#include "saucer/passengers.h"

#include <algorithm>

#include "landscape/home_base.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/scoring.h"
#include "sound/sound.h"

namespace {

constexpr int kRampHoldAfterUse = 75;  // ticks it stays out after its last reason
constexpr int kRampHoldAfterBoard = 50;
constexpr int kBoardPoints = 50;
constexpr int kUnloadMask = 63;        // one passenger steps out every 64 ticks
constexpr float kBoardVolume = 0.75f;
constexpr int kNormalPitch = 1000;

bool ramp_wanted()
{
    if (!saucer.landed)
        return false;
    const bool called = person_called && !saucer_is_full();
    const bool may_unload = home_base.state == HOME_BASE_ACTIVE && saucer.aboard > 0;
    return called || may_unload;
}

}  // namespace

int saucer_is_full() { return saucer.aboard >= kSaucerCapacity ? 1 : 0; }

int saucer_try_board()
{
    if (saucer_is_full() || saucer.ramp != kSaucerRampOut || !saucer.landed)
        return 0;
    saucer.ramp_hold = kRampHoldAfterBoard;
    saucer.aboard += 1;
    score_add(kBoardPoints);
    return kTrue;
}

void saucer_ramp_step()
{
    if (ramp_wanted()) {
        saucer.ramp = std::min(saucer.ramp + 1, kSaucerRampOut);
        saucer.ramp_hold = kRampHoldAfterUse;
    } else if (saucer.ramp > 0) {
        if (saucer.ramp_hold > 0)
            saucer.ramp_hold -= 1;
        else
            saucer.ramp -= 1;
    }
}

void saucer_unload_step()
{
    if ((game_clock & kUnloadMask) != 0 || home_base.state != HOME_BASE_ACTIVE ||
        saucer.aboard <= 0 || saucer.ramp != kSaucerRampOut)
        return;
    // With the pool full the passenger stays aboard and tries again 64 ticks later.
    if (person_spawn(saucer.x, kTrue)) {
        saucer.aboard -= 1;
        sound_play_at(SFX_BOARD, kBoardVolume, saucer.x, kNormalPitch, 0);
    }
}

// Everyone aboard a lost saucer is lost with it; the people still outside are not touched.
void saucer_lose_passengers()
{
    people_alive -= saucer.aboard;
    if (people_alive < 0) {
        people_alive = 0;
    }
    people_lost += saucer.aboard;
    saucer.aboard = 0;
}
