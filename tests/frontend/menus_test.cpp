// The menu system: the chain, the key step, every item kind with its sounds and labels, and
// where the lines are drawn.
#include "frontend_fixture.h"

#include <string>
#include <vector>

#include "frontend/menu_items.h"
#include "frontend/title.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "sortie/game_screen.h"

#include <allegro.h>

namespace {

// Runs the head menu for one tick on a key, as a screen's update does.
void menu_key(int scancode)
{
    key_code = scancode;
    menu_update();
    key_code = 0;
}

// The labels of a menu's items as drawn: option lines rebuilt first, as the drawing does.
std::vector<std::string> labels_of(Menu* menu)
{
    menu_push(menu);
    std::vector<std::string> out;
    for (unsigned i = 0; i < menu->count; ++i) {
        const int kind = menu_item_call(static_cast<int>(i), MENU_QUERY);
        if (kind == ITEM_SWITCH || kind == ITEM_VALUE)
            menu_item_call(static_cast<int>(i), MENU_LABEL);
        out.push_back(menu_item_label(menu->items[i]));
    }
    return out;
}

int item_index(Menu* menu, SettingId id)
{
    for (unsigned i = 0; i < menu->count; ++i)
        if (menu->items[i].option == &settings[id])
            return static_cast<int>(i);
    ADD_FAILURE() << "no line for setting " << id;
    return 0;
}

}  // namespace

using Menus = FrontEnd;

