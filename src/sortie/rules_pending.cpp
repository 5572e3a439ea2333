// Stand-ins for the sortie rules until they arrive: the alert never rises, and a lost
// saucer is simply replaced.
#include "saucer/saucer.h"
#include "sortie/rules.h"

int alert_level = 0;
int alert_cooldown = 0;
int hits_until_alert = kHitsPerAlert;

void alert_raise() {}
void alert_set(int) {}
void alert_dispatch(int) {}
void alert_cooldown_step() {}
const char* sortie_name() { return "first sortie"; }
void saucer_lost() { saucer_reset(); }
