// Game set-up, the sorties and the alert level.
#pragma once

void game_reset();           // sets up a whole new game
extern int game_initialised; // set at the end of game_reset
void alert_raise();
const char* sortie_name();
void saucer_lost();          // the next-saucer step after a wreck has finished
