// Shared set-up for the saucer tests: a saucer put into level flight, a count of pooled
// effects by kind, and the game screen played tick by tick with a fresh game and no sound card.
#pragma once

#include <gtest/gtest.h>

#include "effects/effects.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "sortie/game_screen.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "world/entity.h"

// Level flight with the gear in at (x, y): not landed, gear retracted; speeds as they were.
inline void fly_level(double x, double y)
{
    saucer.landed = 0;
    saucer.gear = 0;
    saucer.x = x;
    saucer.y = y;
}

// Live entities of one kind in a pool.
inline int count_kind(const EntityPool& pool, const EntityKind& kind)
{
    int n = 0;
    for (const Entity* e = pool.active_head; e; e = e->next)
        n += e->kind == &kind;
    return n;
}

// Plain shards of one packed colour in front_pool (a shard keeps it in ival[1]).
inline int count_shards(int colour)
{
    int n = 0;
    for (const Entity* e = front_pool.active_head; e; e = e->next)
        n += e->kind == &shard_kind && e->ival[1] == colour;
    return n;
}

// The game screen run by the scenario harness, heard through the fake voice layer. Every
// test starts on a fresh game; fresh() starts another one for each row of a table of cases.
class SaucerGame : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }

    void TearDown() override
    {
        scenario_switch(&none_screen);
        input_use_script(nullptr);
    }

    // A new game at full sound, with an empty voice log.
    void fresh()
    {
        scenario_start();
        settings[SET_SOUND].value = 100;
        game_settings();
        scenario_switch(&game_screen);
        fake_voices_clear();
    }

    // Settings a fixture wants in every game, applied before the game screen is entered.
    virtual void game_settings() {}

    FakeVoiceLayer voices;
};
