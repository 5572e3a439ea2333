// Keyboard and joystick turned into held controls and one key event per tick.
#pragma once

// The joystick layer reports at most this many buttons, numbered 0 .. 31.
constexpr int kJoyButtonsMax = 32;

enum : int {
    BUTTON_LEFT = 1,
    BUTTON_RIGHT = 2,
    BUTTON_UP = 4,
    BUTTON_DOWN = 8,
    BUTTON_FIRE_LEFT = 16,
    BUTTON_FIRE_RIGHT = 32,
    BUTTON_FIRE_DOWN = 64,
};

// Per-tick results, valid for the rest of the tick.
extern int buttons;           // ButtonMask of held controls
extern int key_value;         // readkey() value of this tick: scancode * 256 + character, 0 for none
extern int key_code;          // scancode of this tick's key event, 0 for none
extern char key_char;         // character of this tick's key, 0 for none
extern int joy_first_button;  // lowest-numbered joystick button held now, -1 for none

int input_poll();

// Held-key state of one library scancode (KEY_PGUP ...), from the library or from a script.
bool input_key_held(int scancode);

// Scripted input for tests: while a script is installed, input_poll and input_key_held
// read it instead of the library. (The stick fields are not called joy_left ...: the library
// has old macros of those names.)
struct InputScript {
    bool held[128];          // held keys by library scancode
    int typed[64];           // queued readkey() values (scancode * 256 + character)
    int typed_count;         // values queued in typed[]
    int typed_next;          // next value to deliver
    unsigned joy_buttons;    // bit b set: joystick button b held
    bool stick_left, stick_right, stick_up, stick_down;
};

void input_use_script(InputScript* script);  // nullptr: back to the library
void input_script_type(InputScript* script, int scancode, int character);
