// The saucer's passengers: its boarding ramp, setting people down at the base, and losing them.
#pragma once

constexpr int kSaucerCapacity = 8;
// Ramp extension when fully out: people board and leave only then.
constexpr int kSaucerRampOut = 50;

int saucer_is_full();           // 1 when 8 are aboard, else 0
int saucer_try_board();         // -1 when a person standing at the saucer was taken aboard
void saucer_ramp_step();        // every tick while the saucer is not destroyed
void saucer_unload_step();      // every tick while the saucer rests on its gear
void saucer_lose_passengers();  // the saucer is destroyed or its wreck is cleared
