// The random player's choices on each screen, made through held and typed keys.
#include "play/player.h"

#include "frontend/menus.h"
#include "frontend/scores.h"
#include "frontend/title.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/game_screen.h"
#include "sortie/scoring.h"
#include "support/scenario.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

constexpr int kDifficultyItem = 1;   // the Title menu's second line
constexpr int kAbortItem = 5;        // the pause menu's last line
constexpr int kZoomKeys[] = {KEY_PGUP, KEY_PGDN, KEY_INSERT, KEY_DEL, KEY_HOME, KEY_END, KEY_BACKSPACE};

bool chance(Player* p, int one_in) { return rng_int(&p->seed, 0, one_in - 1) == 0; }

// A person's pause between two keys in a menu.
void think(Player* p) { p->wait = rng_int(&p->seed, 4, 40); }

void press(Player* p, int scancode, int character)
{
    scenario_type(scancode, character);
    think(p);
}

// Moves the menu's selection to item, or selects it once there.
void go_to_item(Player* p, int item)
{
    if (!menu_head)
        return;
    if (menu_head->selected < item)
        press(p, KEY_DOWN, 0);
    else if (menu_head->selected > item)
        press(p, KEY_UP, 0);
    else
        press(p, KEY_ENTER, 13);
}

void at_title(Player* p)
{
    if (title.phase == 0) {
        if (chance(p, 60))
            press(p, KEY_SPACE, ' ');   // any key ends the intro
        return;
    }
    if (menu_head != &title_menu) {
        press(p, KEY_ESC, 27);   // a table or another menu: back to the Title menu
        return;
    }
    if (setting(SET_DIFFICULTY) != p->difficulty) {
        if (menu_head->selected == kDifficultyItem)
            press(p, KEY_RIGHT, 0);
        else
            go_to_item(p, kDifficultyItem);
        return;
    }
    go_to_item(p, 0);   // "Play"
}

void in_pause_menu(Player* p)
{
    if (menu_head != &pause_menu) {
        press(p, KEY_ESC, 27);   // a submenu: back up
        return;
    }
    if (p->aborting) {
        go_to_item(p, kAbortItem);
        return;
    }
    if (p->paused_for > 0) {
        if (chance(p, 3))
            press(p, chance(p, 2) ? KEY_DOWN : KEY_UP, 0);   // looking round
        return;
    }
    go_to_item(p, 0);   // "continue"
}

void hold_extras(Player* p)
{
    if (p->zoom_ticks > 0) {
        --p->zoom_ticks;
        scenario_hold_keys({p->zoom_key});
    } else if (chance(p, 2500)) {
        p->zoom_key = kZoomKeys[rng_int(&p->seed, 0, 6)];
        p->zoom_ticks = rng_int(&p->seed, 1, 120);
    }
    if (p->debug_ticks > 0) {
        --p->debug_ticks;
        scenario_hold_keys({KEY_D});
    } else if (chance(p, 1500)) {
        // D held, and Shift+A typed while it is: the alert rises. Now and then R instead:
        // everybody not lost counts as saved and the saucer departs.
        p->debug_ticks = 2;
        scenario_hold_keys({KEY_D});
        if (chance(p, 12)) {
            scenario_type(KEY_R, 'R');
            p->rescued = true;
        } else {
            scenario_type(KEY_A, 'A');
        }
    }
}

void in_game(Player* p)
{
    p->game_seen = true;
    if (++p->game_ticks > kPlayerLongestGame && !p->aborting) {
        p->aborting = true;
        press(p, KEY_ESC, 27);
        return;
    }
    if (menu_open) {
        --p->paused_for;
        if (p->wait <= 0)
            in_pause_menu(p);
        return;
    }
    scenario_hold_buttons(bot_buttons(&p->bot));
    hold_extras(p);
    if (tally_step > 0 && chance(p, 80)) {
        press(p, KEY_ENTER, 13);
    } else if (saucer.damage == kSaucerDestroyed && saucer.wreck_timer > 0 && chance(p, 150)) {
        press(p, KEY_ENTER, 13);   // the next saucer, now
    } else if (chance(p, 3000)) {
        p->paused_for = rng_int(&p->seed, 10, 300);
        press(p, chance(p, 2) ? KEY_ESC : KEY_TAB, chance(p, 2) ? 27 : 9);
    }
}

void at_high_scores(Player* p)
{
    if (p->wait > 0)
        return;
    if (!entry_active) {
        if (chance(p, 3))
            press(p, KEY_ENTER, 13);   // else the view runs out by itself
        return;
    }
    if (p->initials > 0) {
        --p->initials;
        const int letter = rng_int(&p->seed, 0, 25);
        press(p, KEY_A + letter, 'A' + letter);
        return;
    }
    press(p, chance(p, 8) ? KEY_ESC : KEY_ENTER, chance(p, 8) ? 27 : 13);
}

}  // namespace

void player_start(Player* p, uint32_t seed, int difficulty)
{
    *p = Player{};
    p->seed = seed;
    p->difficulty = difficulty;
    bot_start(&p->bot, seed ^ 0x9e3779b9u);
    p->initials = rng_int(&p->seed, 1, 3);
    think(p);
}

void player_act(Player* p)
{
    scenario_release_all();
    --p->wait;
    const ScreenState* screen = state_current();
    if (screen == &game_screen) {
        in_game(p);
    } else if (p->wait > 0) {
        return;
    } else if (screen == &title_screen) {
        at_title(p);
    } else if (screen == &scores_screen) {
        at_high_scores(p);
    }
}

bool player_done(const Player& p) { return p.game_seen && state_current() == &title_screen; }
