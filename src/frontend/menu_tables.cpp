// Every menu of the game as data: its title, its items in display order and its handler.
// The roots sit at the bottom of a chain; the option lines point straight at the settings.
#include "frontend/menu_items.h"
#include "frontend/menus.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <iterator>

namespace {

// Reached by going back from the Pause menu: the game resumes at the next menu_run.
int pause_root_handler(Menu*, int)
{
    menu_open = 0;
    return 0;
}

// Reached by going back from the Title menu: the program ends at the next menu_run.
int title_root_handler(Menu*, int)
{
    quit_requested = kTrue;
    return 0;
}

// An item that acts on its own (play, back, apply ...).
constexpr MenuItem action_item(const char* label, MenuItemHandler handler)
{
    return MenuItem{.label = label, .submenu = nullptr, .option = nullptr, .handler = handler};
}

// An item that opens a submenu.
constexpr MenuItem submenu_item(const char* label, Menu* submenu)
{
    return MenuItem{.label = label, .submenu = submenu, .option = nullptr, .handler = item_submenu};
}

// A line that shows and changes one setting; its label is built by its handler.
constexpr MenuItem option_item(SettingId id, MenuItemHandler handler)
{
    return MenuItem{.label = nullptr, .submenu = nullptr, .option = &settings[id], .handler = handler};
}

MenuItem title_items[] = {
    action_item("Play", item_play),
    option_item(SET_DIFFICULTY, item_list),
    submenu_item("Options", &options_menu),
    action_item("Quit", item_quit),
};

MenuItem options_items[] = {
    submenu_item("game", &game_menu),
    submenu_item("joypad", &joypad_menu),
    submenu_item("video", &video_menu),
    submenu_item("volume", &volume_menu),
    action_item("back", item_back),
};

MenuItem pause_items[] = {
    action_item("continue", item_continue),
    submenu_item("game", &game_menu),
    submenu_item("joypad", &joypad_menu),
    submenu_item("video", &video_menu),
    submenu_item("volume", &volume_menu),
    action_item("abort", item_abort),
};

MenuItem game_items[] = {
    option_item(SET_RADAR, item_switch),
    option_item(SET_AUTOZOOM, item_switch),
    option_item(SET_LETTERBOX, item_list),
    action_item("back", item_back),
};

MenuItem joypad_items[] = {
    option_item(SET_JOY_ENABLED, item_switch),
    option_item(SET_JOY_BTN_LEFT, item_joy_button),
    option_item(SET_JOY_BTN_MID, item_joy_button),
    option_item(SET_JOY_BTN_RIGHT, item_joy_button),
    option_item(SET_JOY_BTN_MENU, item_joy_button),
    action_item("back", item_back),
};

MenuItem video_items[] = {
    option_item(SET_WINDOWED, item_switch),
    option_item(SET_DRAW, item_list),
    option_item(SET_SIZE, item_list),
    option_item(SET_DEPTH, item_list),
    option_item(SET_FRAMESKIP, item_list),
    action_item("Apply", item_apply),
    action_item("Back", item_back),
};

MenuItem volume_items[] = {
    option_item(SET_SOUND, item_level),
    option_item(SET_MUSIC, item_level),
    action_item("back", item_back),
};

template <unsigned N>
constexpr Menu make_menu(const char* title, MenuItem (&items)[N], MenuHandler handler)
{
    return Menu{.title = title, .count = N, .selected = 0, .items = items, .parent = nullptr,
                .handler = handler};
}

}  // namespace

Menu pause_root = {.title = nullptr, .count = 0, .selected = 0, .items = nullptr, .parent = nullptr,
                   .handler = pause_root_handler};
Menu title_root = {.title = nullptr, .count = 0, .selected = 0, .items = nullptr, .parent = nullptr,
                   .handler = title_root_handler};

Menu title_menu = make_menu("Title", title_items, title_menu_handler);
Menu options_menu = make_menu("Options", options_items, menu_default_handler);
Menu pause_menu = make_menu("Pause", pause_items, menu_default_handler);
Menu game_menu = make_menu("Game", game_items, menu_default_handler);
Menu joypad_menu = make_menu("Joypad", joypad_items, menu_default_handler);
Menu video_menu = make_menu("Video", video_items, menu_default_handler);
Menu volume_menu = make_menu("Volume", volume_items, menu_default_handler);
