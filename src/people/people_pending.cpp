// Stand-ins for the people until they walk the ground: the counters are real, nobody is
// there to be killed.
#include "people/people.h"

int people_alive = 0;
int people_lost = 0;
int people_saved = 0;
int people_lifting = 0;
int person_called = 0;
int people_placed = kPeopleTotal;

void people_reset()
{
    people_alive = 0;
    people_lost = 0;
    people_saved = 0;
    people_lifting = 0;
    person_called = 0;
    people_placed = 0;
}

int people_remaining() { return people_placed - people_lost - people_saved; }
int person_spawn(double, int) { return 0; }
void people_kill_near(double, double) {}
void person_kill(Entity*) {}