TEST_F(Menus, EveryMenuItsTitleAndItsLabelsAtTheDefaults)
{
    struct Case {
        Menu* menu;
        const char* title;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {&title_menu, "Title", {"Play", "Mode: Normal", "Options", "Quit"}},
        {&options_menu, "Options", {"game", "joypad", "video", "volume", "back"}},
        {&pause_menu, "Pause", {"continue", "game", "joypad", "video", "volume", "abort"}},
        {&game_menu, "Game", {"Radar: ON", "Auto-zoom: ON", "Letterbox: on", "back"}},
        {&joypad_menu,
         "Joypad",
         {"Enabled: OFF", "left button: 3", "mid button: 2", "right button: 1", "pause button: 0", "back"}},
        {&video_menu,
         "Video",
         {"Windowed: ON", "Draw: Double buff", "Size: 640*480", "Depth: desktop", "Frame skip: 0", "Apply",
          "Back"}},
        {&volume_menu, "Volume", {"sound: 100", "music: 100", "back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_STREQ(c.menu->title, c.title);
        EXPECT_EQ(labels_of(c.menu), c.labels);
    }
}

TEST_F(Menus, SubmenusOfOptionsAndPauseAreTheSameMenus)
{
    const Menu* expected[] = {&game_menu, &joypad_menu, &video_menu, &volume_menu};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(options_menu.items[i].submenu, expected[i]);
        EXPECT_EQ(pause_menu.items[i + 1].submenu, expected[i]);
    }
    EXPECT_EQ(title_menu.items[2].submenu, &options_menu);
}

TEST_F(Menus, OptionLabelsFollowTheirValues)
{
    struct Case {
        SettingId id;
        int value;
        const char* label;
    };
    const Case cases[] = {
        {SET_RADAR, 0, "Radar: OFF"},          {SET_RADAR, 1, "Radar: ON"},
        {SET_LETTERBOX, 1, "Letterbox: tinted"}, {SET_DRAW, 1, "Draw: Flip"},
        {SET_SIZE, 3, "Size: 800*600"},        {SET_SIZE, 7, "Size: Banner"},
        {SET_DEPTH, 0, "Depth: 8-bit"},         {SET_FRAMESKIP, 1, "Frame skip: 1"},
        {SET_DIFFICULTY, 2, "Mode: Hard"},      {SET_DIFFICULTY, 3, "Mode: Impossible"},
        {SET_SOUND, 0, "sound: 000"},           {SET_MUSIC, 50, "music: 050"},
        {SET_SOUND, 7, "sound: 007"},           {SET_JOY_BTN_MENU, 31, "pause button: 31"},
        {SET_JOY_ENABLED, 1, "Enabled: ON"},
    };
    Menu* menus[] = {&title_menu, &game_menu, &joypad_menu, &video_menu, &volume_menu};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings_defaults();
        settings[c.id].value = c.value;
        bool found = false;
        for (Menu* m : menus) {
            for (unsigned i = 0; i < m->count; ++i) {
                if (m->items[i].option != &settings[c.id])
                    continue;
                EXPECT_EQ(labels_of(m)[i], c.label);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(Menus, AnItemWithoutALabelShowsNil)
{
    MenuItem item = {.label = nullptr, .submenu = nullptr, .option = nullptr, .handler = nullptr};
    EXPECT_STREQ(menu_item_label(item), "NIL");
}

TEST_F(Menus, UpAndDownWrapAndRestartThePulse)
{
    struct Case {
        Menu* menu;
        int from;
        int key;
        int to;
    };
    const Case cases[] = {
        {&title_menu, 0, KEY_UP, 3},   {&title_menu, 3, KEY_DOWN, 0}, {&title_menu, 1, KEY_DOWN, 2},
        {&pause_menu, 0, KEY_UP, 5},   {&pause_menu, 5, KEY_DOWN, 0}, {&video_menu, 6, KEY_DOWN, 0},
        {&volume_menu, 0, KEY_UP, 2},  {&volume_menu, 2, KEY_UP, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.menu->title) + " from " + std::to_string(c.from));
        menu_push(c.menu);
        c.menu->selected = c.from;
        menu_ticks = 40;
        fake_voices_clear();
        menu_key(c.key);
        EXPECT_EQ(c.menu->selected, c.to);
        EXPECT_EQ(menu_ticks, 0);
        EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP1), 1);
    }
}

TEST_F(Menus, ValueLinesStepAndWrapWithTheirSounds)
{
    struct Case {
        const char* what;
        Menu* menu;
        SettingId id;
        int before;
        int key;
        int after;
        int bip6;   // select sounds played
    };
    const Case cases[] = {
        {"frame skip right from 2 wraps", &video_menu, SET_FRAMESKIP, 2, KEY_RIGHT, 0, 1},
        {"frame skip left from 0 wraps", &video_menu, SET_FRAMESKIP, 0, KEY_LEFT, 2, 1},
        {"frame skip enter steps as right", &video_menu, SET_FRAMESKIP, 0, KEY_ENTER, 1, 1},
        {"size right", &video_menu, SET_SIZE, 6, KEY_RIGHT, 7, 1},
        {"size right from banner wraps", &video_menu, SET_SIZE, 7, KEY_RIGHT, 0, 1},
        {"sound left from 0 wraps", &volume_menu, SET_SOUND, 0, KEY_LEFT, 100, 1},
        {"sound right from 100 wraps", &volume_menu, SET_SOUND, 100, KEY_RIGHT, 0, 1},
        {"music enter steps by one", &volume_menu, SET_MUSIC, 37, KEY_ENTER, 38, 1},
        {"difficulty tab steps", &title_menu, SET_DIFFICULTY, 3, KEY_TAB, 0, 1},
        {"difficulty joystick select steps", &title_menu, SET_DIFFICULTY, 1, kJoySelectCode, 2, 1},
        {"switch enter on", &game_menu, SET_RADAR, -1, KEY_ENTER, 0, 1},
        {"switch enter off", &game_menu, SET_RADAR, 0, KEY_ENTER, 1, 1},
        {"switch left", &game_menu, SET_AUTOZOOM, 1, KEY_LEFT, 0, 1},
        {"switch right", &video_menu, SET_WINDOWED, 0, KEY_RIGHT, 1, 1},
        {"a letter does nothing", &video_menu, SET_SIZE, 2, KEY_A, 2, 0},
        {"a letter on a switch does nothing", &game_menu, SET_RADAR, 1, KEY_A, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings_defaults();
        menu_head = nullptr;
        menu_push(c.menu);
        c.menu->selected = item_index(c.menu, c.id);
        settings[c.id].value = c.before;
        fake_voices_clear();
        menu_key(c.key);
        EXPECT_EQ(settings[c.id].value, c.after);
        EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), c.bip6);
        EXPECT_EQ(fake_voices_plays().size(), static_cast<size_t>(c.bip6));
        EXPECT_EQ(menu_head, c.menu);
    }
}

TEST_F(Menus, SubmenusPushAndBackReturnsToTheFirstItemOfTheParent)
{
    title_menu_open();
    menu_key(KEY_DOWN);
    menu_key(KEY_DOWN);   // "Options"
    fake_voices_clear();
    menu_key(KEY_ENTER);
    EXPECT_EQ(menu_head, &options_menu);
    EXPECT_EQ(options_menu.selected, 0);
    EXPECT_EQ(options_menu.parent, &title_menu);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), 1);

    menu_key(KEY_DOWN);
    menu_key(KEY_DOWN);
    menu_key(KEY_ENTER);   // "video"
    EXPECT_EQ(menu_head, &video_menu);
    video_menu.selected = 6;   // "Back"
    fake_voices_clear();
    menu_key(KEY_ENTER);
    EXPECT_EQ(menu_head, &options_menu);
    EXPECT_EQ(options_menu.selected, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);

    fake_voices_clear();
    menu_key(KEY_ESC);
    EXPECT_EQ(menu_head, &title_menu);
    EXPECT_EQ(title_menu.selected, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);
}

