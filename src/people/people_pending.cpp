// Stand-ins for the people and the prisons until they walk the ground:
// the counters are real, nobody is there to be killed and no door opens.
#include "landscape/sites.h"
#include "people/people.h"
#include "people/prisons.h"

int people_alive = 0;
int people_lost = 0;
int people_saved = 0;
int people_lifting = 0;
int person_called = 0;
int people_placed = kPeopleTotal;

int sites[kSiteCount] = {};
Prison prisons[kPrisonMax] = {};
int prison_count = 0;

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

void sites_reset()
{
    for (int& s : sites)
        s = SITE_FREE;
}
int site_probe(int) { return -1; }
double site_take_gun() { return -1.0; }
double site_take_building() { return -1.0; }

int prison_door_hit(double, double) { return 0; }
void prisons_reset() { prison_count = 0; }
void prisons_add(int n, int people)
{
    for (int i = 0; i < n; ++i)
        people_placed += people;
}
void prisons_release() {}
void prisons_refill() {}
void prisons_draw() {}
void fx_rubble(double) {}
