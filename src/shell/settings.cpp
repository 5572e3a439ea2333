// The sixteen settings: their table, the defaults, and reading and writing "vorplex.cfg".
#include "shell/settings.h"

#include "shell/config_file.h"
#include "shell/input.h"
#include "shell/shell.h"

#include <iterator>

#include <allegro.h>

namespace {

// What get_config_int hands back for a key that is not in the file.
constexpr int kMissing = -1;

// Levels are percents from 0 to 100 inclusive, hence 101 values.
constexpr int kLevelCount = 101;      // levels run 0 ... 100 percent
// The highest joystick button index a button setting accepts.
constexpr int kButtonLast = kJoyButtonsMax - 1;

// For a list, the number of labels sets count and so the accepted range: kSizeNames has eight
// labels, so size accepts 0 to 7. The one-entry arrays hold a switch, level or button setting's
// name.
constexpr const char* kFrameskipNames[] = {"Frame skip: 0", "Frame skip: 1", "Frame skip: 2"};
constexpr const char* kWindowedNames[] = {"Windowed"};
constexpr const char* kDrawNames[] = {"Draw: Double buff", "Draw: Flip"};
constexpr const char* kSizeNames[] = {
    "Size: 320*240", "Size: 400*300",  "Size: 640*480",   "Size: 800*600",
    "Size: 1024*768", "Size: 1152*864", "Size: 1280*1024", "Size: Banner",
};
constexpr const char* kDepthNames[] = {"Depth: 8-bit", "Depth: 16-bit", "Depth: 32-bit",
                                       "Depth: desktop"};
constexpr const char* kDifficultyNames[] = {"Mode: Easy", "Mode: Normal", "Mode: Hard",
                                            "Mode: Impossible"};
constexpr const char* kAutozoomNames[] = {"Auto-zoom"};
constexpr const char* kRadarNames[] = {"Radar"};
constexpr const char* kLetterboxNames[] = {"Letterbox: on", "Letterbox: tinted", "Letterbox: off"};
constexpr const char* kSoundNames[] = {"sound"};
constexpr const char* kMusicNames[] = {"music"};
constexpr const char* kJoyEnabledNames[] = {"Enabled"};
constexpr const char* kJoyLeftNames[] = {"left button"};
constexpr const char* kJoyMidNames[] = {"mid button"};
constexpr const char* kJoyRightNames[] = {"right button"};
constexpr const char* kJoyMenuNames[] = {"pause button"};

// Lets count follow the label array, so a label added to a list widens what accepted takes.
constexpr int list_count(const auto& names) { return static_cast<int>(std::size(names)); }

// The file is written in this order (the buttons are not in table order).
constexpr SettingId kSaveOrder[] = {
    SET_FRAMESKIP, SET_WINDOWED,    SET_DRAW,          SET_SIZE,          SET_DEPTH,
    SET_DIFFICULTY, SET_AUTOZOOM,   SET_RADAR,         SET_LETTERBOX,     SET_SOUND,
    SET_MUSIC,     SET_JOY_ENABLED, SET_JOY_BTN_LEFT,  SET_JOY_BTN_RIGHT, SET_JOY_BTN_MID,
    SET_JOY_BTN_MENU,
};
// Only the count is checked: a new SettingId fails to compile until it is listed here, but a
// duplicate with an omission would pass.
static_assert(std::size(kSaveOrder) == SET_COUNT);

// The library's get_config_int reads "abc" as 0 and "2x" as 2, which would turn a garbled
// switch off, and wraps "4294967297" round to 1; only a whole number within int range
// counts, anything else reads as missing.
bool stored_is_number(const char* key)
{
    int ignored = 0;
    // The parsed number is thrown away; get_config_int reads the key again once the text is known
    // to be whole.
    return config_number(get_config_string(nullptr, key, nullptr), &ignored);
}

// Ranges by kind: a list with three labels takes 0 to 2, a level 0 to 100, a button 0 to
// kButtonLast. A switch takes only 0 or 1, so a stored -1 is refused.
bool accepted(const Option& option, int stored)
{
    switch (option.kind) {
    case OPTION_SWITCH:
        return stored == 0 || stored == 1;
    case OPTION_LIST:
        return stored >= 0 && stored < option.count;
    case OPTION_LEVEL:
        return stored >= 0 && stored < kLevelCount;
    case OPTION_BUTTON:
        return stored >= 0 && stored <= kButtonLast;
    }
    // Reached only for a kind outside the enum, which is then refused.
    return false;
}

}  // namespace

