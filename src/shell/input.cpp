// Keyboard and first joystick turned, once per tick, into held controls and one key event.
#include "shell/input.h"

#include "shell/settings.h"

#include <allegro.h>

int buttons = 0;
int key_value = 0;
int key_code = 0;
char key_char = 0;
int joy_first_button = -1;

namespace {

// Key codes the joystick produces, so that menus need no joystick code of their own.
constexpr int kJoyNewButtonCode = KEY_TILDE;   // a button newly became the lowest held one
constexpr int kJoyMenuCode = KEY_TAB;          // the pause button is held
constexpr int kNoButton = -1;

// Kept for the whole run, never reset, so a held stick or button gives one event only.
int joy_last_first = kNoButton;   // joy_first_button of the previous poll
int joy_last_code = 0;            // the joystick key code of the previous poll

// Installed by tests; nullptr reads the library.
InputScript* script = nullptr;

// Recording and replay hooks, and the watched keys' state they pin for the tick.
InputTap tap = nullptr;
InputFeed feed = nullptr;
unsigned pinned_held = 0;

constexpr int kWatchedKeys[kWatchedKeyCount] = {KEY_D,   KEY_PGUP, KEY_PGDN, KEY_INSERT,
                                                KEY_DEL, KEY_HOME, KEY_END,  KEY_BACKSPACE};

int watched_index(int scancode)
{
    for (int i = 0; i < kWatchedKeyCount; ++i)
        if (kWatchedKeys[i] == scancode)
            return i;
    return -1;
}

bool live_key_held(int scancode) { return script ? script->held[scancode] : key[scancode] != 0; }

unsigned live_watched_keys()
{
    unsigned held = 0;
    for (int i = 0; i < kWatchedKeyCount; ++i)
        if (live_key_held(kWatchedKeys[i]))
            held |= 1u << i;
    return held;
}

void take_fed_tick()
{
    TickInput tick{};
    tick.joy_first_button = joy_first_button;   // an empty tick leaves it as it was
    feed(&tick);
    buttons = tick.buttons;
    key_value = tick.key_value;
    key_code = tick.key_code;
    key_char = tick.key_char;
    joy_first_button = tick.joy_first_button;
    pinned_held = tick.held;
}

void hand_to_tap()
{
    pinned_held = live_watched_keys();
    tap(TickInput{.buttons = buttons, .key_value = key_value, .key_code = key_code, .key_char = key_char,
                  .joy_first_button = joy_first_button, .held = pinned_held, .frame_before = false,
                  .clock_jump = 0});
}

// The source that input_poll reads: the library's keyboard and joystick, or a script.
bool source_key_pressed() { return script ? script->typed_next < script->typed_count : keypressed(); }

int source_read_key() { return script ? script->typed[script->typed_next++] : readkey(); }

void source_poll_joystick()
{
    if (!script)
        poll_joystick();
}

int source_joy_button_count()
{
    if (script)
        return kJoyButtonsMax;
    return joy[0].num_buttons < kJoyButtonsMax ? joy[0].num_buttons : kJoyButtonsMax;
}

bool source_joy_button(int b)
{
    if (script)
        return (script->joy_buttons >> b) & 1u;
    return b >= 0 && b < joy[0].num_buttons && joy[0].button[b].b;
}

struct StickState {
    bool left, right, up, down;
};

StickState source_stick()
{
    if (script)
        return {script->stick_left, script->stick_right, script->stick_up, script->stick_down};
    if (joy[0].num_sticks < 1)
        return {};
    const JOYSTICK_STICK_INFO& stick = joy[0].stick[0];
    // d1 is the negative direction of an axis (left, up), d2 the positive one.
    return {stick.axis[0].d1 != 0, stick.axis[0].d2 != 0, stick.axis[1].d1 != 0,
            stick.axis[1].d2 != 0};
}

int lowest_held_button()
{
    const int count = source_joy_button_count();
    for (int b = 0; b < count; ++b)
        if (source_joy_button(b))
            return b;
    return kNoButton;
}

// Steps 5 to 9 of a poll: the first joystick's buttons and stick, and its key event.
void poll_joystick_controls()
{
    source_poll_joystick();
    joy_first_button = lowest_held_button();

    int code = 0;
    if (joy_first_button != kNoButton && joy_first_button != joy_last_first) {
        code = kJoyNewButtonCode;
        joy_last_first = joy_first_button;
    }
    if (joy_first_button == kNoButton)
        joy_last_first = kNoButton;

    if (source_joy_button(setting(SET_JOY_BTN_LEFT)))
        buttons |= BUTTON_FIRE_LEFT;
    if (source_joy_button(setting(SET_JOY_BTN_MID)))
        buttons |= BUTTON_FIRE_DOWN;
    if (source_joy_button(setting(SET_JOY_BTN_RIGHT)))
        buttons |= BUTTON_FIRE_RIGHT;
    if (source_joy_button(setting(SET_JOY_BTN_MENU)))
        code = kJoyMenuCode;

    // Tested in this order; the last direction held wins the key code.
    const StickState stick = source_stick();
    if (stick.left) {
        buttons |= BUTTON_LEFT;
        code = KEY_LEFT;
    }
    if (stick.right) {
        buttons |= BUTTON_RIGHT;
        code = KEY_RIGHT;
    }
    if (stick.up) {
        buttons |= BUTTON_UP;
        code = KEY_UP;
    }
    if (stick.down) {
        buttons |= BUTTON_DOWN;
        code = KEY_DOWN;
    }

    // An event only when the code changes; going back to rest writes 0 over a typed key.
    if (code != joy_last_code) {
        joy_last_code = code;
        key_code = code;
    }
}

}  // namespace

