// The rules of a game: the difficulty table as each enemy receives it, the alert level and
// its cooldown, the sortie names and the next saucer after a wreck.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "enemies/tank.h"
#include "frontend/title.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "world/entity.h"

#include <allegro.h>

namespace {

class Rules : public ::testing::Test {
protected:
    void SetUp() override { fresh(DIFFICULTY_NORMAL); }
    void TearDown() override { scenario_switch(&none_screen); }

    void fresh(int difficulty)
    {
        scenario_start();
        settings[SET_DIFFICULTY].value = difficulty;
        scenario_switch(&game_screen);
    }
    FakeVoiceLayer voices;
};

// ---- The difficulty table, as each enemy ends up with it ----

struct Received {
    int emplacements_first_level, emplacements_per_alert, gun_fire_interval;
    double missile_thrust;
    int sam_salvo_size, installations;
    int jet_respawn_delay;
    int jet_wake[3];
    int jets_missile_level, jet_missiles, jet_missile_reload, jet_burst, jet_gun_interval, jet_gun_pause;
    double tank_max_speed;
    int tank_fire_interval;
    double chopper_spin_up, chopper_max_vx, chopper_max_vy, chopper_accel, chopper_rotor_speed;
    int chopper_gun_interval, chopper_wake_level;
};

TEST_F(Rules, EachDifficultyGivesEveryEnemyItsValues)
{
    struct Case {
        const char* name;
        int difficulty;
        Received want;
        const char* kinds;   // the installations in the order they rise: G gun, S SAM site
    };
    // Easy keeps the jets' default missiles (2) and reload (200): its row leaves them alone.
    const Case cases[] = {
        {"easy", DIFFICULTY_EASY,
         {2, 2, 100, 0.05, 2, 6, 3000, {-1, 5, -1}, -1, 2, 200, 2, 100, 200, 1.5, 200,
          2000, 1.5, 0.75, 0.025, 13.0, 150, 3},
         "GGGGSS"},
        {"normal", DIFFICULTY_NORMAL,
         {1, 2, 50, 0.05, 3, 9, 2000, {-1, 5, 7}, 6, 2, 200, 3, 25, 125, 1.5, 125,
          1500, 2.0, 1.0, 0.025, 16.5, 50, 3},
         "GGGSSGGSS"},
        {"hard", DIFFICULTY_HARD,
         {0, 3, 50, 0.05, 4, 10, 1500, {6, 2, 3}, 4, 4, 200, 4, 20, 125, 1.5, 50,
          1000, 3.0, 1.5, 0.05, 18.0, 50, 1},
         "GGSSGGSSGG"},
        {"impossible", DIFFICULTY_IMPOSSIBLE,
         {0, 3, 25, 0.075, 4, 10, 1000, {4, 2, 3}, 4, 4, 50, 4, 20, 125, 2.5, 50,
          500, 3.0, 1.5, 0.05, 18.0, 25, 1},
         "SSGGSSGGSS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.difficulty);
        const Received& w = c.want;
        EXPECT_EQ(saucers_left, 3);
        EXPECT_EQ(saucers_total, 3);
        EXPECT_EQ(emplacements_first_level, w.emplacements_first_level);
        EXPECT_EQ(emplacements_per_alert, w.emplacements_per_alert);
        EXPECT_EQ(gun_fire_interval, w.gun_fire_interval);
        EXPECT_DOUBLE_EQ(missile_thrust, w.missile_thrust);
        EXPECT_EQ(sam_salvo_size, w.sam_salvo_size);
        EXPECT_EQ(emplacement_count, w.installations);
        std::string kinds;
        for (int i = 0; i < emplacement_count; ++i)
            kinds += emplacements[i].kind == &sam_kind ? 'S' : 'G';
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(jet_respawn_delay, w.jet_respawn_delay);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(jet_wake_level(i), w.jet_wake[i]) << "jet " << i;
        EXPECT_EQ(jets_missile_level, w.jets_missile_level);
        EXPECT_EQ(jet_missiles, w.jet_missiles);
        EXPECT_EQ(jet_missile_reload, w.jet_missile_reload);
        EXPECT_EQ(jet_burst, w.jet_burst);
        EXPECT_EQ(jet_gun_interval, w.jet_gun_interval);
        EXPECT_EQ(jet_gun_pause, w.jet_gun_pause);
        EXPECT_DOUBLE_EQ(tank_max_speed, w.tank_max_speed);
        EXPECT_EQ(tank_fire_interval, w.tank_fire_interval);
        EXPECT_DOUBLE_EQ(chopper_spin_up, w.chopper_spin_up);
        EXPECT_DOUBLE_EQ(chopper_max_vx, w.chopper_max_vx);
        EXPECT_DOUBLE_EQ(chopper_max_vy, w.chopper_max_vy);
        EXPECT_DOUBLE_EQ(chopper_accel, w.chopper_accel);
        EXPECT_DOUBLE_EQ(chopper_rotor_speed, w.chopper_rotor_speed);
        EXPECT_EQ(chopper_gun_interval, w.chopper_gun_interval);
        EXPECT_EQ(chopper_wake_level(), w.chopper_wake_level);
    }
}

TEST_F(Rules, ADifficultyOutsideTheTableIsNormal)
{
    for (int level : {-1, int{DIFFICULTY_COUNT}, 99})
        EXPECT_EQ(&difficulty_for(level), &kDifficulties[DIFFICULTY_NORMAL]) << level;
}

// ---- The alert level ----

TEST_F(Rules, ARaiseWithinTheCooldownIsIgnored)
{
    fresh(DIFFICULTY_EASY);
    ASSERT_EQ(alert_level, 0);
    alert_raise();
    EXPECT_EQ(alert_level, 1);
    EXPECT_EQ(alert_cooldown, kAlertCooldownTicks);
    for (int t = 0; t < kAlertCooldownTicks - 1; ++t)
        alert_cooldown_step();
    alert_raise();   // one tick of cooldown left
    EXPECT_EQ(alert_level, 1);
    alert_cooldown_step();
    alert_raise();
    EXPECT_EQ(alert_level, 2);
}

TEST_F(Rules, EveryTwentiethHitRaisesAndACooledDownRaiseStillSpendsItsHits)
{
    fresh(DIFFICULTY_EASY);
    for (int i = 0; i < 19; ++i)
        score_hit(10);
    EXPECT_EQ(alert_level, 0);
    EXPECT_EQ(hits_until_alert, 1);
    score_hit(10);
    EXPECT_EQ(alert_level, 1);
    EXPECT_EQ(hits_until_alert, kHitsPerAlert);
    for (int i = 0; i < 20; ++i)
        score_hit(10);   // within the cooldown: ignored, and the twenty are spent
    EXPECT_EQ(alert_level, 1);
    EXPECT_EQ(hits_until_alert, kHitsPerAlert);
    EXPECT_EQ(hits, 40);
    EXPECT_EQ(score, 400);
}

TEST_F(Rules, TheCooldownRunsInTheTickAndAlertSetLeavesIt)
{
    fresh(DIFFICULTY_EASY);
    alert_raise();
    scenario_tick(10);
    EXPECT_EQ(alert_cooldown, kAlertCooldownTicks - 10);
    alert_set(5);
    EXPECT_EQ(alert_level, 5);
    EXPECT_EQ(alert_cooldown, kAlertCooldownTicks - 10);
}

TEST_F(Rules, TheDebugRaiseClearsTheCooldownFirst)
{
    fresh(DIFFICULTY_EASY);
    alert_raise();
    ASSERT_EQ(alert_level, 1);
    scenario_hold_keys({KEY_D});
    scenario_type(KEY_A, 'A');
    scenario_tick();
    EXPECT_EQ(alert_level, 2);
    EXPECT_EQ(alert_cooldown, kAlertCooldownTicks - 1);   // set by the raise, then one tick ran
}

// On easy missiles never come: jets_alert enables them only at the missile level.
TEST_F(Rules, EasyJetsNeverCarryMissiles)
{
    fresh(DIFFICULTY_EASY);
    for (int level = 1; level <= 20; ++level)
        alert_set(level);
    EXPECT_EQ(jets_missiles_enabled, 0);
    fresh(DIFFICULTY_NORMAL);
    alert_set(6);
    EXPECT_NE(jets_missiles_enabled, 0);
}

// ---- Sorties ----

TEST_F(Rules, SortieNamesCountTheSaucersFlown)
{
    struct Case {
        int total, left;
        const char* name;
    };
    const Case cases[] = {
        {3, 3, "first sortie"}, {3, 2, "second sortie"}, {3, 1, "third sortie"},
        {5, 2, "fourth sortie"}, {5, 1, "fifth sortie"}, {7, 1, "huh?!"},
        {3, 4, "huh?!"},   // a count below zero
    };
    for (const Case& c : cases) {
        saucers_total = c.total;
        saucers_left = c.left;
        EXPECT_STREQ(sortie_name(), c.name) << c.total << " " << c.left;
    }
}

TEST_F(Rules, ALostSaucerBringsTheNextUntilNoneIsLeft)
{
    struct Case {
        const char* name;
        int left_before, countdown_before;
        int left_after, countdown_after;
        bool new_saucer;
    };
    const Case cases[] = {
        {"second saucer comes in", 3, 0, 2, 0, true},
        {"third saucer comes in", 2, 0, 1, 0, true},
        {"the last one lost: the end", 1, 0, -1, 500, false},
        {"none left: the end at once", 0, 0, -1, 500, false},
        {"already over: nothing", -1, 0, -1, 0, false},
        {"a verdict is counting down: nothing", 2, 300, 2, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh(DIFFICULTY_NORMAL);
        saucers_left = c.left_before;
        end_countdown = c.countdown_before;
        saucer.x = 1000.0;   // a saucer_reset puts it back at the start
        saucer_lost();
        EXPECT_EQ(saucers_left, c.left_after);
        EXPECT_EQ(end_countdown, c.countdown_after);
        EXPECT_EQ(saucer.x == 4400.0, c.new_saucer);
    }
}

TEST_F(Rules, TheSortieChangeEmptiesThePoolsAndIdlesTheBase)
{
    fresh(DIFFICULTY_NORMAL);
    people_lifting = 2;
    entity_spawn(LAYER_MID)->life = 50;
    saucer_lost();
    EXPECT_EQ(mid_pool.count, 0);
    EXPECT_EQ(people_lifting, 0);
}

// ---- A new game starts from nothing ----

// What the last game left in the statistics and in the count towards the next alert is gone
// when the next one starts: its accuracy counts only its own shots, and its first alert
// needs twenty hits of its own.
TEST_F(Rules, ANewGameCountsItsOwnShotsAndItsOwnHitsTowardsTheAlert)
{
    score = 4321;
    shots_fired = 37;
    hits = 12;
    accuracy = 32;
    end_bonus = 9000;
    tally_step = 6;
    stored_saved = 5;
    stored_lost = 7;
    hits_until_alert = 3;
    scenario_switch(&game_screen);   // leave the old game, set up the next

    EXPECT_EQ(score, 0);
    EXPECT_EQ(shots_fired, 0);
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(accuracy, 0);
    EXPECT_EQ(end_bonus, 0);
    EXPECT_EQ(tally_step, 0);
    EXPECT_EQ(stored_saved, 0);
    EXPECT_EQ(stored_lost, 0);

    for (int i = 0; i < 4; ++i)
        shot_fired_count();
    for (int i = 0; i < kHitsPerAlert - 1; ++i)
        score_hit(0);
    EXPECT_EQ(alert_level, 0) << "nineteen hits of this game raise nothing";
    score_hit(0);
    EXPECT_EQ(alert_level, 1) << "the twentieth does";
    shots_fired = 40;   // twenty hits of forty shots
    tally_advance();
    EXPECT_EQ(accuracy, 50);
}

// Quitting through the pause menu while people rise in the base's beam: the title that comes
// next is silent, and stays so.
TEST_F(Rules, AbortingWhilePeopleRiseSilencesTheBeam)
{
    centre_x = home_base.x;   // the listener beside the base
    people_lifting = 2;
    scenario_tick();
    const int voice = home_base.beam_voice;
    ASSERT_EQ(fake_voices_play_count(SFX_TRANS3), 1);
    ASSERT_NE(voice, kNoVoice);
    ASSERT_NE(fake_voices_last_play().loop, 0);

    scenario_type(KEY_ESC, 27);   // pause
    scenario_tick();
    ASSERT_NE(menu_open, 0);
    scenario_type(KEY_UP, 0);     // from "continue" up to the last line, "abort"
    scenario_type(KEY_ENTER, 13);
    scenario_tick(2);
    ASSERT_EQ(state_current(), &title_screen);

    EXPECT_TRUE(fake_voice(voice).stopped);
    EXPECT_EQ(home_base.beam_voice, kNoVoice);
    scenario_tick(300);
    EXPECT_EQ(fake_voices_play_count(SFX_TRANS3), 1) << "nothing starts it again over the title";
}

// ---- The verdict ----

TEST_F(Rules, TheVerdictCountsFromThePeoplePlaced)
{
    struct Case {
        int placed, saved, lost;
        const char* verdict;
    };
    const Case cases[] = {
        {64, 64, 0, "Perfect!"}, {64, 33, 31, "Victory"}, {64, 32, 32, "Failure"},
        {64, 0, 64, "Failure"},
        // A landscape that found no site for the last prison holds 60.
        {60, 60, 0, "Perfect!"}, {60, 31, 29, "Victory"}, {60, 30, 30, "Failure"},
    };
    for (const Case& c : cases) {
        people_placed = c.placed;
        people_saved = c.saved;
        people_lost = c.lost;
        EXPECT_STREQ(end_verdict(), c.verdict) << c.placed << " " << c.saved << " " << c.lost;
        EXPECT_EQ(people_remaining(), 0);
    }
}

}  // namespace
