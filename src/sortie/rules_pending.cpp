// Stand-ins for scoring, messages, the HUD and the sortie rules until they arrive:
// nothing is scored or shown, and a lost saucer is simply replaced.
#include "saucer/saucer.h"
#include "sortie/messages.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"

void score_add(int) {}
void score_hit(int) {}
void shot_fired_count() {}

void message_show(const char*, double, double, int, int) {}
void message_step() {}
void message_draw() {}
void hud_draw() {}

void alert_raise() {}
const char* sortie_name() { return "first sortie"; }
void saucer_lost() { saucer_reset(); }
