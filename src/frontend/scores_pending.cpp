// Stand-in for the high-score file until the high-score tables exist: reads and writes nothing.
#include "frontend/scores.h"

void scores_load() {}

void scores_save() {}
