// Stand-ins for scoring, messages, the HUD and the sortie rules until they arrive:
// nothing is scored or shown, and a lost saucer is simply replaced.
#include "saucer/saucer.h"
#include "sortie/messages.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"

int score = 0;
int shots_fired = 0;
int hits = 0;
int accuracy = 0;
int end_bonus = 0;
int tally_step = 0;
int stored_saved = 0;
int stored_lost = 0;
int alert_level = 0;
int alert_cooldown = 0;
int hits_until_alert = kHitsPerAlert;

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

void alert_raise() {}
void alert_set(int) {}
void alert_dispatch(int) {}
void alert_cooldown_step() {}
const char* sortie_name() { return "first sortie"; }
void saucer_lost() { saucer_reset(); }
