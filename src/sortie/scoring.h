// Score, shot statistics, the end bonus, the result tally and the results table.
// Every value here is cleared by scoring_reset at each game set-up.
#pragma once

extern int score;
extern int shots_fired;
extern int hits;
extern int accuracy;        // whole percent, computed by tally_advance
extern int end_bonus;       // computed by tally_advance
extern int tally_step;      // 0 while playing; 1 to 6 during the tally
extern int stored_saved;    // people_saved and people_lost as they stood at game over,
extern int stored_lost;     // for the high-score entry

void scoring_reset();         // all of the above 0
void score_set(int n);
int score_add(int points);    // returns points
void score_hit(int points);   // counts a hit (and the hits-until-alert counter), adds the points
void shot_fired_count();      // counts a shot for the accuracy
void tally_advance();         // computes accuracy and bonus, moves the tally one step
void results_draw();          // the results table; drawn instead of the message while tallying

// The lines of the results table: "accuracy  :  4500" (label left in ten places, value right
// in five) and "BONUS:  14500" (value right in six). out_size of kTallyTextSize always fits.
constexpr int kTallyTextSize = 32;
void tally_line_format(char* out, int out_size, const char* label, int value);
void tally_bonus_format(char* out, int out_size, int bonus);
