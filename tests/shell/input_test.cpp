// Input polling through a script: held bits, one key per tick, and the joystick's key events.
#include <gtest/gtest.h>

#include "shell/input.h"
#include "shell/settings.h"

#include <initializer_list>

#include <allegro.h>

namespace {

// The joystick as it is on one tick.
struct Joy {
    // For example, button({1, 3}) sets bits 1 and 3, giving 10.
    unsigned buttons;   // bit b: button b held
    // Several directions may be held at once, as kLeftAndUp shows.
    bool left, right, up, down;
};

constexpr Joy stick(bool left, bool right, bool up, bool down)
{
    // A stick position with no button held.
    return Joy{.buttons = 0, .left = left, .right = right, .up = up, .down = down};
}
constexpr Joy kRest = stick(false, false, false, false);
constexpr Joy kLeft = stick(true, false, false, false);
constexpr Joy kUp = stick(false, false, true, false);
constexpr Joy kLeftAndUp = stick(true, false, true, false);
constexpr Joy kRightAndDown = stick(false, true, false, true);
// Builds a tick with the listed buttons held and the stick at rest; the unsigned shift keeps
// button 31 within range.
constexpr Joy button(std::initializer_list<int> held)
{
    Joy j{};
    for (int b : held)
        j.buttons |= 1u << b;
    return j;
}

// One tick of a joystick sequence and the poll's results on it.
struct Step {
    Joy joy;
    // The key the poll reports for the tick, or 0 when there is none.
    int key_code;
    int buttons;
    // -1 when no button is held.
    int first_button;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_defaults();
        // The joystick is read only when it is enabled, and most tests here need it read.
        settings[SET_JOY_ENABLED].value = 1;
        // A fresh script for each test, so no held or typed key carries over.
        script = InputScript{};
        // The poll reads from this member until TearDown passes nullptr, so the script has to stay
        // alive until then.
        input_use_script(&script);
        // The joystick's memory of the previous poll lasts the whole run: bring it to rest.
        input_poll();
    }

    void TearDown() override
    {
        input_use_script(nullptr);
        settings_defaults();
    }

    void set_joy(const Joy& j)
    {
        script.joy_buttons = j.buttons;
        script.stick_left = j.left;
        script.stick_right = j.right;
        script.stick_up = j.up;
        script.stick_down = j.down;
    }

    void run(std::initializer_list<Step> steps)
    {
        int tick = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(tick++);
            set_joy(s.joy);
            // The return value and the global buttons must agree on every tick.
            EXPECT_EQ(input_poll(), s.buttons);
            EXPECT_EQ(buttons, s.buttons);
            EXPECT_EQ(key_code, s.key_code);
            EXPECT_EQ(joy_first_button, s.first_button);
        }
    }

    InputScript script{};
};

// Default buttons: 3 fires left, 2 fires down, 1 fires right, 0 is the pause button.
TEST_F(InputTest, StickGivesItsBitEveryTickButItsKeyOnce)
{
    // Only the first tick of a direction gives its key; a change of direction counts as new.
    run({
        {.joy = kLeft, .key_code = KEY_LEFT, .buttons = BUTTON_LEFT, .first_button = -1},
        {.joy = kLeft, .key_code = 0, .buttons = BUTTON_LEFT, .first_button = -1},
        {.joy = kLeft, .key_code = 0, .buttons = BUTTON_LEFT, .first_button = -1},
        {.joy = kUp, .key_code = KEY_UP, .buttons = BUTTON_UP, .first_button = -1},
        {.joy = kUp, .key_code = 0, .buttons = BUTTON_UP, .first_button = -1},
        {.joy = kRest, .key_code = 0, .buttons = 0, .first_button = -1},
    });
}

TEST_F(InputTest, TheLastDirectionHeldWinsTheKey)
{
    // Two directions that are new on the same tick set both bits but give one key: up over left,
    // and down over right.
    run({
        {.joy = kLeftAndUp, .key_code = KEY_UP, .buttons = BUTTON_LEFT | BUTTON_UP,
         .first_button = -1},
        {.joy = kRightAndDown, .key_code = KEY_DOWN,
         .buttons = BUTTON_RIGHT | BUTTON_DOWN, .first_button = -1},
    });
}

TEST_F(InputTest, MenuButtonGivesOneTabUntilReleased)
{
    // Button 0 gives TAB and sets no fire bit. Holding it gives nothing more until it is let go.
    run({
        {.joy = button({0}), .key_code = KEY_TAB, .buttons = 0, .first_button = 0},
        {.joy = button({0}), .key_code = 0, .buttons = 0, .first_button = 0},
        {.joy = button({0}), .key_code = 0, .buttons = 0, .first_button = 0},
        {.joy = kRest, .key_code = 0, .buttons = 0, .first_button = -1},
        {.joy = button({0}), .key_code = KEY_TAB, .buttons = 0, .first_button = 0},
    });
}

