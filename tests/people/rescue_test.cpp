// The road of one rescue, played on the game screen: a released person walks to the landed
// saucer and climbs its ramp, rides to the home base, is set down, walks into the beam and
// is lifted out of the world.
#include <gtest/gtest.h>

#include "gfx/view.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/person.h"
#include "saucer/passengers.h"
#include "saucer/saucer.h"
#include "saucer/saucer_fixture.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "support/scenario.h"
#include "world/entity.h"

namespace {

// No frame is drawn, so the listener is put where the camera would follow the saucer.
class Rescue : public SaucerGame {
protected:
    static void place_saucer(double x)
    {
        saucer.x = x;
        centre_x = x;
    }

    static int people_in_pool()
    {
        return count_kind(mid_pool, person_appear_kind) + count_kind(mid_pool, person_walk_kind) +
               count_kind(mid_pool, person_stand_kind) + count_kind(mid_pool, person_lift_kind);
    }
};

TEST_F(Rescue, FromThePrisonDoorToTheTopOfTheBeam)
{
    const int remaining = people_remaining();
    EXPECT_EQ(remaining, people_placed);
    place_saucer(2000);
    ASSERT_NE(person_spawn(1900, 0), 0);
    EXPECT_EQ(people_alive, 1);

    const int walk = scenario_tick_until([] { return saucer.aboard != 0; }, 1000);
    // 50 ticks fading in, then 100 units at half a unit per tick, less the last 3.
    EXPECT_GE(walk, 240);
    EXPECT_LE(walk, 250);
    EXPECT_EQ(saucer.aboard, 1);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(people_alive, 1);
    EXPECT_EQ(people_in_pool(), 0);
    EXPECT_EQ(people_remaining(), remaining);

    // The boarding person called the ramp in its last tick, so the ramp is wanted one tick
    // more, then stays out 75 ticks and closes.
    scenario_tick(76);
    EXPECT_EQ(saucer.ramp, kSaucerRampOut);
    scenario_tick();
    EXPECT_EQ(saucer.ramp, kSaucerRampOut - 1);

    place_saucer(4074);
    scenario_tick_until([] { return saucer.aboard == 0; }, 200);
    EXPECT_EQ(people_in_pool(), 1);
    EXPECT_EQ(people_alive, 1);
    EXPECT_EQ(people_remaining(), remaining) << "setting down changes nothing";

    scenario_tick_until([] { return people_lifting != 0; }, 400);
    EXPECT_EQ(alert_level, 1) << "the first of a group raised the alert";
    EXPECT_EQ(home_base.state, HOME_BASE_ACTIVE);
    scenario_tick_until([] { return people_saved != 0; }, 400);
    EXPECT_EQ(score, 1050);
    EXPECT_EQ(people_alive, 0);
    EXPECT_EQ(people_in_pool(), 0);
    EXPECT_EQ(people_remaining(), remaining - 1);
    scenario_tick();
    EXPECT_EQ(people_lifting, 0);
    EXPECT_EQ(home_base.beam_voice, kNoVoice);
}

TEST_F(Rescue, APersonAtTheClosedRampCallsItOutAndBoardsTheTickItIsFullyOut)
{
    place_saucer(2000);
    ASSERT_EQ(saucer.ramp, 0);
    ASSERT_NE(person_spawn(2001, 0), 0);
    Entity* e = mid_pool.active_head;
    e->kind = &person_walk_kind;
    person_fade(*e) = 1;
    scenario_tick();
    EXPECT_EQ(e->kind, &person_stand_kind);
    EXPECT_NE(person_called, 0);
    scenario_tick(49);
    EXPECT_EQ(saucer.ramp, kSaucerRampOut - 1);
    EXPECT_EQ(saucer.aboard, 0);
    scenario_tick();
    EXPECT_EQ(saucer.aboard, 1);
}

TEST_F(Rescue, LiftingOffLeavesPeopleToWander)
{
    place_saucer(2000);
    person_spawn(1900, 0);
    scenario_tick(60);
    EXPECT_NE(person_called, 0);
    saucer.landed = 0;   // as the first tick of a lift-off leaves it
    saucer.vy = -1;
    scenario_tick();
    EXPECT_EQ(person_called, 0);
    EXPECT_EQ(saucer.ramp_hold, 0);
}

}  // namespace
