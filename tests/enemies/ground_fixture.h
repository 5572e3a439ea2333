// Shared set-up for the tests of the tank, the installations, the missiles and the bullets:
// a fresh game on the game screen with a scripted saucer, pinned where the script puts it
// right after its own tick, so the enemies see exactly the position the test chose.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/view.h"
#include "saucer/saucer.h"
#include "saucer/saucer_fixture.h"
#include "sortie/game_screen.h"
#include "support/recording_filler.h"
#include "support/scenario.h"
#include "world/entity.h"

struct SaucerScript {
    bool pinned;
    double x, y;
};

inline SaucerScript saucer_script{};

// Pins the saucer after saucer_update, before the enemies read it; the listener follows it.
inline void saucer_script_step(const char* step)
{
    if (!saucer_script.pinned || std::strcmp(step, "tank_update") != 0)
        return;
    saucer.x = saucer_script.x;
    saucer.y = saucer_script.y;
    saucer.vx = 0.0;
    saucer.vy = 0.0;
    centre_x = saucer.x;
}

class GroundGame : public SaucerGame {
protected:
    void SetUp() override
    {
        SaucerGame::SetUp();
        unpin();
        game_tick_trace = saucer_script_step;
    }

    void TearDown() override
    {
        game_tick_trace = nullptr;
        unpin();
        SaucerGame::TearDown();
    }

    // The saucer hovers at (x, y) from now on, gear in.
    static void pin(double x, double y)
    {
        saucer_script = SaucerScript{true, x, y};
        fly_level(x, y);
        saucer.vx = 0.0;
        saucer.vy = 0.0;
        centre_x = x;
    }

    static void unpin() { saucer_script.pinned = false; }

    static void tick(int n = 1) { scenario_tick(n); }
};

// Live entities of one kind over all three pools.
inline int count_all(const EntityKind& kind)
{
    return count_kind(back_pool, kind) + count_kind(mid_pool, kind) + count_kind(front_pool, kind);
}

// The first live entity of a kind in a pool, or null.
inline Entity* first_of(const EntityPool& pool, const EntityKind& kind)
{
    for (Entity* e = pool.active_head; e; e = e->next) {
        if (e->kind == &kind)
            return e;
    }
    return nullptr;
}

// The colours of the recorded polygons in painting order.
inline std::vector<int> recorded_colours()
{
    std::vector<int> out;
    for (int i = 0; i < recorded_poly_count(); ++i)
        out.push_back(recorded_poly(i).colour);
    return out;
}
