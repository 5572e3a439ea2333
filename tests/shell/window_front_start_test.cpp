// The window watch through the start-up, where the tick counter goes back to 0 after the first
// mode is set, and what taking the focus back asks of the X server: never to activate a
// managed window that is not on show, which would bring a minimised window back.
#include <gtest/gtest.h>

#include "shell/window_front.h"

#include <cstdint>
#include <vector>

namespace {

// Drives the watch as the main loop does, a pass a tick from first_tick: the window manager
// keeps the focus for the first looks, then the game holds it. Returns the ticks it looked at.
std::vector<uint32_t> looks_after(uint32_t mode_set_at, uint32_t first_tick, int ticks)
{
    constexpr int kLooksBeforeTheFocusComes = 3;
    FrontWatch watch = front_watch_started(mode_set_at);
    std::vector<uint32_t> looked;
    for (int i = 0; i < ticks; ++i) {
        const uint32_t now = first_tick + static_cast<uint32_t>(i);
        if (!front_watch_due(watch, now))
            continue;
        const bool ours = static_cast<int>(looked.size()) >= kLooksBeforeTheFocusComes;
        looked.push_back(now);
        front_watch_step(watch, now, FrontLook{.focus_ours = ours, .switched = false, .minimised = false});
    }
    return looked;
}

TEST(FrontWatchAtStart, LooksWithinAPeriodOfTheCounterBeingResetAndEveryPeriodAfter)
{
    struct Case {
        const char* what;
        uint32_t mode_set_at;   // tick_counter when the mode was set
        uint32_t first_tick;    // the loop's first tick: 0 after start-up's reset
    };
    const Case kCases[] = {
        {"a mode set as the timer starts", 0, 0},
        {"set within the first period", 3, 0},
        {"set a period in", kFrontCheckEveryTicks, 0},
        {"a slow start: over a second of ticks", 137, 0},
        {"a full-screen start after the settle pause", 2000 + 60, 0},
        {"a mode change in play, no reset", 50000, 50000},
    };
    const int looks = 3 + kFrontHeldChecks;   // three to take the focus back, then held
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> looked =
            looks_after(c.mode_set_at, c.first_tick, looks * 10 * static_cast<int>(kFrontCheckEveryTicks));
        ASSERT_EQ(looked.size(), static_cast<size_t>(looks));
        EXPECT_LE(looked[0] - c.first_tick, kFrontCheckEveryTicks) << "the first look came at tick " << looked[0];
        for (size_t i = 1; i < looked.size(); ++i)
            ASSERT_EQ(looked[i] - looked[i - 1], kFrontCheckEveryTicks) << "look " << i << " at tick " << looked[i];
    }
}

TEST(FrontTake, AManagedWindowIsActivatedOnlyWhileItIsOnShow)
{
    struct Case {
        const char* what;
        bool windowed;
        bool on_show;
        bool ask_manager, raise, focus;
    };
    const Case kCases[] = {
        {"a window on show", true, true, true, true, true},
        {"a window minimised, or not yet shown: left alone", true, false, false, false, false},
        {"full screen, the drawing window on show", false, true, false, true, true},
        {"full screen, not yet mapped: raised, the focus at a later look", false, false, false, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const FrontTake take = front_take_for(c.windowed, c.on_show);
        EXPECT_EQ(take.ask_manager, c.ask_manager);
        EXPECT_EQ(take.raise, c.raise);
        EXPECT_EQ(take.focus, c.focus);
    }
}

}  // namespace
