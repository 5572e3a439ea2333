// Whole games played through the real game screen by a scripted pilot: a rescue from the
// nearest prison to the home base, a game lost on purpose, and a game won on hard, where the
// landscape holds only the people it could place.
#include <gtest/gtest.h>

#include <algorithm>

#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/messages.h"
#include "sortie/scoring.h"
#include "support/fake_voices.h"
#include "support/pilot.h"
#include "support/scenario.h"
#include "support/world_checks.h"
#include "world/entity.h"

#include <allegro.h>

namespace {

constexpr double kBaseX = 4224.0;
constexpr double kUnloadOffset = 150.0;   // landed here the base is active and not blocked
constexpr int kDoorPoints = 100;
constexpr int kBoardPoints = 50;
constexpr int kRescuePoints = 1000;

class WholeGame : public ::testing::Test {
protected:
    void TearDown() override
    {
        scenario_switch(&none_screen);
        input_use_script(nullptr);
    }

    void start(int difficulty)
    {
        scenario_start();
        settings[SET_DIFFICULTY].value = difficulty;
        scenario_switch(&game_screen);
    }

    // Everyone is somewhere (aboard, out on the ground, still inside, lost or saved), and
    // the pools and positions are sound.
    void expect_world_sound() { ASSERT_EQ(world_broken(), "") << "at game_clock " << game_clock; }

    // Flies towards the goal until done() holds; every tick checks the accounting and that a
    // boarding pays 50 and a rescue 1000 in the tick it happens. Returns the ticks flown.
    template <typename Done>
    int fly(const PilotGoal& goal, Done done, int limit, int fire = 0, double fire_at = -1.0)
    {
        for (int t = 0; t < limit; ++t) {
            if (done())
                return t;
            int mask = pilot_buttons(goal);
            if (fire && fire_at >= 0.0) {
                const double lands = pilot_side_shot_ground_x(fire == BUTTON_FIRE_LEFT ? 1 : 2);
                if (lands >= 0.0 && lands > fire_at - 20.0 && lands < fire_at + 20.0)
                    mask |= fire;
            }
            scenario_release_all();
            scenario_hold_buttons(mask);
            const int aboard = saucer.aboard;
            const int saved = people_saved;
            const int before = score;
            scenario_tick();
            expect_world_sound();
            const int boarded = std::max(0, saucer.aboard - aboard);
            const int rescued = people_saved - saved;
            if (boarded || rescued) {
                EXPECT_EQ(score - before, boarded * kBoardPoints + rescued * kRescuePoints)
                    << "at game_clock " << game_clock;
            }
        }
        ADD_FAILURE() << "goal not reached in " << limit << " ticks";
        return limit;
    }

    FakeVoiceLayer voices;
};

TEST_F(WholeGame, ARescueFromTheNearestPrisonToTheHomeBase)
{
    start(DIFFICULTY_EASY);
    ASSERT_EQ(people_placed, kPeopleTotal);
    EXPECT_EQ(people_remaining(), kPeopleTotal);

    // The nearest prison to the base is the one farthest right.
    int target = 0;
    for (int i = 1; i < prison_count; ++i)
        if (prisons[i].x > prisons[target].x)
            target = i;
    Prison& prison = prisons[target];
    const double door = prison.x - 15.0;
    const int inside = prison.people;

    // A dash from the base towards it, the left gun aimed at its door.
    fly({.mode = PILOT_DASH, .x = door - 400.0}, [&] { return prison.opened != 0; }, 3000,
        BUTTON_FIRE_LEFT, door);
    EXPECT_EQ(score, kDoorPoints);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(people_remaining(), kPeopleTotal);

    // Land beside it; its people come out one every 64 ticks and walk up the ramp.
    fly({.mode = PILOT_LAND, .x = door + 80.0}, [] { return saucer.landed != 0; }, 2000);
    const int to_board = std::min(inside, 8);
    fly({.mode = PILOT_LAND, .x = door + 80.0}, [&] { return saucer.aboard == to_board; }, 3000);
    EXPECT_EQ(score, kDoorPoints + to_board * kBoardPoints);
    EXPECT_EQ(people_remaining(), kPeopleTotal);
    EXPECT_EQ(people_lost, 0);

    // Home, landed within unloading distance of the base; each passenger walks into the beam.
    const PilotGoal home = {.mode = PILOT_LAND, .x = kBaseX + kUnloadOffset};
    fly(home, [] { return saucer.landed != 0 && saucer.x > 4000.0; }, 3000);
    fly(home, [&] { return people_saved == to_board; }, 4000);
    EXPECT_EQ(saucer.aboard, 0);
    EXPECT_EQ(people_lost, 0);
    EXPECT_EQ(people_remaining(), kPeopleTotal - to_board);
    EXPECT_EQ(score, kDoorPoints + to_board * (kBoardPoints + kRescuePoints));
}

// Three saucers shot down one after another: each new one is announced, the last one
// brings "the end", and the tally runs to its end.
TEST_F(WholeGame, AGameLostOnPurpose)
{
    start(DIFFICULTY_NORMAL);
    const char* announced[] = {"second sortie", "third sortie", "the end"};
    for (const char* next : announced) {
        fly({.mode = PILOT_HOVER, .x = 3000.0, .altitude = 250.0}, [] { return saucer.y < 300.0; }, 500);
        for (int hit = 0; hit < 3; ++hit)
            saucer_hit_by(saucer.x, saucer.y, 1.0);
        // The wreck burns until its timer runs out, or Enter brings the next saucer. The last
        // one burns out: an Enter there would also cut short the wait of "the end".
        fly({.mode = PILOT_HOVER, .x = 3000.0},
            [] { return saucer.damage == kSaucerDestroyed && saucer.wreck_timer > 0; }, 1000);
        if (saucers_left > 1) {
            scenario_type(KEY_ENTER, 13);
            scenario_tick();
        } else {
            fly({.mode = PILOT_HOVER, .x = 3000.0}, [] { return saucers_left < 0; }, 1000);
        }
        EXPECT_STREQ(message.text, next);
        expect_world_sound();
    }
    EXPECT_EQ(saucers_left, -1);
    EXPECT_EQ(end_countdown, 499);   // set by the wreck's end early in the tick, then counted
    int ticks = 1;
    while (tally_step < 6 && ticks < 2000) {
        scenario_tick();
        ++ticks;
    }
    EXPECT_EQ(tally_step, 6);
    EXPECT_EQ(ticks, 500 + 4 * 100 + 500);
}

// On hard the landscape holds 60 people; with all of them saved the game is won.
TEST_F(WholeGame, AGameOnHardWithEveryPlacedPersonSavedIsWon)
{
    start(DIFFICULTY_HARD);
    ASSERT_EQ(people_placed, 60);
    people_saved = people_placed;
    int ticks = 0;
    while (end_countdown == 0 && ticks < 2000) {
        scenario_tick();
        ++ticks;
    }
    EXPECT_STREQ(message.text, "Perfect!");
    for (int step = 1; step <= 5; ++step) {
        scenario_type(KEY_ENTER, 13);
        scenario_tick();
    }
    EXPECT_EQ(tally_step, 5);
    EXPECT_GE(end_bonus, 20000 + 3 * 5000);   // the perfect rescue of the 60, and three saucers
}

}  // namespace
