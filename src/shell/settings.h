// The sixteen settings: the values the game reads, the labels the menus show,
// and what is kept in "vorplex.cfg".
#pragma once

enum SettingId {
    SET_FRAMESKIP,
    SET_WINDOWED,
    SET_DRAW,
    SET_SIZE,
    SET_DEPTH,
    SET_DIFFICULTY,
    SET_AUTOZOOM,
    SET_RADAR,
    SET_LETTERBOX,
    SET_SOUND,
    SET_MUSIC,
    SET_JOY_ENABLED,
    SET_JOY_BTN_LEFT,
    SET_JOY_BTN_MID,
    SET_JOY_BTN_RIGHT,
    SET_JOY_BTN_MENU,
    SET_COUNT
};

// How a value is read and checked: on/off, an index into names, a percent, a joystick button.
enum OptionKind { OPTION_SWITCH, OPTION_LIST, OPTION_LEVEL, OPTION_BUTTON };

struct Option {
    const char* key;            // configuration key
    OptionKind kind;
    const char* const* names;   // list: one label per value; otherwise the option's name
    int count;                  // list: choices; switch and button: 1; level: 101
    int default_value;
    int value;                  // what the game reads; switch: non-zero is on
    int last_good;              // windowed, size, depth: value at the last successful mode set
};

extern Option settings[SET_COUNT];

inline int setting(SettingId id) { return settings[id].value; }

// Every value back to its default (and last_good with it).
void settings_defaults();
// Reads every key with the acceptance rule.
void settings_load();
// Whether the game can hold value in this setting: one the acceptance rule takes, or the
// default that a refused one reads as (a switch's default kTrue is no stored value). A
// recording's settings are held to this.
bool setting_accepted(SettingId id, int value);
// Writes every key in save order.
void settings_save();
