// Shared set-up for the people tests: an empty mid_pool whose records hold garbage, fresh
// counters and score, the saucer far away in the air, an idle home base, a fixed seed, no
// sound card, and one world tick of the people as the game screen runs it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "effects/effects_fixture.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/person.h"
#include "saucer/saucer.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"
#include "world/entity.h"
#include "world/rng.h"

#include <allegro.h>

// A saucer with its gear down on the ground at x.
inline void land_saucer_at(double x)
{
    saucer.x = x;
    saucer.landed = kTrue;
    saucer.gear = kSaucerGearDown;
}

// Every mid_pool record taken by something that is not a person.
inline void fill_mid_pool()
{
    for (int i = 0; i < kPoolSize; ++i)
        pool_take(&mid_pool, 0)->kind = &smoke_kind;
}

// The tick starts on an odd game_clock, so nobody makes a random choice unless a test
// moves the clock to a multiple of 16.
class PeopleWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        settings_defaults();
        settings[SET_SOUND].value = 100;
        pools_reset();
        poison_pool(mid_pool);
        poison_pool(front_pool);
        people_reset();
        people_placed = kPeopleTotal;
        saucer_reset();
        saucer.landed = 0;
        saucer.x = 100;
        home_base.state = HOME_BASE_IDLE;
        home_base.beam_voice = kNoVoice;
        scoring_reset();
        alert_level = 0;
        alert_cooldown = 0;
        hits_until_alert = kHitsPerAlert;
        game_clock = 1;
        rng_seed = 424242u;
        centre_x = 2000;
        fake_voices_clear();
    }

    void TearDown() override { home_base.state = HOME_BASE_IDLE; }

    // The people's part of one world tick: person_called cleared, then the pool's walk.
    static void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            person_called = 0;
            pool_update(&mid_pool);
            game_clock += 1;
        }
    }

    // A person out of a prison (or set down from the saucer), as person_spawn makes it.
    static Entity* spawn(double x, int unloaded = 0)
    {
        EXPECT_NE(person_spawn(x, unloaded), 0);
        return mid_pool.active_head;
    }

    // A person already faded in, on the ground, with the given kind and direction.
    static Entity* person(double x, int dir, const EntityKind& kind = person_walk_kind, int unloaded = 0)
    {
        Entity* e = spawn(x, unloaded);
        e->kind = &kind;
        e->y = kPersonGroundY;
        person_fade(*e) = 1.0;
        person_dir(*e) = dir;
        e->vx = 0.5 * dir;
        return e;
    }

    static bool in_pool(const Entity* e)
    {
        for (const Entity* p = mid_pool.active_head; p; p = p->next) {
            if (p == e)
                return true;
        }
        return false;
    }

    FakeVoiceLayer voices;
};
