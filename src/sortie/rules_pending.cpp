// Stand-ins for the sorties until they arrive: a lost saucer is simply replaced.
#include "saucer/saucer.h"
#include "sortie/rules.h"

const char* sortie_name() { return "first sortie"; }
void saucer_lost() { saucer_reset(); }
