// The menu system: menus as static tables of items, the chain of open menus, the key step and
// the drawing of the current menu.
#pragma once

struct Menu;
struct MenuItem;
struct Option;

// The key code the input layer gives a newly pressed joystick button (the library's
// KEY_TILDE): menus and the initials entry take it as select.
constexpr int kJoySelectCode = 60;

// What a handler is asked to do.
enum MenuAction : int {
    MENU_QUERY = 0,    // items answer their kind (MenuItemKind); some rebuild their label
    MENU_DRAW = 1,     // menu handlers: draw the menu
    MENU_UPDATE = 2,   // menu handlers: one tick
    MENU_SELECT = 3,   // Enter, TAB or a joystick button on the item
    MENU_LEFT = 4,     // previous value
    MENU_RIGHT = 5,    // next value
    MENU_LABEL = 6,    // rebuild the label (items of kind switch, list or level)
};

// What an item answers to MENU_QUERY: switches and value lines get their label rebuilt and
// brackets drawn around them when selected.
enum MenuItemKind : int { ITEM_PLAIN = 0, ITEM_SWITCH = 1, ITEM_VALUE = 2 };

using MenuItemHandler = int (*)(MenuItem* item, int action);
using MenuHandler = int (*)(Menu* menu, int action);

struct MenuItem {
    const char* label;        // line shown; option lines rebuild it before every draw
    Menu* submenu;            // submenu items: the menu they open
    Option* option;           // option items: the setting they show and change
    MenuItemHandler handler;
};

struct Menu {
    const char* title;        // drawn above the items (not for the Title menu)
    unsigned count;           // number of items
    int selected;             // highlighted item, 0 .. count - 1; 0 whenever the menu is entered
    MenuItem* items;          // in display order
    Menu* parent;             // where going back leads; set when the menu is pushed
    MenuHandler handler;      // runs the menu: update or draw
};

// The chain: menu_head is the menu shown and run (none at start); menu_ticks counts the
// ticks since the selection last moved and drives the pulse of the selected line.
extern Menu* menu_head;
extern int menu_ticks;

// The two roots at the bottom of a chain: reaching pause_root resumes the game, reaching
// title_root ends the program.
extern Menu pause_root;
extern Menu title_root;

// The menus, one table each.
extern Menu title_menu;
extern Menu options_menu;
extern Menu pause_menu;
extern Menu game_menu;
extern Menu joypad_menu;
extern Menu video_menu;
extern Menu volume_menu;

void menu_push(Menu* menu);
int menu_back();                          // -1 when it went back, 0 when there was no parent
int menu_run(int action);                 // the head's handler; 0 without a head or handler
int menu_item_call(int index, int action);
void menu_move(int delta);
int menu_update();                        // menu_run(MENU_UPDATE)
int menu_draw_current();                  // menu_run(MENU_DRAW)

// One tick of the head menu on the tick's key_code: moves, back, and actions on the item.
void menu_key_step();
// The head menu as a centred column, with or without its title.
void menu_draw(int with_title);

// Handlers of the menus and the roots.
int menu_default_handler(Menu* menu, int action);
int title_menu_handler(Menu* menu, int action);

// Pause over the game: sets menu_open, pushes pause_root and the Pause menu.
void pause_menu_open();
// The title screen's chain: title_root, then the Title menu.
void title_menu_open();

// The label an item shows: its own, or "NIL" when it has none.
const char* menu_item_label(const MenuItem& item);