// Rows in SettingId order, which is also the load order. Reset only by settings_defaults;
// the menus write value directly, and the video mode code writes last_good.
Option settings[] = {
    {.key = "frameskip", .kind = OPTION_LIST, .names = kFrameskipNames,
     .count = list_count(kFrameskipNames), .default_value = 0, .value = 0, .last_good = 0},
    {.key = "windowed", .kind = OPTION_SWITCH, .names = kWindowedNames, .count = 1,
     .default_value = kTrue, .value = kTrue, .last_good = kTrue},
    {.key = "draw", .kind = OPTION_LIST, .names = kDrawNames, .count = list_count(kDrawNames),
     .default_value = 0, .value = 0, .last_good = 0},
    {.key = "size", .kind = OPTION_LIST, .names = kSizeNames, .count = list_count(kSizeNames),
     .default_value = 2, .value = 2, .last_good = 2},
    {.key = "depth", .kind = OPTION_LIST, .names = kDepthNames,
     .count = list_count(kDepthNames), .default_value = 3, .value = 3, .last_good = 3},
    {.key = "difficulty", .kind = OPTION_LIST, .names = kDifficultyNames,
     .count = list_count(kDifficultyNames), .default_value = 1, .value = 1, .last_good = 1},
    {.key = "autozoom", .kind = OPTION_SWITCH, .names = kAutozoomNames, .count = 1,
     .default_value = kTrue, .value = kTrue, .last_good = kTrue},
    {.key = "radar", .kind = OPTION_SWITCH, .names = kRadarNames, .count = 1,
     .default_value = kTrue, .value = kTrue, .last_good = kTrue},
    {.key = "letterbox", .kind = OPTION_LIST, .names = kLetterboxNames,
     .count = list_count(kLetterboxNames), .default_value = 0, .value = 0, .last_good = 0},
    {.key = "sound", .kind = OPTION_LEVEL, .names = kSoundNames, .count = kLevelCount,
     .default_value = 100, .value = 100, .last_good = 100},
    {.key = "music", .kind = OPTION_LEVEL, .names = kMusicNames, .count = kLevelCount,
     .default_value = 100, .value = 100, .last_good = 100},
    {.key = "joy_enabled", .kind = OPTION_SWITCH, .names = kJoyEnabledNames, .count = 1,
     .default_value = 0, .value = 0, .last_good = 0},
    {.key = "joy_btn_left", .kind = OPTION_BUTTON, .names = kJoyLeftNames, .count = 1,
     .default_value = 3, .value = 3, .last_good = 3},
    {.key = "joy_btn_mid", .kind = OPTION_BUTTON, .names = kJoyMidNames, .count = 1,
     .default_value = 2, .value = 2, .last_good = 2},
    {.key = "joy_btn_right", .kind = OPTION_BUTTON, .names = kJoyRightNames, .count = 1,
     .default_value = 1, .value = 1, .last_good = 1},
    {.key = "joy_btn_menu", .kind = OPTION_BUTTON, .names = kJoyMenuNames, .count = 1,
     .default_value = 0, .value = 0, .last_good = 0},
};
// Keeps the table's rows in step with SettingId, which indexes it.
static_assert(std::size(settings) == SET_COUNT);

// last_good is reset with value, so a later failed mode falls back to the defaults.
void settings_defaults()
{
    for (Option& option : settings) {
        option.value = option.default_value;
        option.last_good = option.default_value;
    }
}

// stored stays -1 unless the key holds a whole number, and no kind accepts -1, so a missing or
// garbled key reads as the default. last_good is left as it was.
void settings_load()
{
    for (Option& option : settings) {
        int stored = kMissing;
        if (stored_is_number(option.key))
            stored = get_config_int(nullptr, option.key, kMissing);
        // A rejected or missing value leaves the default; last_good is never stored.
        option.value = accepted(option, stored) ? stored : option.default_value;
    }
}

// The default is allowed on top of the rule: windowed's kTrue (-1) fails accepted but equals its
// default, so it passes. joy_enabled at -1 fails, since its default is 0.
bool setting_accepted(SettingId id, int value)
{
    const Option& option = settings[id];
    return accepted(option, value) || value == option.default_value;
}

// Only value is written, never last_good, and right comes before mid as kSaveOrder lists them.
void settings_save()
{
    for (SettingId id : kSaveOrder)
        set_config_int(nullptr, settings[id].key, settings[id].value);
}
