// Shared set-up for the effect tests: empty pools whose records hold garbage from a previous
// user (as in play), a fixed seed, and helpers to read what was spawned.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "effects/effect_slots.h"
#include "effects/effects.h"
#include "world/entity.h"
#include "world/rng.h"

// Taken records are not cleared, so every pool record is first filled with values that
// no spawner would produce; a field a spawner forgets to set keeps one of them.
inline void poison_pool(EntityPool& pool)
{
    constexpr double kJunk = 1.0e9;
    for (int i = 0; i < kPoolSize; ++i) {
        Entity* e = pool_take(&pool, 0);
        e->life = 0x7fff0000;
        e->x = e->y = e->vx = e->vy = e->angle = kJunk;
        for (float& f : e->fval) {
            f = static_cast<float>(kJunk);
        }
        for (double& d : e->dval) {
            d = kJunk;
        }
        e->ival[0] = e->ival[1] = 0x7fff0000;
    }
    while (pool.active_head) {
        pool_release(&pool, pool.active_head);
    }
}

inline std::vector<Entity*> pool_entities(const EntityPool& pool)
{
    std::vector<Entity*> out;
    for (Entity* e = pool.active_head; e; e = e->next) {
        out.push_back(e);
    }
    return out;
}

// How many times the generator advanced from `before` to the current seed.
inline int draws_since(uint32_t before)
{
    for (int n = 0; n < 1000; ++n) {
        if (before == rng_seed) {
            return n;
        }
        rng_next(&before);
    }
    return -1;
}

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pools_reset();
        poison_pool(back_pool);
        poison_pool(mid_pool);
        poison_pool(front_pool);
        rng_seed = 20240611u;
    }
};
