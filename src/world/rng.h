// The game's linear congruential generator. Every draw names the seed it advances.
#pragma once
#include <cstdint>

extern uint32_t rng_seed;        // the game's global seed, set from the clock at start-up
extern uint32_t* rng_current;    // points at rng_seed; game code draws from it

int rng_next(uint32_t* seed);                          // 0 .. 65535
int rng_sign(uint32_t* seed);                          // +1 or -1
double rng_unit(uint32_t* seed);                       // [0, 1)
double rng_unit_closed(uint32_t* seed);                // [0, 1]
int rng_int(uint32_t* seed, int lo, int hi);           // lo .. hi
double rng_range(uint32_t* seed, float lo, float hi);  // between lo and hi
