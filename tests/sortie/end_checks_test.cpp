// The end of a game on the game screen: the departure once nobody remains, the verdict, the
// tally's waits and the keys that cut them short, and "the end" after the last saucer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/scores.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/messages.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "support/fake_voices.h"
#include "support/scenario.h"

#include <allegro.h>

namespace {

std::vector<std::string> steps_of_tick;
void record_step(const char* step) { steps_of_tick.push_back(step); }

class EndOfGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_start();
        scenario_switch(&game_screen);
        game_tick_trace = record_step;
    }
    void TearDown() override
    {
        game_tick_trace = nullptr;
        scenario_switch(&none_screen);
    }

    // One tick; true when the game ended in it (the tick stopped at the end checks).
    bool tick()
    {
        steps_of_tick.clear();
        scenario_tick();
        return !steps_of_tick.empty() && steps_of_tick.back() == "end_checks";
    }

    // Everybody placed is saved or lost; the saucer, untouched, departs and is gone. The
    // verdict comes in the tick the saucer goes, and its wait counts from that tick.
    void everyone_home(int saved)
    {
        people_saved = saved;
        people_lost = people_placed - saved;
        for (int t = 0; t < 2000 && saucer.exit_phase < 3; ++t)
            ASSERT_FALSE(tick());
        ASSERT_EQ(saucer.exit_phase, 3);
    }

    // Ticks run until the one in which the game ended, that one included.
    int ticks_until_over()
    {
        int calls = 0;
        bool over = false;
        while (!over && calls < 5000) {
            over = tick();
            ++calls;
        }
        return calls;
    }

    // Ticks until the end countdown is about to run out (one tick left), or the game ends.
    void wait_for_next_step()
    {
        while (end_countdown > 1)
            ASSERT_FALSE(tick());
    }

    FakeVoiceLayer voices;
};

TEST_F(EndOfGame, TheSaucerDepartsThenTheVerdictWaitsFiveSeconds)
{
    everyone_home(64);
    EXPECT_STREQ(message.text, "Perfect!");
    EXPECT_EQ(message.hold, -1);
    EXPECT_NE(saucer.immune, 0);
    EXPECT_EQ(end_countdown, 499);
    EXPECT_EQ(tally_step, 0);
    wait_for_next_step();
    EXPECT_FALSE(tick());
    EXPECT_EQ(tally_step, 1);
    EXPECT_EQ(end_countdown, 100);
}

TEST_F(EndOfGame, PeopleRisingInTheBeamHoldTheCountdown)
{
    everyone_home(64);
    const int left = end_countdown;
    people_lifting = 1;
    for (int t = 0; t < 50; ++t)
        tick();
    EXPECT_EQ(end_countdown, left);
    people_lifting = 0;
    tick();
    EXPECT_EQ(end_countdown, left - 1);
}

TEST_F(EndOfGame, EnterRunsTheTallyAStepAtATimeAndAddsTheBonusOnce)
{
    everyone_home(64);
    score = 1000;
    shots_fired = 10;
    hits = 5;
    // Enter cuts each wait short: one tally step per key.
    for (int step = 1; step <= 5; ++step) {
        scenario_type(KEY_ENTER, 13);
        EXPECT_FALSE(tick()) << "step " << step;
        EXPECT_EQ(tally_step, step);
    }
    const int bonus = 50 * 100 + 3 * 5000 + 20000;
    EXPECT_EQ(end_bonus, bonus);
    EXPECT_EQ(score, 1000 + bonus);
    scenario_type(KEY_ENTER, 13);
    EXPECT_TRUE(tick());   // step 6: the game is over
    EXPECT_EQ(stored_saved, 64);
    EXPECT_EQ(stored_lost, 0);
    EXPECT_EQ(state_current(), &scores_screen);
    EXPECT_EQ(score, 1000 + bonus);
}

// A debug key used with this saucer: the game ends with nothing to show.
TEST_F(EndOfGame, ACheatedGameEndsWithNoScore)
{
    saucer.cheated = kTrue;
    everyone_home(64);
    score = 12345;
    scenario_type(KEY_ESC, 27);
    EXPECT_TRUE(tick());
    EXPECT_EQ(score, 0);
    EXPECT_EQ(state_current(), &scores_screen);
}

