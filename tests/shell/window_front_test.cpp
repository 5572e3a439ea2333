// The watch after a mode change: when it takes the focus back, lets the game go on, and stops.
#include <gtest/gtest.h>

#include "shell/window_front.h"

#include <string>
#include <vector>

namespace {

// One look at the focus and what the watch must ask for.
struct Look {
    bool ours;
    bool switched;
    FrontAction action;
    bool minimised = false;
};

// Runs the looks one check period apart and returns how many the watch asked for before it
// stopped (all of them when it is still active).
int run_looks(FrontWatch& watch, uint32_t& now, const std::vector<Look>& looks)
{
    int done = 0;
    for (const Look& look : looks) {
        if (!front_watch_due(watch, now))
            break;
        SCOPED_TRACE(testing::Message() << "look " << done);
        const FrontLook seen = {.focus_ours = look.ours, .switched = look.switched, .minimised = look.minimised};
        EXPECT_EQ(front_watch_step(watch, now, seen), look.action);
        now += kFrontCheckEveryTicks;
        done += 1;
    }
    return done;
}

std::vector<Look> repeat(int n, Look look) { return std::vector<Look>(n, look); }

std::vector<Look> operator+(std::vector<Look> a, const std::vector<Look>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr Look kOurs = {.ours = true, .switched = false, .action = FRONT_NOTHING};
constexpr Look kTaken = {.ours = false, .switched = false, .action = FRONT_TAKE};
constexpr Look kOursButSwitched = {.ours = true, .switched = true, .action = FRONT_RESUME};
// Minimised by the player or the manager: the focus has gone with the window, and the game
// stands switched out. The watch must leave it there.
constexpr Look kMinimised = {.ours = false, .switched = true, .action = FRONT_NOTHING, .minimised = true};

TEST(FrontWatch, TakesTheFocusBackResumesTheGameAndStopsOnceTheFocusHoldsOrTheWindowIsMinimised)
{
    struct Case {
        std::string what;
        std::vector<Look> looks;
        int asked;       // looks the watch takes before it stops
        bool active;     // still watching afterwards
    };
    const Case kCases[] = {
        {.what = "the focus held from the start",
         .looks = repeat(kFrontHeldChecks + 5, kOurs), .asked = kFrontHeldChecks, .active = false},
        {.what = "the manager took the focus: taken back, then held",
         .looks = repeat(3, kTaken) + repeat(kFrontHeldChecks + 5, kOurs),
         .asked = 3 + kFrontHeldChecks, .active = false},
        {.what = "taken late, after some looks with the focus: held counts afresh",
         .looks = repeat(kFrontHeldChecks - 1, kOurs) + repeat(1, kTaken) +
                  repeat(kFrontHeldChecks + 5, kOurs),
         .asked = kFrontHeldChecks + kFrontHeldChecks, .active = false},
        {.what = "the focus back but the game still switched out: resumed, and held only after",
         .looks = repeat(2, kOursButSwitched) + repeat(kFrontHeldChecks + 5, kOurs),
         .asked = 2 + kFrontHeldChecks, .active = false},
        {.what = "minimised straight after the mode change: never taken back",
         .looks = repeat(1, kMinimised) + repeat(10, kTaken), .asked = 1, .active = false},
        {.what = "minimised while the focus was being taken back: the watch ends there",
         .looks = repeat(3, kTaken) + repeat(1, kMinimised) + repeat(10, kTaken), .asked = 4, .active = false},
        {.what = "minimised after some looks with the focus: the watch ends there",
         .looks = repeat(kFrontHeldChecks - 1, kOurs) + repeat(1, kMinimised) + repeat(10, kTaken),
         .asked = kFrontHeldChecks, .active = false},
        {.what = "the focus never comes: the watch gives up",
         .looks = repeat(kFrontMaxChecks - 1, kTaken) +
                  repeat(5, Look{.ours = false, .switched = false, .action = FRONT_NOTHING}),
         .asked = kFrontMaxChecks, .active = false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        uint32_t now = 1000;
        FrontWatch watch = front_watch_started(now);
        EXPECT_EQ(run_looks(watch, now, c.looks), c.asked);
        EXPECT_EQ(watch.active != 0, c.active);
    }
}

TEST(FrontWatch, LooksOncePerPeriodAndAgainWhenTheCounterWasReset)
{
    uint32_t now = 500;
    FrontWatch watch = front_watch_started(now);
    ASSERT_TRUE(front_watch_due(watch, now)) << "the first look comes at once";
    front_watch_step(watch, now, FrontLook{.focus_ours = true, .switched = false, .minimised = false});
    EXPECT_FALSE(front_watch_due(watch, now + kFrontCheckEveryTicks - 1));
    EXPECT_TRUE(front_watch_due(watch, now + kFrontCheckEveryTicks));
    // Start-up sets the tick counter to 0 after the first mode is set.
    EXPECT_TRUE(front_watch_due(watch, 0));
    EXPECT_FALSE(front_watch_due(FrontWatch{}, now)) << "no mode change, no watch";
}

}  // namespace
