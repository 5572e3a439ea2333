// The game's linear congruential generator.
#include "world/rng.h"

uint32_t rng_seed = 0;
uint32_t* rng_current = &rng_seed;

int rng_next(uint32_t* seed)
{
    *seed = *seed * 1103515245u + 12345u;
    return static_cast<int>((*seed >> 16) & 0xffffu);
}

// Uses bit 16 of the new seed.
int rng_sign(uint32_t* seed) { return (rng_next(seed) & 1) ? 1 : -1; }

// At most 65535/65536, so 1 is never returned.
double rng_unit(uint32_t* seed) { return rng_next(seed) * (1.0 / 65536.0); }

double rng_unit_closed(uint32_t* seed)
{
    // A single-precision constant just above 1/65536, so 65535 maps to 1 - 2^-32.
    constexpr float kStep = 1.0f / 65536.0f + 1.0f / 4294967296.0f;
    return rng_next(seed) * static_cast<double>(kStep);
}

int rng_int(uint32_t* seed, int lo, int hi)
{
    // Needs hi >= lo. For example, with lo 3 and hi 5, a draw of 65535 gives 65535 % 3 = 0, so the
    // result is 3.
    return lo + rng_next(seed) % (hi - lo + 1);
}

double rng_range(uint32_t* seed, float lo, float hi)
{
    double t = rng_unit_closed(seed);
    // Both bounds are widened to double before subtracting, so float rounding stays out of the
    // difference. A lo above hi just reverses the range.
    return static_cast<double>(lo) + t * (static_cast<double>(hi) - static_cast<double>(lo));
}