TEST_F(InputTest, OnlyANewLowestButtonIsAnEvent)
{
    // Each new lowest held button gives KEY_TILDE, and first_button follows the lowest button
    // held.
    run({
        {.joy = button({1}), .key_code = KEY_TILDE, .buttons = BUTTON_FIRE_RIGHT,
         .first_button = 1},
        // Button 3 joins while 1 is held: the lowest held is still 1, so no new event.
        {.joy = button({1, 3}), .key_code = 0, .buttons = BUTTON_FIRE_RIGHT | BUTTON_FIRE_LEFT,
         .first_button = 1},
        // Button 1 let go: 3 is now the lowest held, which is new.
        {.joy = button({3}), .key_code = KEY_TILDE, .buttons = BUTTON_FIRE_LEFT,
         .first_button = 3},
        {.joy = button({3}), .key_code = 0, .buttons = BUTTON_FIRE_LEFT, .first_button = 3},
        {.joy = button({2, 3}), .key_code = KEY_TILDE,
         .buttons = BUTTON_FIRE_LEFT | BUTTON_FIRE_DOWN, .first_button = 2},
    });
}

TEST_F(InputTest, FireButtonsFollowTheirSettings)
{
    // Remapped: 7 fires left, 31 fires down and 3 fires right, so button 3 no longer fires left.
    settings[SET_JOY_BTN_LEFT].value = 7;
    settings[SET_JOY_BTN_MID].value = 31;
    settings[SET_JOY_BTN_RIGHT].value = 3;
    set_joy(button({3, 7, 31}));
    EXPECT_EQ(input_poll(), BUTTON_FIRE_LEFT | BUTTON_FIRE_DOWN | BUTTON_FIRE_RIGHT);
    // Buttons 1 and 2 are no longer mapped, so they give no bits.
    set_joy(button({1, 2}));
    EXPECT_EQ(input_poll(), 0);
}

TEST_F(InputTest, DisabledJoystickIsNotReadAndKeepsItsFirstButton)
{
    set_joy(button({2}));
    input_poll();
    ASSERT_EQ(joy_first_button, 2);

    // Disabled: nothing is read, and first_button keeps 2 instead of dropping to -1.
    settings[SET_JOY_ENABLED].value = 0;
    set_joy(button({0, 1, 2, 3}));
    script.stick_left = true;
    EXPECT_EQ(input_poll(), 0);
    EXPECT_EQ(key_code, 0);
    EXPECT_EQ(joy_first_button, 2);
}

TEST_F(InputTest, KeyTypedAsTheStickReturnsToRestIsLost)
{
    set_joy(kLeft);
    input_poll();
    set_joy(kRest);
    // The key is typed on the same tick the stick returns to rest.
    input_script_type(&script, KEY_A, 'a');
    input_poll();
    EXPECT_EQ(key_code, 0) << "the joystick's change to rest writes over the typed key";
}

TEST_F(InputTest, KeyTypedWhileTheStickIsHeldArrives)
{
    set_joy(kLeft);
    input_poll();
    // A held stick gives no key after its first tick, so the typed key is not written over.
    input_script_type(&script, KEY_A, 'a');
    input_poll();
    EXPECT_EQ(key_code, KEY_A);
    EXPECT_EQ(key_char, 'a');
}

TEST_F(InputTest, TypedKeysArriveOneATick)
{
    // With the joystick off, only the typed keys reach the poll.
    settings[SET_JOY_ENABLED].value = 0;
    input_script_type(&script, KEY_A, 'a');
    input_script_type(&script, KEY_ENTER, 13);
    struct Expect {
        int value, code;
        char ch;
    };
    // key_value packs the key as scancode * 256 + character. Once both typed keys are used up, the
    // third tick gives zeros.
    constexpr Expect kTicks[] = {
        {.value = KEY_A * 256 + 'a', .code = KEY_A, .ch = 'a'},
        {.value = KEY_ENTER * 256 + 13, .code = KEY_ENTER, .ch = 13},
        {.value = 0, .code = 0, .ch = 0},
    };
    for (const Expect& e : kTicks) {
        input_poll();
        EXPECT_EQ(key_value, e.value);
        EXPECT_EQ(key_code, e.code);
        EXPECT_EQ(key_char, e.ch);
    }
}

TEST_F(InputTest, HeldKeysGiveTheirBitsTogetherWithTheJoystick)
{
    struct Case {
        int scancode;
        int bit;
    };
    constexpr Case kCases[] = {
        {.scancode = KEY_LEFT, .bit = BUTTON_LEFT},   {.scancode = KEY_RIGHT, .bit = BUTTON_RIGHT},
        {.scancode = KEY_UP, .bit = BUTTON_UP},       {.scancode = KEY_DOWN, .bit = BUTTON_DOWN},
        {.scancode = KEY_Z, .bit = BUTTON_FIRE_LEFT}, {.scancode = KEY_Y, .bit = BUTTON_FIRE_LEFT},
        {.scancode = KEY_C, .bit = BUTTON_FIRE_RIGHT}, {.scancode = KEY_X, .bit = BUTTON_FIRE_DOWN},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.scancode);
        // Each key is held alone and released afterwards, so the bits of one case do not add to
        // the next.
        script.held[c.scancode] = true;
        EXPECT_EQ(input_poll(), c.bit);
        EXPECT_EQ(key_code, 0) << "holding a key is not typing it";
        script.held[c.scancode] = false;
    }

    script.held[KEY_C] = true;
    set_joy(kUp);
    // Keyboard and stick bits are ORed into one result.
    EXPECT_EQ(input_poll(), BUTTON_FIRE_RIGHT | BUTTON_UP);
    EXPECT_TRUE(input_key_held(KEY_C));
    EXPECT_FALSE(input_key_held(KEY_X));
}

}  // namespace
