// Keyboard and joystick turned into held controls and one key event per tick.
#pragma once
#include <cstdint>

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

// The keys the game reads through input_key_held besides those of the ButtonMask: the debug
// modifier and the zoom keys. A recorded tick keeps their held state as bits 0 .. count - 1.
constexpr int kWatchedKeyCount = 8;
int input_watched_key(int i);

// One tick of input as the screens read it: what input_poll handed out, plus the held state
// of the watched keys. Recorded games are made of these.
struct TickInput {
    int buttons;
    int key_value;
    int key_code;
    char key_char;
    int joy_first_button;
    unsigned held;       // bit i: input_watched_key(i) held
    bool frame_before;   // a frame was drawn between the previous tick and this one (filled
                         // by the recorder; the input layer leaves it false)
    int32_t clock_jump;  // filled by the recorder with that frame: how far the frame's clock
                         // (frame_clock) stood from one tick more than the frame before's
                         // (the live game dropped ticks after a stall, or the timer ran on);
                         // 0 nearly always
};

// Recording: while a tap is set, every poll hands it the tick it produced, and the watched
// keys answer, for the rest of the tick, what the poll saw (so the record holds what the
// game read). Replay: while a feed is set, every poll takes its tick from the feed instead of
// the keyboard, joystick or script, and the watched keys answer from that tick; a feed that
// has run out gives empty ticks. nullptr switches either off; a player who asks for neither
// gets the library's live state as always.
using InputTap = void (*)(const TickInput& tick);
using InputFeed = bool (*)(TickInput* tick);
void input_set_tap(InputTap tap);
void input_set_feed(InputFeed feed);
