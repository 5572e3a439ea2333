// The sixteen ground sites: installations scatter over them, buildings gather around the
// leftmost installation.
#include "landscape/sites.h"

#include "world/rng.h"

int sites[kSiteCount] = {};

namespace {

constexpr int kGunFirstStart = 2;   // an installation's search starts at site 2 .. 15

double site_mark(int s, int what)
{
    sites[s] = what;
    return (s + 1) * kSiteSpacing;
}

int leftmost_installation()
{
    for (int i = 0; i < kSiteCount; ++i) {
        if (sites[i] == SITE_INSTALLATION)
            return i;
    }
    return -1;
}

}  // namespace

void sites_reset()
{
    for (int& s : sites)
        s = SITE_FREE;
}

int site_probe(int start)
{
    if (sites[start] == SITE_FREE)
        return start;
    // One direction for the whole walk; the walk wraps round both ends of the map.
    int d = rng_sign(rng_current);
    int i = start;
    for (int n = 0; n < kSiteCount; ++n) {
        i += d;
        int s = ((i % kSiteCount) + kSiteCount) % kSiteCount;
        if (sites[s] == SITE_FREE)
            return s;
    }
    return -1;
}

double site_take_gun()
{
    int start = rng_next(rng_current) % (kSiteCount - kGunFirstStart) + kGunFirstStart;
    int s = site_probe(start);
    if (s < 0)
        return -1.0;
    return site_mark(s, SITE_INSTALLATION);
}

double site_take_building()
{
    int s = -1;
    int left = leftmost_installation();
    if (left >= 0)
        s = site_probe(left);
    if (s < 0) {
        s = site_probe(rng_next(rng_current) % kSiteCount);
        if (s < 0)
            return -1.0;
    }
    return site_mark(s, SITE_BUILDING);
}