TEST_F(Menus, BackWithoutAParentOnlyPlaysTheSound)
{
    menu_push(&volume_menu);
    volume_menu.parent = nullptr;
    EXPECT_EQ(menu_back(), 0);
    menu_key(KEY_ESC);
    EXPECT_EQ(menu_head, &volume_menu);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);
    menu_push(nullptr);
    EXPECT_EQ(menu_head, nullptr);
    EXPECT_EQ(menu_run(MENU_UPDATE), 0);
    EXPECT_EQ(menu_item_call(0, MENU_QUERY), 0);
}

TEST_F(Menus, JoystickButtonLineTakesTheButtonHeldAndNothingWithoutOne)
{
    settings[SET_JOY_ENABLED].value = 1;
    scenario_switch(&title_screen);
    press(KEY_A, 'a');   // ends the intro; the title screen runs its menu from now on
    menu_push(&joypad_menu);
    joypad_menu.selected = item_index(&joypad_menu, SET_JOY_BTN_RIGHT);
    fake_voices_clear();

    // Enter with no joystick button held: nothing, not even a sound.
    press(KEY_ENTER, 13);
    EXPECT_EQ(joy_first_button, -1);
    EXPECT_EQ(setting(SET_JOY_BTN_RIGHT), 1);
    EXPECT_TRUE(fake_voices_plays().empty());
    // Typed keys do reach this menu: the next one moves the selection.
    ASSERT_EQ(menu_head, &joypad_menu);
    press(KEY_DOWN, 0);
    EXPECT_EQ(joypad_menu.selected, item_index(&joypad_menu, SET_JOY_BTN_MENU));
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP1), 1);
    press(KEY_UP, 0);
    fake_voices_clear();

    // Pressing button 5 on the joystick is itself the select key, and names the button.
    scenario_input().joy_buttons = 1u << 5;
    scenario_tick();
    EXPECT_EQ(setting(SET_JOY_BTN_RIGHT), 5);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), 1);
    EXPECT_EQ(labels_of(&joypad_menu)[3], "right button: 5");
}

TEST_F(Menus, JoystickButtonPressedOnTheTitleScreenAssignsThroughTheInputLayer)
{
    settings[SET_JOY_ENABLED].value = 1;
    scenario_switch(&title_screen);
    scenario_tick();        // the pad at rest, whatever an earlier test left held
    press(KEY_ENTER, 13);   // ends the intro
    menu_push(&joypad_menu);
    joypad_menu.selected = item_index(&joypad_menu, SET_JOY_BTN_LEFT);
    fake_voices_clear();
    scenario_input().joy_buttons = 1u << 7;   // a new button: key code 60 this tick
    scenario_tick();
    EXPECT_EQ(setting(SET_JOY_BTN_LEFT), 7);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), 1);
}

TEST_F(Menus, QuitAndEscOnTheTitleMenuEndTheProgram)
{
    // "Quit" at once.
    title_menu_open();
    title_menu.selected = 3;
    menu_key(KEY_ENTER);
    EXPECT_NE(quit_requested, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);

    // ESC: the sound now, the end at the next run of the chain, which has reached its root.
    quit_requested = 0;
    fake_voices_clear();
    title_menu_open();
    menu_key(KEY_ESC);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);
    EXPECT_EQ(menu_head, &title_root);
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(menu_draw_current(), 0);
    EXPECT_NE(quit_requested, 0);
}

TEST_F(Menus, PauseChainContinueAndReopen)
{
    scenario_switch(&game_screen);
    scenario_tick(3);
    press(KEY_ESC, 27);
    EXPECT_NE(menu_open, 0);
    EXPECT_EQ(menu_head, &pause_menu);
    EXPECT_EQ(pause_menu.parent, &pause_root);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), 1);

    // The world and its clock stand still under the menu.
    const int clock = game_clock;
    scenario_tick(20);
    EXPECT_EQ(game_clock, clock);

    // "continue": the game runs again, the chain is left as it was.
    press(KEY_ENTER, 13);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(menu_head, &pause_menu);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);
    EXPECT_EQ(game_clock, clock + 1);   // the loop counts the tick that closed the menu
    scenario_tick(5);
    EXPECT_EQ(game_clock, clock + 6);

    // TAB reopens it, at its first item.
    press(KEY_DOWN);
    press(KEY_TAB, 9);
    EXPECT_NE(menu_open, 0);
    EXPECT_EQ(pause_menu.selected, 0);
    press(KEY_DOWN);
    EXPECT_EQ(pause_menu.selected, 1);

    // ESC on Pause goes back to the root; the next run of the chain resumes the game.
    press(KEY_ESC, 27);
    EXPECT_EQ(menu_head, &pause_root);
    EXPECT_NE(menu_open, 0);
    scenario_tick();
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(state_current(), &game_screen);
}

