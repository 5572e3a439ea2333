// Switching screens: leave, then the new screen current, then enter; switching inside update.
#include <gtest/gtest.h>

#include "shell/screen_state.h"
#include "support/scenario.h"

#include <string>
#include <vector>

namespace {

// Shared log of handler calls; SetUp empties it before each test.
std::vector<std::string> events;

// Declared ahead so current_name and first_update can name both screens before they are defined.
extern const ScreenState kFirst;
extern const ScreenState kSecond;

// Each handler logs its name and which screen was current when it ran.
std::string current_name()
{
    const ScreenState* s = state_current();
    // Any screen other than the two test screens and none_screen shows as "?" in the log.
    return s == &kFirst ? "first" : s == &kSecond ? "second" : s == &none_screen ? "none" : "?";
}
void note(const char* what) { events.push_back(std::string(what) + "@" + current_name()); }

void first_enter() { note("first.enter"); }
void first_update()
{
    note("first.update");
    // A switch in the middle of an update; the note after it shows that the rest of this update
    // still runs, with the new screen already current.
    state_switch(&kSecond);
    note("first.update.end");
}
void first_draw() { note("first.draw"); }
void first_leave() { note("first.leave"); }
void second_enter() { note("second.enter"); }
void second_update() { note("second.update"); }
void second_draw() { note("second.draw"); }
void second_leave() { note("second.leave"); }

constexpr ScreenState kFirst = {
    .enter = first_enter, .update = first_update, .draw = first_draw, .leave = first_leave};
constexpr ScreenState kSecond = {
    .enter = second_enter, .update = second_update, .draw = second_draw, .leave = second_leave};

class ScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_start();   // leaves whatever was current for none_screen
        events.clear();
    }
};

TEST_F(ScreenStateTest, LeaveSeesItselfCurrentAndEnterSeesTheNewScreen)
{
    // state_switch returns the screen it made current. The empty screen's own leave writes nothing
    // to the log.
    EXPECT_EQ(state_switch(&kFirst), &kFirst) << "the first switch leaves the empty screen";
    EXPECT_EQ(state_switch(&kSecond), &kSecond);
    EXPECT_EQ(events, (std::vector<std::string>{"first.enter@first", "first.leave@first",
                                                "second.enter@second"}));
}

TEST_F(ScreenStateTest, SwitchingToTheCurrentScreenLeavesAndEntersIt)
{
    state_switch(&kSecond);
    events.clear();
    // A switch to the screen that is already current is not skipped: it leaves and then enters
    // again.
    state_switch(&kSecond);
    EXPECT_EQ(events, (std::vector<std::string>{"second.leave@second", "second.enter@second"}));
}

TEST_F(ScreenStateTest, SwitchInsideUpdateFinishesTheUpdateAndTheNextTickRunsTheNewScreen)
{
    scenario_switch(&kFirst);
    // The first tick enters nothing new: the first screen's update switches partway through, so
    // the second tick and the draw both go to the second screen, in the order traced below.
    scenario_tick();
    scenario_tick();
    scenario_draw();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "first.enter@first",
                          "first.update@first",
                          "first.leave@first",
                          "second.enter@second",
                          "first.update.end@second",
                          "second.update@second",
                          "second.draw@second",
                      }));
}

}  // namespace
