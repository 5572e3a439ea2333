// The sixteen ground sites on which buildings and installations stand.
// The map is cleared by sites_reset at every game set-up and filled during it.
#pragma once

constexpr int kSiteCount = 16;
constexpr double kSiteSpacing = 200.0;   // site i stands at (i + 1) * 200

enum : int { SITE_FREE = 0, SITE_BUILDING = 1, SITE_INSTALLATION = 2 };

extern int sites[kSiteCount];

void sites_reset();                 // every site free
int site_probe(int start);          // a free site found from start, or -1
double site_take_gun();             // x of a newly taken installation site, or -1.0
double site_take_building();        // x of a newly taken building site, or -1.0
