// The score and the shot statistics of a game, and counting hits towards the next alert.
#include "sortie/scoring.h"

#include "sortie/rules.h"

int score = 0;
int shots_fired = 0;
int hits = 0;
int accuracy = 0;
int end_bonus = 0;
int tally_step = 0;
int stored_saved = 0;
int stored_lost = 0;

void scoring_reset()
{
    tally_step = 0;
    score_set(0);
    end_bonus = 0;
    shots_fired = 0;
    hits = 0;
    accuracy = 0;
    stored_saved = 0;
    stored_lost = 0;
}

void score_set(int n) { score = n; }

int score_add(int points)
{
    score += points;
    return points;
}

// Every twentieth counted hit tries to raise the alert; the count starts again either way.
void score_hit(int points)
{
    hits += 1;
    hits_until_alert -= 1;
    if (hits_until_alert <= 0) {
        hits_until_alert = kHitsPerAlert;
        alert_raise();
    }
    score_add(points);
}

void shot_fired_count() { shots_fired += 1; }
