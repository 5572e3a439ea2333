// Stand-ins for the ramp and unloading until boarding arrives; losing passengers is already real.
#include "people/people.h"
#include "saucer/passengers.h"
#include "saucer/saucer.h"

void saucer_ramp_step() {}

void saucer_unload_step() {}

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

int saucer_is_full() { return saucer.aboard >= kSaucerCapacity ? 1 : 0; }
int saucer_try_board() { return 0; }
