// Stand-ins for the ground sites and the prisons until they stand on the landscape:
// no site is handed out and no door opens; placing a prison only counts its people.
#include "landscape/sites.h"
#include "people/people.h"
#include "people/prisons.h"

int sites[kSiteCount] = {};
Prison prisons[kPrisonMax] = {};
int prison_count = 0;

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
