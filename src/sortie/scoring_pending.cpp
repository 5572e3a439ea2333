// Stand-ins for the result tally, messages and the HUD until they arrive: nothing is shown.
#include "sortie/messages.h"
#include "sortie/scoring.h"

void tally_advance() {}
void results_draw() {}

void message_show(const char*, double, double, int, int) {}
void message_step() {}
void message_draw() {}
void hud_draw() {}
void hud_reset() {}
