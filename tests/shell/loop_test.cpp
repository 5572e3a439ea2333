// The main loop's tick, catch-up, Alt+Enter and frame decisions, run through its real steps.
#include <gtest/gtest.h>

#include "shell/input.h"
#include "shell/loop.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/scenario.h"

#include <allegro.h>

namespace {

// What the probe screen saw.
struct Probe {
    // The number of update calls the loop made on the probe screen.
    int updates;
    // The number of draw calls; the frame tests compare it with the frames they counted.
    int draws;
    // The key code and character the screen saw at its last update, which show what reached it.
    int last_key_code;
    char last_key_char;
};
// One shared probe for every test; SetUp and each case reset it to zero.
Probe probe;

// Counts calls of the callback given to loop_armed, which the loop makes for Alt+Enter.
int alt_enter_calls = 0;

void probe_update()
{
    ++probe.updates;
    // The key values are copied during update itself, while the loop still holds the key that was
    // typed.
    probe.last_key_code = key_code;
    probe.last_key_char = key_char;
}
void probe_draw() { ++probe.draws; }
void nothing() {}
void count_alt_enter() { ++alt_enter_calls; }

// Enter and leave do nothing, so the counts come only from what the loop calls each tick and
// frame.
constexpr ScreenState kProbeScreen = {
    .enter = nothing,
    .update = probe_update,
    .draw = probe_draw,
    .leave = nothing,
};

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_start();
        // The probe screen is made current before the counts are reset, so the loop's updates and
        // draws go to it.
        state_switch(&kProbeScreen);
        probe = Probe{};
        alt_enter_calls = 0;
        // A fresh loop for each test, with count_alt_enter as its Alt+Enter action.
        loop = loop_armed(count_alt_enter);
    }

    // A pass of the loop as far as the frame: the tick phase, then a frame if one is due.
    bool pass(int frameskip)
    {
        // A pass runs every pending tick first; a frame is drawn only if the tick phase left one
        // due for this frameskip.
        loop_tick_phase(loop);
        if (!loop_frame_due(loop, frameskip))
            return false;
        loop_frame_draw(loop);
        return true;
    }

    Loop loop{};
};

TEST_F(LoopTest, BacklogAboveTenIsDroppedAfterOneTick)
{
    struct Case {
        uint32_t pending;
        int updates;
    };
    // Up to 11 pending all run (after the first, 10 remain, which is not above the limit);
    // from 12 on, the first tick finds more than 10 behind it and drops them. A 2-second
    // full-screen pause leaves about 200 pending, as does a long switch-out.
    constexpr Case kCases[] = {
        {.pending = 1, .updates = 1},  {.pending = 5, .updates = 5},
        {.pending = 11, .updates = 11}, {.pending = 12, .updates = 1},
        {.pending = 200, .updates = 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.pending);
        probe = Probe{};
        loop = loop_armed(count_alt_enter);
        // game_clock starts at zero, so afterwards it equals the number of ticks the screen ran.
        game_clock = 0;
        // With a fresh loop, tick_counter alone sets how many ticks are pending, for example 12
        // pending gives 1 update.
        tick_counter = c.pending;
        loop_tick_phase(loop);
        EXPECT_EQ(probe.updates, c.updates);
        EXPECT_EQ(loop.ticks_done, c.pending) << "the backlog is gone either way";
        EXPECT_EQ(game_clock, c.updates);
    }
}

// After a backlog of 200 is dropped, one more timer tick runs exactly one update, which makes 2 in
// all.
TEST_F(LoopTest, DroppedBacklogResumesAtOneTickPerTimerTick)
{
    tick_counter = 200;
    loop_tick_phase(loop);
    tick_counter = 201;
    loop_tick_phase(loop);
    EXPECT_EQ(probe.updates, 2);
}

TEST_F(LoopTest, FrameSkipDrawsEveryFrameskipPlusOneTicks)
{
    struct Case {
        int frameskip;
        int frames_in_12_ticks;
    };
    // Frameskip f draws on every (f + 1)-th tick, so 12 ticks give 12 / (f + 1) frames: 12, 6, 4.
    constexpr Case kCases[] = {
        {.frameskip = 0, .frames_in_12_ticks = 12},
        {.frameskip = 1, .frames_in_12_ticks = 6},
        {.frameskip = 2, .frames_in_12_ticks = 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.frameskip);
        probe = Probe{};
        loop = loop_armed(count_alt_enter);
        tick_counter = 0;
        int frames = 0;
        // Each timer tick is followed by a second pass with tick_counter unchanged, which must
        // find nothing to do.
        for (int t = 1; t <= 12; ++t) {
            tick_counter = t;
            // The bool from pass adds as 0 or 1, so frames counts the passes that drew.
            frames += pass(c.frameskip);
            // An idle pass between timer ticks never draws.
            EXPECT_FALSE(pass(c.frameskip));
        }
        EXPECT_EQ(frames, c.frames_in_12_ticks);
        EXPECT_EQ(probe.draws, c.frames_in_12_ticks);
    }
}

TEST_F(LoopTest, FirstPassDrawsOnlyAfterATick)
{
    EXPECT_FALSE(pass(0)) << "need_draw starts set, but no tick has run";
    tick_counter = 1;
    EXPECT_TRUE(pass(0));
}

