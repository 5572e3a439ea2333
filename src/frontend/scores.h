// The high-score tables kept in "scores.save".
#pragma once

// Reads the tables from "scores.save"; a missing or damaged file leaves the default tables.
void scores_load();
// Writes the tables to "scores.save".
void scores_save();
// A game is over: the high-score screen takes the result (score, accuracy and the stored
// saved and lost counts of the scoring) for the table of the current difficulty.
void scores_enter_result();
