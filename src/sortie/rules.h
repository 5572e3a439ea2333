// Game set-up, the sorties and the alert level.
#pragma once

void game_reset();           // sets up a whole new game
extern int game_initialised; // set at the end of game_reset

// The alert level of this game (0 after game_reset) and its escalation.
extern int alert_level;
extern int alert_cooldown;     // ticks during which further raises are ignored
extern int hits_until_alert;   // counted hits left before the next raise attempt
constexpr int kHitsPerAlert = 20;
constexpr int kAlertCooldownTicks = 1000;

void alert_raise();            // ignored while the cooldown runs
void alert_set(int level);     // the cooldown is not touched
void alert_dispatch(int level);
void alert_cooldown_step();    // one tick of the cooldown

const char* sortie_name();
void saucer_lost();          // the next-saucer step after a wreck has finished