TEST_F(Menus, AbortReturnsToTheTitleAndPlayStartsAGame)
{
    scenario_switch(&game_screen);
    press(KEY_ESC, 27);
    press(KEY_UP);   // wraps to "abort"
    fake_voices_clear();
    press(KEY_ENTER, 13);
    EXPECT_EQ(state_current(), &title_screen);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(menu_head, &title_menu);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);

    press(KEY_ENTER, 13);   // ends the intro
    fake_voices_clear();
    press(KEY_ENTER, 13);   // "Play"
    EXPECT_EQ(state_current(), &game_screen);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), 1);
}

TEST_F(Menus, TitleMenuRowsAndTheSelectedLineBrackets)
{
    // Drawn without its title, the Title menu's rows are centred at y 240, 288, 336 and 384.
    // Unselected lines are (64, 255, 255); the selected one is red-based and pulses.
    title_menu_open();
    title_menu.selected = 1;   // the difficulty line: a value line, with brackets
    clear_to_color(scenario_bitmap(), makecol(0, 0, 0));
    menu_draw_current();
    const Rgb cyan = {64, 255, 255};
    auto row_has = [](int y, auto wanted) {
        for (int x = 0; x < kScenarioWidth; ++x)
            if (wanted(scenario_pixel(x, y)))
                return true;
        return false;
    };
    auto is_cyan = [&](Rgb p) { return p == cyan; };
    auto is_selected = [](Rgb p) { return p.r == 255 && p.g >= 155; };
    EXPECT_TRUE(row_has(240, is_cyan));
    EXPECT_TRUE(row_has(336, is_cyan));
    EXPECT_TRUE(row_has(384, is_cyan));
    EXPECT_FALSE(row_has(288, is_cyan));
    EXPECT_TRUE(row_has(288, is_selected));
    for (int gap : {212, 264, 312, 360, 408})
        EXPECT_FALSE(row_has(gap, [](Rgb p) { return p != Rgb{0, 0, 0}; })) << "row " << gap;

    // The brackets reach further out than the label they frame.
    auto extent = [](int y) {
        int left = kScenarioWidth, right = -1;
        for (int x = 0; x < kScenarioWidth; ++x) {
            if (scenario_pixel(x, y) != Rgb{0, 0, 0}) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        return std::pair{left, right};
    };
    const auto with_brackets = extent(288);
    title_menu.selected = 0;
    clear_to_color(scenario_bitmap(), makecol(0, 0, 0));
    menu_draw_current();
    const auto plain = extent(288);
    EXPECT_LT(with_brackets.first, plain.first - 10);
    EXPECT_GT(with_brackets.second, plain.second + 10);
}

TEST_F(Menus, MenusWithATitleCentreTheColumn)
{
    // Pause: six items, so the title sits at row 1.5 (y 96) and the items at rows 2.5 to 7.5.
    menu_push(&pause_menu);
    pause_menu.selected = 5;
    clear_to_color(scenario_bitmap(), makecol(0, 0, 0));
    menu_draw_current();
    auto row_has = [](int y, Rgb colour) {
        for (int x = 0; x < kScenarioWidth; ++x)
            if (scenario_pixel(x, y) == colour)
                return true;
        return false;
    };
    EXPECT_TRUE(row_has(96, Rgb{64, 255, 128}));
    for (int y : {144, 192, 240, 288, 336})
        EXPECT_TRUE(row_has(y, Rgb{64, 255, 255})) << "row " << y;
    EXPECT_FALSE(row_has(384, Rgb{64, 255, 255}));   // the selected "abort"
}

TEST_F(Menus, ApplyThatCannotSetAnyModeReportsAndQuits)
{
    // Without a display no mode can be set: the fall-back fails too, the message is shown
    // and the program ends through the normal shutdown.
    menu_push(&video_menu);
    video_menu.selected = item_index(&video_menu, SET_SIZE);
    menu_key(KEY_RIGHT);   // 800*600, not applied yet
    EXPECT_EQ(quit_requested, 0);
    EXPECT_EQ(setting(SET_SIZE), 3);
    video_menu.selected = 5;   // "Apply"
    fake_voices_clear();
    menu_key(KEY_ENTER);
    EXPECT_NE(quit_requested, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), 1);
    EXPECT_EQ(setting(SET_SIZE), 2);   // the last good size came back
    EXPECT_EQ(draw_buffer, nullptr);
}