TEST_F(LoopTest, AltEnterBelongsToTheShellAndPlainEnterToTheScreen)
{
    struct Case {
        const char* name;
        int scancode, character;
        int alt_enter_calls;
        int updates;
    };
    // Each case gives KEY_ENTER with a different character. Character 0 is what the scenario uses
    // for Alt+Enter, which the loop takes for itself; 13 and 10 go to the screen as keys.
    constexpr Case kCases[] = {
        {.name = "Alt+Enter", .scancode = KEY_ENTER, .character = 0, .alt_enter_calls = 1,
         .updates = 0},
        {.name = "Enter", .scancode = KEY_ENTER, .character = 13, .alt_enter_calls = 0,
         .updates = 1},
        {.name = "Ctrl+Enter", .scancode = KEY_ENTER, .character = 10, .alt_enter_calls = 0,
         .updates = 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        probe = Probe{};
        alt_enter_calls = 0;
        loop = loop_armed(count_alt_enter);
        // need_draw is cleared first, so the check below sees only what this one tick asked for.
        loop.need_draw = 0;
        tick_counter = 0;
        game_clock = 0;
        // The key is typed before the tick is made due, so it is waiting when the tick phase runs.
        scenario_type(c.scancode, c.character);
        tick_counter = 1;
        loop_tick_phase(loop);
        EXPECT_EQ(alt_enter_calls, c.alt_enter_calls);
        EXPECT_EQ(probe.updates, c.updates);
        // A tick taken by Alt+Enter runs no update and asks for no frame.
        EXPECT_EQ(loop.need_draw != 0, c.updates == 1) << "a swallowed tick asks for no frame";
        EXPECT_EQ(game_clock, c.updates);
        if (c.updates) {
            EXPECT_EQ(probe.last_key_code, KEY_ENTER);
            // The probe keeps a char, so the expected character is cast the same way before
            // comparing.
            EXPECT_EQ(probe.last_key_char, static_cast<char>(c.character));
        }
    }
}

TEST_F(LoopTest, AltEnterDropsTheRestOfThePendingTicks)
{
    scenario_type(KEY_ENTER, 0);
    tick_counter = 5;
    loop_tick_phase(loop);
    EXPECT_EQ(alt_enter_calls, 1);
    EXPECT_EQ(probe.updates, 0);
    // Alt+Enter on the first of 5 pending ticks marks all 5 done without running any update.
    EXPECT_EQ(loop.ticks_done, 5u);
}

TEST_F(LoopTest, AltEnterWorksWhileAMenuIsOpen)
{
    // An open menu stops neither the Alt+Enter check nor the action it calls.
    menu_open = kTrue;
    scenario_type(KEY_ENTER, 0);
    tick_counter = 1;
    loop_tick_phase(loop);
    EXPECT_EQ(alt_enter_calls, 1);
    EXPECT_EQ(probe.updates, 0);
}

TEST_F(LoopTest, GameClockStandsStillWhileAMenuIsOpen)
{
    tick_counter = 5;
    loop_tick_phase(loop);
    EXPECT_EQ(game_clock, 5);
    menu_open = kTrue;
    // Five more ticks pass with the menu open: the screen's updates reach 10 in all, while
    // game_clock stays at 5.
    tick_counter = 10;
    loop_tick_phase(loop);
    EXPECT_EQ(game_clock, 5);
    EXPECT_EQ(probe.updates, 10) << "the screen still runs under a menu";
}

// The passes that must not draw: switched away the loop only sleeps; with no draw buffer (a
// failed mode change released it and the loop is about to end) the ticks run but nothing is drawn.
TEST_F(LoopTest, PassDrawsNothingWhileSwitchedAwayOrWithoutADrawBuffer)
{
    struct Case {
        const char* what;
        int switched;
        bool buffer;
        int updates;
    };
    constexpr Case kCases[] = {
        {.what = "switched away", .switched = kTrue, .buffer = true, .updates = 0},
        {.what = "no draw buffer", .switched = 0, .buffer = false, .updates = 3},
    };
    // The real draw buffer is kept, so each case can take it away and give it back.
    BITMAP* const buffer = draw_buffer;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        probe = Probe{};
        loop = loop_armed(count_alt_enter);
        frames_drawn = 0;
        tick_counter = 3;
        switched_out = c.switched;
        draw_buffer = c.buffer ? buffer : nullptr;
        // loop_pass is the whole pass, not the test's pass helper, so it includes the
        // switched-away check.
        loop_pass(loop);
        // The globals are put back before checking, so a failure cannot carry into the next case
        // or test.
        switched_out = 0;
        draw_buffer = buffer;
        EXPECT_EQ(probe.updates, c.updates);
        EXPECT_EQ(probe.draws, 0);
        EXPECT_EQ(frames_drawn, 0);
    }
}

TEST_F(LoopTest, FrameCountsForTheOverlayAndClearsTheRequest)
{
    frames_drawn = 0;
    tick_counter = 3;
    loop_tick_phase(loop);
    // Three ticks with frameskip 2 are exactly frameskip + 1, so a frame must be due.
    ASSERT_TRUE(loop_frame_due(loop, 2));
    loop_frame_draw(loop);
    EXPECT_EQ(frames_drawn, 1);
    // After a frame, ticks_since_draw is back to zero and need_draw is clear, so the next frame
    // waits for new ticks.
    EXPECT_EQ(loop.ticks_since_draw, 0);
    EXPECT_FALSE(loop.need_draw);
}

}  // namespace
