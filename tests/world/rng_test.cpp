// The generator must match the game's sequence bit for bit.
#include <gtest/gtest.h>

#include "world/rng.h"

TEST(Rng, SequenceFromSeedZero)
{
    uint32_t seed = 0;
    EXPECT_EQ(rng_next(&seed), 0);
    EXPECT_EQ(seed, 12345u);
    EXPECT_EQ(rng_next(&seed), 54236);
    EXPECT_EQ(seed, 3554416254u);
}

TEST(Rng, DrawsAdvanceOnceAndStayInRange)
{
    uint32_t seed = 99;
    uint32_t copy = seed;
    EXPECT_EQ(rng_int(&seed, 5, 5), 5);
    rng_next(&copy);
    EXPECT_EQ(seed, copy) << "rng_int advances exactly once";

    // rng_sign is +1 exactly when the result's lowest bit (bit 16 of the seed) is set.
    for (int i = 0; i < 64; ++i) {
        uint32_t probe = seed;
        int sign = rng_sign(&seed);
        rng_next(&probe);
        EXPECT_EQ(sign, (probe & 0x10000u) ? 1 : -1);
    }
}

TEST(Rng, UnitBounds)
{
    // A seed whose next result is 65535 gives the top of both unit draws.
    uint32_t seed = 0;
    for (uint32_t s = 0;; ++s) {
        uint32_t probe = s;
        if (rng_next(&probe) == 65535) {
            seed = s;
            break;
        }
    }
    uint32_t a = seed, b = seed;
    EXPECT_DOUBLE_EQ(rng_unit(&a), 65535.0 / 65536.0);
    EXPECT_DOUBLE_EQ(rng_unit_closed(&b), 1.0 - 1.0 / 4294967296.0);
}

TEST(Rng, RangeMayRunBackwards)
{
    for (uint32_t s = 0; s < 200; ++s) {
        uint32_t seed = s;
        double v = rng_range(&seed, 5.0f, -5.0f);
        EXPECT_LE(v, 5.0);
        EXPECT_GE(v, -5.0);
    }
}
