// Every person of a game is in exactly one place between two ticks: inside a prison, out
// (people_alive: on the ground, in the beam or aboard), lost or saved. A person killed by a
// blast that comes after the people's walk stays in the pool until the next walk; a saucer
// replaced in between must not put them back in a prison.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>

#include "enemies/bullets.h"
#include "enemies/missiles.h"
#include "people/people.h"
#include "people/person.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "saucer/saucer_fixture.h"
#include "saucer/shots.h"
#include "support/scenario.h"
#include "support/world_checks.h"
#include "world/entity.h"

namespace {

// The projectiles that burst on the ground and kill the people there, each placed one tick
// above the ground so that it lands in the next tick's walk of its pool.
struct Killer {
    const char* name;
    const EntityKind* kind;
    EntityPool* pool;
    int life;
};

const Killer kKillers[] = {
    {"flak shell", &flak_shell_kind, &front_pool, 100},
    {"bullet", &bullet_kind, &front_pool, -1},
    {"jet missile", &jet_missile_kind, &front_pool, 1000},
    {"surfaced SAM missile", &sam_missile_kind, &front_pool, 700},
    {"SAM missile still behind the scenery", &sam_missile_kind, &back_pool, 740},
    {"saucer's side-gun shot", nullptr, nullptr, 0},
};

class PeopleAccounting : public SaucerGame {
protected:
    // Three people out of the first prison, faded in and walking at x.
    static void three_out(const double (&xs)[3])
    {
        prisons[0].people -= 3;
        for (double x : xs) {
            ASSERT_NE(person_spawn(x, 0), 0);
            Entity* e = mid_pool.active_head;
            e->kind = &person_walk_kind;
            e->y = kPersonGroundY;
            person_fade(*e) = 1.0;
        }
    }

    // A crippled saucer resting on the ground far from the people, its wreck timer at `wreck`.
    static void wreck_on_the_ground(int wreck)
    {
        saucer.x = 3600;
        saucer.damage = 1;
        saucer.landed = 0;
        saucer.gear = 0;
        saucer.vx = 0;
        saucer.vy = 0;
        saucer.y = 410 - 7.5 * saucer.scale;
        saucer.wreck_timer = wreck;
    }

    // The killer one tick above the ground at x.
    static void burst_at(const Killer& k, double x)
    {
        if (!k.kind) {
            Shot& s = shots[0];
            s = Shot{};
            s.life = 50;
            s.gun = 1;
            s.x = x;
            s.y = 404;
            s.vy = 2;
            return;
        }
        Entity* e = pool_take(k.pool, 0);
        e->kind = k.kind;
        e->life = k.life;
        e->x = x;
        e->y = 404;
        e->vx = 0;
        e->vy = 2;
        e->angle = 180;
        e->dval[0] = 1.0;
    }
};

TEST_F(PeopleAccounting, AKilledPersonIsLostOnceWhateverKillsThemAndWhenTheWreckEnds)
{
    enum End { kTimer, kEnter };
    for (const Killer& k : kKillers) {
        for (End end : {kTimer, kEnter}) {
            SCOPED_TRACE(std::string(k.name) + (end == kTimer ? ", wreck ends by its timer" : ", by Enter"));
            fresh();
            three_out({1500, 1700, 1900});
            // Tick T: the blast lands on the middle person; the wreck has two ticks left,
            // or many and Enter comes at T + 1.
            wreck_on_the_ground(end == kTimer ? 2 : 300);
            burst_at(k, 1700);
            const int saucers = saucers_left;
            scenario_tick();
            ASSERT_EQ(people_lost, 1);
            EXPECT_EQ(people_alive, 2) << "the killed person is no longer out";
            EXPECT_EQ(world_broken(), "");
            EXPECT_EQ(saucers_left, saucers) << "the wreck has not ended yet";

            // Tick T + 1: the next saucer comes in and the people outside go back inside.
            if (end == kEnter)
                scenario_type(KEY_ENTER, 13);
            scenario_tick();
            ASSERT_EQ(saucers_left, saucers - 1) << "the next saucer came in";
            const PeopleCount c = people_count();
            EXPECT_EQ(c.inside, people_placed - 1) << "the two survivors back inside, not the dead";
            EXPECT_EQ(people_remaining(), c.inside);
            EXPECT_EQ(people_alive, 0);
            EXPECT_EQ(world_broken(), "");
        }
    }
}

// The whole-game checks see a duplicate on the tick it appears: a person counted out and
// lost at once, a prison holding someone already lost, or a lift count that lies.
TEST_F(PeopleAccounting, TheWorldChecksCountPeopleFromWhatTheyAre)
{
    struct Case {
        const char* name;
        void (*spoil)();
        const char* says;
    };
    const Case cases[] = {
        {"a dead person still counted out", [] { people_alive += 1; }, "people_alive"},
        {"a lost person put back inside", [] { prisons[0].people += 1; }, "do not add up"},
        {"one more rising than in the beam", [] { people_lifting += 1; }, "people_lifting"},
        {"one aboard who left no one outside", [] { saucer.aboard += 1; }, "people_alive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        three_out({1500, 1700, 1900});
        ASSERT_EQ(world_broken(), "");
        c.spoil();
        EXPECT_NE(world_broken().find(c.says), std::string::npos) << world_broken();
    }
}

}  // namespace
