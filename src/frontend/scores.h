// The high-score tables kept in "scores.save".
#pragma once

// Reads the tables from "scores.save"; a missing or damaged file leaves the default tables.
void scores_load();
// Writes the tables to "scores.save".
void scores_save();