// A debug key marks the whole game, not only the saucer it was used with: a crippled saucer
// rescues everybody or turns immune, is replaced, and the next saucer's perfect departure
// still scores nothing. A new game starts unmarked.
TEST_F(EndOfGame, ACheatOutlivesItsSaucerButNotTheGame)
{
    struct Case {
        const char* name;
        int scancode;
        char letter;
    };
    for (const Case& c : {Case{"rescue", KEY_R, 'R'}, Case{"immunity", KEY_I, 'I'}}) {
        SCOPED_TRACE(c.name);
        scenario_start();
        scenario_switch(&game_screen);
        saucer.damage = 1;
        saucer.landed = 0;
        saucer.gear = 0;
        saucer.wreck_timer = 300;
        scenario_hold_keys({KEY_D});
        scenario_type(c.scancode, c.letter);
        tick();
        scenario_release_all();
        ASSERT_NE(saucer.cheated, 0);
        scenario_type(KEY_ENTER, 13);   // the wreck gives way to the next saucer at once
        tick();
        ASSERT_EQ(saucers_left, 2);
        ASSERT_EQ(saucer.damage, 0);
        EXPECT_NE(saucer.cheated, 0) << "the new saucer carries the game's mark";

        everyone_home(64);
        EXPECT_STREQ(message.text, "Perfect!");
        score = 12345;
        scenario_type(KEY_ESC, 27);
        EXPECT_TRUE(tick());
        EXPECT_EQ(score, 0);
        EXPECT_EQ(state_current(), &scores_screen);

        scenario_switch(&game_screen);
        EXPECT_EQ(saucer.cheated, 0) << "a new game is clean";
    }
}

TEST_F(EndOfGame, EscapeDuringTheVerdictEndsTheGameWithoutTheBonus)
{
    everyone_home(40);
    EXPECT_STREQ(message.text, "Victory");
    score = 700;
    scenario_type(KEY_ESC, 27);
    EXPECT_TRUE(tick());
    EXPECT_EQ(tally_step, 1);
    EXPECT_EQ(stored_saved, 40);
    EXPECT_EQ(stored_lost, 24);
}

// Escape on the wait before the bonus line shows the bonus instead of ending the game.
TEST_F(EndOfGame, EscapeBringingTheBonusLineDoesNotEndTheGame)
{
    everyone_home(64);
    for (int step = 1; step <= 4; ++step) {
        scenario_type(KEY_ENTER, 13);
        tick();
    }
    // The same key opens the pause menu, which then holds the world still.
    scenario_type(KEY_ESC, 27);
    EXPECT_FALSE(tick());
    EXPECT_EQ(tally_step, 5);
    EXPECT_NE(menu_open, 0);
    for (int t = 0; t < 600; ++t)
        ASSERT_FALSE(tick());
    EXPECT_EQ(tally_step, 5);
    menu_open = 0;   // "continue"
    scenario_type(KEY_ESC, 27);
    EXPECT_TRUE(tick());
}

TEST_F(EndOfGame, WithoutKeysTheTallyRunsItsWaitsToTheEnd)
{
    everyone_home(20);
    EXPECT_STREQ(message.text, "Failure");
    // 500 after the verdict (whose own tick was the first), 100 for each of steps 1 to 4,
    // 500 after the bonus line.
    EXPECT_EQ(ticks_until_over(), 499 + 4 * 100 + 500);
}

TEST_F(EndOfGame, TheLastSaucerLostShowsTheEndAndTallies)
{
    saucers_left = 1;
    saucer_lost();
    EXPECT_STREQ(message.text, "the end");
    EXPECT_EQ(saucers_left, -1);
    EXPECT_EQ(end_countdown, 500);
    EXPECT_EQ(ticks_until_over(), 500 + 4 * 100 + 500);
    EXPECT_EQ(tally_step, 6);
}

// A newly pressed joystick button cuts each wait short as Enter does, after the verdict as
// after "the end"; holding it on is one press, and the next needs a release first.
TEST_F(EndOfGame, AJoystickButtonCutsTheWaitsShortAfterTheVerdictAndTheEnd)
{
    constexpr unsigned kUnmappedButton = 1u << 5;   // neither a fire button nor the pause one
    for (const bool the_end : {false, true}) {
        SCOPED_TRACE(the_end ? "after the end" : "after the verdict");
        SetUp();
        settings[SET_JOY_ENABLED].value = 1;
        if (the_end) {
            saucers_left = 1;
            saucer_lost();
            ASSERT_STREQ(message.text, "the end");
        } else {
            everyone_home(64);
            ASSERT_STREQ(message.text, "Perfect!");
        }
        ASSERT_GT(end_countdown, 400);
        ASSERT_EQ(tally_step, 0);

        scenario_input().joy_buttons = kUnmappedButton;
        EXPECT_FALSE(tick());
        EXPECT_EQ(tally_step, 1) << "the press ends the message's wait";
        EXPECT_EQ(end_countdown, 100);
        EXPECT_FALSE(tick());
        EXPECT_EQ(tally_step, 1) << "a button held on is no new press";
        scenario_input().joy_buttons = 0;
        EXPECT_FALSE(tick());
        scenario_input().joy_buttons = kUnmappedButton;
        EXPECT_FALSE(tick());
        EXPECT_EQ(tally_step, 2) << "pressed again, the next step comes at once";
        EXPECT_EQ(menu_open, 0);
        scenario_release_all();
        TearDown();
    }
}

TEST_F(EndOfGame, ACrippledSaucerDoesNotDepart)
{
    saucer.damage = 1;
    saucer.landed = 0;
    saucer.y = 200.0;
    people_saved = people_placed;
    people_lost = 0;
    tick();
    EXPECT_EQ(saucer.exit_phase, 0);
    EXPECT_EQ(end_countdown, 0);
}

}  // namespace
