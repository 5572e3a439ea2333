// The menu chain: pushing and going back, running the head menu, the key step and the drawing
// of a menu as a centred column with its selected line pulsing.
#include "frontend/menus.h"

#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/text.h"
#include "gfx/view.h"
#include "shell/input.h"
#include "shell/shell.h"
#include "sound/sound.h"

#include <cmath>
#include <cstring>

#include <allegro.h>

// The open menu, or null when none is; menu_push links each new head to the previous one through
// parent, so going back walks this chain down to a root.
Menu* menu_head = nullptr;
// Set to 0 by every move of the selection and raised once per update, so the selected line's pulse
// restarts from its smallest size after each move.
int menu_ticks = 0;

namespace {

// Text sizes handed to text_draw_sized; the selected item is drawn larger by its pulse instead of
// kItemSize.
constexpr double kTitleSize = 7.0;
constexpr double kItemSize = 4.0;

// Rows are a tenth of the view's height apart, centred half a row down.
void move_to_row(double row) { pen_move_to(0.5 * view_w, (0.1 * row + 0.05) * view_h); }

double tick_time() { return static_cast<double>(frame_clock); }

// "{", a space for every character of the label, "}": brackets around a value line.
void draw_brackets(const char* label, double size)
{
    // Room for 69 label characters plus the two brackets and the NUL, so a longer label gets
    // brackets 69 spaces wide.
    char line[72];
    size_t n = std::strlen(label);
    if (n > sizeof line - 3)
        n = sizeof line - 3;
    line[0] = '{';
    std::memset(line + 1, ' ', n);
    line[n + 1] = '}';
    line[n + 2] = '\0';
    text_draw_sized(line, size);
}

void draw_item(int i, double row)
{
    // Only switch and value lines answer a kind other than plain; their labels live in
    // menu_label_buffer and must be rebuilt before they are read.
    const int kind = menu_item_call(i, MENU_QUERY);
    const bool value_line = kind == ITEM_SWITCH || kind == ITEM_VALUE;
    move_to_row(row);
    if (value_line)
        menu_item_call(i, MENU_LABEL);
    const MenuItem& item = menu_head->items[i];
    if (i != menu_head->selected) {
        pen_set_colour(makecol(64, 255, 255));
        text_draw_sized(menu_item_label(item), kItemSize);
        return;
    }
    const double t = tick_time();
    // Size runs from 4.5 at tick 0 to 5.0 at tick 36 and back at tick 72, as the cosine turns 5
    // degrees per tick.
    const double size = 4.75 - 0.25 * std::cos(menu_ticks * 5.0 * kDegToRad);
    // Green swings between 155 and 255 on the frame clock, so the highlight shimmers even when the
    // selection stays still.
    const int g = static_cast<int>(205.0 + 50.0 * std::sin(12.0 * kDegToRad * t));
    const int b = static_cast<int>(170.0 + 50.0 * std::sin(0.3560471675 * t));
    pen_set_colour(makecol(255, g, b));
    if (value_line) {
        menu_item_call(i, MENU_LABEL);
        // The brackets breathe slightly larger than the label, up to half a size unit, so they
        // frame it as it pulses.
        draw_brackets(menu_item_label(item), size + 0.25 * (1.0 + std::sin(15.0 * kDegToRad * t)));
    }
    text_draw_sized(menu_item_label(item), size);
}

void play_move(int delta)
{
    menu_move(delta);
    menu_ticks = 0;
    sound_play_ui(SFX_MENUBIP1);
}

}  // namespace

const char* menu_item_label(const MenuItem& item) { return item.label ? item.label : "NIL"; }

void menu_push(Menu* menu)
{
    // Pushing null empties the chain instead of linking a null menu.
    if (!menu) {
        menu_head = nullptr;
        return;
    }
    menu->parent = menu_head;
    menu_head = menu;
    menu->selected = 0;
}

int menu_back()
{
    if (!menu_head || !menu_head->parent)
        return 0;
    // The menu left behind keeps its parent link, but it is overwritten when that menu is pushed
    // again.
    menu_head = menu_head->parent;
    menu_head->selected = 0;
    return kTrue;
}

int menu_run(int action)
{
    if (!menu_head || !menu_head->handler)
        return 0;
    return menu_head->handler(menu_head, action);
}

int menu_item_call(int index, int action)
{
    if (!menu_head || menu_head->count == 0)
        return 0;
    // The index wraps on the count, so with five items an index of 7 reaches item 2; a menu of no
    // items answers 0 without calling anything.
    MenuItem& item = menu_head->items[static_cast<unsigned>(index) % menu_head->count];
    return item.handler ? item.handler(&item, action) : 0;
}

void menu_move(int delta)
{
    const int count = static_cast<int>(menu_head->count);
    int next = menu_head->selected + delta;
    // Stepping up from the first item lands on the last: with five items, 0 - 1 gives 5 - 1 = 4.
    if (next < 0)
        next = count + delta;
    menu_head->selected = next % count;
}

int menu_update() { return menu_run(MENU_UPDATE); }

int menu_draw_current() { return menu_run(MENU_DRAW); }

void menu_key_step()
{
    // Expects a head with items, as the menu handlers that call it have; the roots never reach
    // here.
    switch (key_code) {
    case 0:
        break;
    case KEY_UP:
        play_move(-1);
        break;
    case KEY_DOWN:
        play_move(+1);
        break;
    case KEY_ESC:
        // Also at the top of a chain with no parent: then only the sound.
        sound_play_ui(SFX_MENUBIP2);
        menu_back();
        break;
    case kJoySelectCode:
    case KEY_TAB:
    case KEY_ENTER:
        menu_item_call(menu_head->selected, MENU_SELECT);
        break;
    case KEY_LEFT:
        menu_item_call(menu_head->selected, MENU_LEFT);
        break;
    case KEY_RIGHT:
        menu_item_call(menu_head->selected, MENU_RIGHT);
        break;
    default:
        // Other keys still ask the item its kind, and a joystick-button line rebuilds its label on
        // any call.
        menu_item_call(menu_head->selected, MENU_QUERY);
        break;
    }
}

void menu_draw(int with_title)
{
    const int n = static_cast<int>(menu_head->count);
    double row = 3.5;
    pen_set_heading(0.0);
    if (with_title) {
        // The column is centred: the title sits above the middle by half the items.
        row = 4.5 - 0.5 * n;
        move_to_row(row);
        pen_set_colour(makecol(64, 255, 128));
        text_draw_sized(menu_head->title, kTitleSize);
    }
    for (int i = 0; i < n; ++i) {
        row += 1.0;
        draw_item(i, row);
    }
}

int menu_default_handler(Menu*, int action)
{
    if (action == MENU_UPDATE) {
        menu_ticks += 1;
        menu_key_step();
    } else if (action == MENU_DRAW) {
        menu_draw(kTrue);
    }
    return 0;
}

int title_menu_handler(Menu*, int action)
{
    if (action == MENU_UPDATE) {
        menu_ticks += 1;
        menu_key_step();
    } else if (action == MENU_DRAW) {
        menu_draw(0);
    }
    return kTrue;
}

void pause_menu_open()
{
    menu_open = kTrue;
    // The root goes in first so that going back from the Pause menu lands on it and its handler
    // ends the pause.
    menu_push(&pause_root);
    menu_push(&pause_menu);
}

void title_menu_open()
{
    menu_push(&title_root);
    menu_push(&title_menu);
}
