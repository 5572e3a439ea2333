// Score and accuracy.
#pragma once

void score_add(int points);
void score_hit(int points);   // counts a hit for the accuracy and adds the points
void shot_fired_count();      // counts a shot for the accuracy
