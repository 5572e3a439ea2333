// Stand-ins for the people and the prisons until they walk the ground:
// the counters are real, nobody is there to be killed and no door opens.
#include "people/people.h"
#include "people/prisons.h"

int people_alive = 0;
int people_lost = 0;
int people_saved = 0;
int people_lifting = 0;
int person_called = 0;

void people_reset()
{
    people_alive = 0;
    people_lost = 0;
    people_saved = 0;
    people_lifting = 0;
    person_called = 0;
}

int people_remaining() { return kPeopleTotal - people_lost - people_saved; }

void people_kill_near(double, double) {}

int prison_door_hit(double, double) { return 0; }
void prisons_reset() {}
void prisons_release() {}
void prisons_draw() {}
