// The people: counters of the 64 prisoners, and blasts that kill them.
#pragma once

constexpr int kPeopleTotal = 64;

// The counters of this game; people_reset clears them at every game set-up.
extern int people_alive;
extern int people_lost;
extern int people_saved;
extern int people_lifting;
extern int person_called;

void people_reset();
int people_remaining();                    // 64 - lost - saved
void people_kill_near(double x, double r); // people within r (plus their own size) of x die
