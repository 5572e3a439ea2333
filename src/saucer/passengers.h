// The saucer's passengers: its boarding ramp, setting people down at the base, and losing them.
#pragma once

void saucer_ramp_step();        // every tick while the saucer is not destroyed
void saucer_unload_step();      // every tick while the saucer rests on its gear
void saucer_lose_passengers();  // the saucer is destroyed or its wreck is cleared
