// The kinds of menu item: what each does on select, left and right, and how option lines
// build their labels.
#include "frontend/menu_items.h"

#include "frontend/menus.h"
#include "frontend/title.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/video.h"
#include "sortie/game_screen.h"
#include "sound/sound.h"

#include <cstdio>

#include <allegro.h>

char menu_label_buffer[64];

namespace {

const char* first_name(const Option& option) { return option.names[0]; }

void label_switch(MenuItem* item)
{
    const Option& o = *item->option;
    std::snprintf(menu_label_buffer, sizeof menu_label_buffer, "%s: %s", first_name(o),
                  o.value != 0 ? "ON" : "OFF");
    item->label = menu_label_buffer;
}

void label_list(MenuItem* item)
{
    const Option& o = *item->option;
    // A value outside the names (never loaded so, but the table is the guard) shows the first.
    int v = (o.value >= 0 && o.value < o.count) ? o.value : 0;
    item->label = o.names[v];
}

void label_level(MenuItem* item)
{
    const Option& o = *item->option;
    std::snprintf(menu_label_buffer, sizeof menu_label_buffer, "%s: %03d", first_name(o), o.value);
    item->label = menu_label_buffer;
}

void label_button(MenuItem* item)
{
    const Option& o = *item->option;
    std::snprintf(menu_label_buffer, sizeof menu_label_buffer, "%s: %d", first_name(o), o.value);
    item->label = menu_label_buffer;
}

// One step through 0 .. count - 1, wrapping at both ends; plays the select sound.
void step_value(Option& o, int delta)
{
    sound_play_ui(SFX_MENUBIP6);
    int v = o.value + delta;
    if (v < 0)
        v = o.count - 1;
    else if (v > o.count - 1)
        v = 0;
    o.value = v;
}

// Lists and levels work alike; only the label differs.
int value_item(MenuItem* item, int action, void (*label)(MenuItem*))
{
    if (action == MENU_SELECT || action == MENU_RIGHT)
        step_value(*item->option, +1);
    else if (action == MENU_LEFT)
        step_value(*item->option, -1);
    label(item);
    return ITEM_VALUE;
}

}  // namespace

int item_submenu(MenuItem* item, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP6);
        menu_push(item->submenu);
    }
    return ITEM_PLAIN;
}

int item_back(MenuItem*, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP2);
        menu_back();
    }
    return ITEM_PLAIN;
}

int item_switch(MenuItem* item, int action)
{
    if (action == MENU_SELECT || action == MENU_LEFT || action == MENU_RIGHT) {
        sound_play_ui(SFX_MENUBIP6);
        // The menu stores 1 for on, whatever "on" the setting held before.
        item->option->value = item->option->value == 0 ? 1 : 0;
    } else if (action == MENU_LABEL) {
        label_switch(item);
    }
    return ITEM_SWITCH;
}

int item_list(MenuItem* item, int action) { return value_item(item, action, label_list); }

int item_level(MenuItem* item, int action) { return value_item(item, action, label_level); }

int item_joy_button(MenuItem* item, int action)
{
    // Any newly pressed joystick button selects (code 60) and is then the lowest one held, so
    // the line can be set with the joystick alone; with no button held, select does nothing.
    if (action == MENU_SELECT && joy_first_button >= 0) {
        sound_play_ui(SFX_MENUBIP6);
        item->option->value = joy_first_button;
    }
    label_button(item);
    return ITEM_PLAIN;
}

int item_continue(MenuItem*, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP2);
        menu_open = 0;
    }
    return ITEM_PLAIN;
}

int item_quit(MenuItem*, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP2);
        quit_requested = kTrue;
    }
    return ITEM_PLAIN;
}

int item_apply(MenuItem*, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP6);
        // video_set_mode has already fallen back to the last good mode; failing that too,
        // nothing can be shown any more.
        if (!video_set_mode()) {
            allegro_message("Unable to set a video mode");
            quit_requested = kTrue;
        }
    }
    return ITEM_PLAIN;
}

int item_abort(MenuItem*, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP2);
        state_switch(&title_screen);
    }
    return ITEM_PLAIN;
}

int item_play(MenuItem*, int action)
{
    if (action == MENU_SELECT) {
        sound_play_ui(SFX_MENUBIP6);
        state_switch(&game_screen);
    }
    return ITEM_PLAIN;
}
