// Stand-ins for scoring, messages and the HUD until they arrive: nothing is scored or shown.
#include "sortie/messages.h"
#include "sortie/scoring.h"

int score = 0;
int shots_fired = 0;
int hits = 0;
int accuracy = 0;
int end_bonus = 0;
int tally_step = 0;
int stored_saved = 0;
int stored_lost = 0;

void scoring_reset() {}
void score_set(int n) { score = n; }
int score_add(int points) { return points; }
void score_hit(int) {}
void shot_fired_count() {}
void tally_advance() {}
void results_draw() {}

void message_show(const char*, double, double, int, int) {}
void message_step() {}
void message_draw() {}
void hud_draw() {}
void hud_reset() {}