int input_poll()
{
    if (feed) {
        take_fed_tick();
        return buttons;
    }
    buttons = 0;
    key_value = 0;
    key_code = 0;
    key_char = 0;

    // One typed key per tick; the rest wait in the buffer for the following ticks.
    if (source_key_pressed()) {
        key_value = source_read_key();
        key_char = static_cast<char>(key_value & 0xff);
        key_code = key_value >> 8;
    }

    if (input_key_held(KEY_LEFT))
        buttons |= BUTTON_LEFT;
    if (input_key_held(KEY_RIGHT))
        buttons |= BUTTON_RIGHT;
    if (input_key_held(KEY_UP))
        buttons |= BUTTON_UP;
    if (input_key_held(KEY_DOWN))
        buttons |= BUTTON_DOWN;
    // Z or Y, for keyboards with the two swapped.
    if (input_key_held(KEY_Z) || input_key_held(KEY_Y))
        buttons |= BUTTON_FIRE_LEFT;
    if (input_key_held(KEY_C))
        buttons |= BUTTON_FIRE_RIGHT;
    if (input_key_held(KEY_X))
        buttons |= BUTTON_FIRE_DOWN;

    if (setting(SET_JOY_ENABLED))
        poll_joystick_controls();
    if (tap)
        hand_to_tap();
    return buttons;
}

bool input_key_held(int scancode)
{
    // The library's key array holds KEY_MAX entries, 0 .. KEY_MAX - 1.
    if (scancode < 0 || scancode >= KEY_MAX)
        return false;
    if (tap || feed) {
        const int i = watched_index(scancode);
        if (i >= 0)
            return (pinned_held >> i) & 1u;
        if (feed)
            return false;
    }
    return live_key_held(scancode);
}

int input_watched_key(int i) { return i >= 0 && i < kWatchedKeyCount ? kWatchedKeys[i] : 0; }

void input_set_tap(InputTap next) { tap = next; }

void input_set_feed(InputFeed next) { feed = next; }

void input_use_script(InputScript* next) { script = next; }

void input_script_type(InputScript* s, int scancode, int character)
{
    constexpr int kQueueSize = static_cast<int>(sizeof s->typed / sizeof s->typed[0]);
    // Once everything queued has been delivered, start the queue over.
    if (s->typed_next >= s->typed_count) {
        s->typed_next = 0;
        s->typed_count = 0;
    }
    if (s->typed_count == kQueueSize)
        return;   // full: dropped, as a full keyboard buffer drops keys
    s->typed[s->typed_count++] = scancode * 256 + (character & 0xff);
}
