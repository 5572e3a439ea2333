// The ground sites: the probe's walk and wrap, where installations and buildings land, a
// full map, and how many sites each difficulty's set-up takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <set>

#include "effects/effects_fixture.h"   // draws_since
#include "landscape/sites.h"
#include "people/people.h"
#include "people/prisons.h"
#include "shell/settings.h"
#include "sortie/rules.h"
#include "support/allegro_start.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

// A seed whose first draw gives the wanted direction (+1 or -1).
uint32_t seed_walking(int direction)
{
    // Tries seeds 1, 2, 3 and so on, and returns the first whose single rng_sign draw equals
    // direction. The draw runs on the local copy probe, so rng_seed is untouched until the caller
    // stores the result there.
    for (uint32_t s = 1;; ++s) {
        uint32_t probe = s;
        if (rng_sign(&probe) == direction)
            return s;
    }
}

// Writes value into every entry of the global sites array, so a test can make the whole map taken
// before freeing a few sites.
void map_fill(int value)
{
    for (int& s : sites)
        s = value;
}

// Frees only the listed indices. An empty list leaves the map full, which the "nothing free" probe
// case relies on.
void map_free(std::initializer_list<int> free_sites)
{
    for (int i : free_sites)
        sites[i] = SITE_FREE;
}

// Counts every one of the kSiteCount entries that is not SITE_FREE, whatever it holds, so right
// after sites_reset the count is 0.
int taken_count()
{
    return static_cast<int>(std::count_if(sites, sites + kSiteCount,
                                          [](int s) { return s != SITE_FREE; }));
}

class Sites : public ::testing::Test {
protected:
    // Each test starts with a free map and rng_seed 777, so a test that picks no seed of its own
    // still gets the same draws on every run.
    void SetUp() override
    {
        sites_reset();
        rng_seed = 777;
    }
};

TEST_F(Sites, ResetFreesEverySite)
{
    // Taking every site first shows that reset clears taken sites, and does not just pass on a map
    // that was already empty.
    map_fill(SITE_INSTALLATION);
    sites_reset();
    EXPECT_EQ(taken_count(), 0);
}

struct ProbeCase {
    const char* name;
    std::initializer_list<int> free_sites;   // every other site is taken
    int start;
    int direction;                            // of the one random draw, when one is made
    int expected;
    // How many random numbers site_probe consumes, counted by draws_since from the seed stored
    // just before the call.
    int draws;
};

// The cases take the map as sites 0 to 15. For example, in "right to the next free" sites 6 and 7
// are taken, so the walk from 5 stops at 8. In the third case it goes left to 1, even though 6 is
// nearer, because the direction is drawn once and then kept. With nothing free the result is -1,
// yet one draw is still made before the walk.
const ProbeCase kProbeCases[] = {
    {.name = "free start is kept without a draw", .free_sites = {4, 5, 6}, .start = 5,
     .direction = +1, .expected = 5, .draws = 0},
    {.name = "right to the next free", .free_sites = {4, 8}, .start = 5, .direction = +1,
     .expected = 8, .draws = 1},
    {.name = "left to the next free though right is nearer", .free_sites = {1, 6},
     .start = 5, .direction = -1, .expected = 1, .draws = 1},
    {.name = "right from 15 wraps to 0", .free_sites = {0, 14}, .start = 15, .direction = +1,
     .expected = 0, .draws = 1},
    {.name = "left from 0 wraps to 15", .free_sites = {1, 15}, .start = 0, .direction = -1,
     .expected = 15, .draws = 1},
    {.name = "right round the whole map to the site before", .free_sites = {2}, .start = 3,
     .direction = +1, .expected = 2, .draws = 1},
    {.name = "left round the whole map to the site after", .free_sites = {4}, .start = 3,
     .direction = -1, .expected = 4, .draws = 1},
    {.name = "nothing free", .free_sites = {}, .start = 7, .direction = +1, .expected = -1,
     .draws = 1},
};

TEST_F(Sites, ProbeWalksOneWayAndWraps)
{
    for (const ProbeCase& c : kProbeCases) {
        SCOPED_TRACE(c.name);
        map_fill(SITE_BUILDING);
        map_free(c.free_sites);
        int before[kSiteCount];
        // A snapshot of the map, so the test can show that site_probe only reads it.
        std::memcpy(before, sites, sizeof sites);
        // The seed makes the probe's one direction draw come out as the case asks. start_seed
        // keeps that state, so draws_since can count what the probe used.
        rng_seed = seed_walking(c.direction);
        uint32_t start_seed = rng_seed;
        EXPECT_EQ(site_probe(c.start), c.expected);
        EXPECT_EQ(draws_since(start_seed), c.draws);
        EXPECT_EQ(std::memcmp(before, sites, sizeof sites), 0) << "a probe marks nothing";
    }
}

TEST_F(Sites, GunSearchStartsOnSitesTwoToFifteen)
{
    std::set<int> seen;
    // 2000 seeds give every start value from 2 to 15 many chances to appear.
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
        sites_reset();
        rng_seed = seed;
        uint32_t replay = seed;
        // Replays the first draw on a copy to predict the start. A draw of 30 gives 30 % 14 + 2 =
        // 4, so starts always fall in 2 to 15.
        int start = rng_next(&replay) % 14 + 2;
        double x = site_take_gun();
        // Turns the returned x back into a site index, since x is (index + 1) spacings. For
        // example, 1000.0 gives 1000 / 200 - 1 = 4, and the next assertion pins the spacing to
        // 200.
        int s = static_cast<int>(x / kSiteSpacing) - 1;
        ASSERT_EQ(x, (s + 1) * 200.0);
        // On an empty map the start site is free, so the probe keeps it and draws no direction.
        ASSERT_EQ(s, start) << "seed " << seed;   // an empty map keeps the start
        ASSERT_EQ(sites[s], SITE_INSTALLATION);
        ASSERT_EQ(taken_count(), 1);
        seen.insert(s);
    }
    std::set<int> two_to_fifteen;
    for (int i = 2; i < kSiteCount; ++i)
        two_to_fifteen.insert(i);
    EXPECT_EQ(seen, two_to_fifteen);
}

TEST_F(Sites, GunCanEndOnTheFirstTwoSitesByWrapping)
{
    // Only sites 0 and 1 are free, while a start is always 2 to 15. Reaching x 200 (site 0) or 400
    // (site 1) therefore needs the probe to wrap or walk past the low end, and across 200 seeds
    // both must appear.
    std::set<double> seen;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        map_fill(SITE_INSTALLATION);
        map_free({0, 1});
        rng_seed = seed;
        double x = site_take_gun();
        ASSERT_TRUE(x == 200.0 || x == 400.0) << x;
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Sites, BuildingGoesBesideTheLeftmostInstallation)
{
    struct Case {
        const char* name;
        std::initializer_list<int> installations;
        int direction;
        int expected;
    };
    // The leftmost installation is used whatever order the list gives. For {9, 6} going left the
    // building lands on 5, at x (5 + 1) * 200 = 1200. From site 0, going left wraps to 15.
    const Case cases[] = {
        {.name = "site 2, right", .installations = {2}, .direction = +1, .expected = 3},
        {.name = "site 2, left", .installations = {2}, .direction = -1, .expected = 1},
        {.name = "leftmost of two", .installations = {9, 6}, .direction = -1, .expected = 5},
        {.name = "leftmost of two, right", .installations = {6, 9}, .direction = +1,
         .expected = 7},
        {.name = "site 0, left wraps", .installations = {0, 5}, .direction = -1,
         .expected = 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sites_reset();
        for (int i : c.installations)
            sites[i] = SITE_INSTALLATION;
        rng_seed = seed_walking(c.direction);
        uint32_t start_seed = rng_seed;
        EXPECT_EQ(site_take_building(), (c.expected + 1) * 200.0);
        EXPECT_EQ(sites[c.expected], SITE_BUILDING);
        EXPECT_EQ(taken_count(), static_cast<int>(c.installations.size()) + 1);
        // With an installation on the map no random start is drawn, so the only draw is the
        // probe's direction.
        EXPECT_EQ(draws_since(start_seed), 1) << "only the probe's direction is drawn";
    }
}

// An installation on site 2 leaves its free neighbours 1 and 3, at x 400 and 800. Over 1000 seeds
// each side must win more than 400 times, so neither side may be strongly favoured.
TEST_F(Sites, BuildingBesideSiteTwoTakesEitherSideEvenly)
{
    int left = 0;
    int right = 0;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        sites_reset();
        sites[2] = SITE_INSTALLATION;
        rng_seed = seed;
        double x = site_take_building();
        if (x == 400.0)
            left += 1;
        else if (x == 800.0)
            right += 1;
        else
            FAIL() << "seed " << seed << " gave " << x;
    }
    EXPECT_GT(left, 400);
    EXPECT_GT(right, 400);
}

TEST_F(Sites, BuildingWithoutInstallationStartsAtRandom)
{
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        sites_reset();
        sites[3] = SITE_BUILDING;   // a building does not attract the next one
        rng_seed = seed;
        uint32_t replay = seed;
        // Predicts the random start as the first draw % 16, which covers all sixteen sites because
        // no installation steers the building.
        int start = rng_next(&replay) % 16;
        double x = site_take_building();
        int s = static_cast<int>(x / kSiteSpacing) - 1;
        ASSERT_EQ(sites[s], SITE_BUILDING);
        if (start != 3) {
            ASSERT_EQ(s, start) << "seed " << seed;
        } else {
            ASSERT_TRUE(s == 2 || s == 4) << "seed " << seed;
        }
        seen.insert(s);
    }
    // Fifteen distinct sites means every free site was reached and site 3 never was.
    EXPECT_EQ(seen.size(), 15u) << "every free site";
    EXPECT_EQ(seen.count(3), 0u);
}

TEST_F(Sites, FullMapGivesNothingAndChangesNothing)
{
    struct Case {
        const char* name;
        int fill;                // what every site holds
        double (*take)();
        int draws;               // the start, and one direction per probe
    };
    // The gun and the plain building each draw a start and then one probe direction. Among
    // installations the building first probes beside the leftmost one, finds nothing, then draws a
    // random start and a second direction.
    const Case cases[] = {
        {.name = "gun", .fill = SITE_BUILDING, .take = site_take_gun, .draws = 2},
        {.name = "building, no installation", .fill = SITE_BUILDING,
         .take = site_take_building, .draws = 2},
        // The probe beside the installation finds nothing, then the random probe.
        {.name = "building among installations", .fill = SITE_INSTALLATION,
         .take = site_take_building, .draws = 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map_fill(c.fill);
        // rng_seed is not reset between cases, so each case counts its draws from wherever the one
        // before left off.
        uint32_t start_seed = rng_seed;
        EXPECT_EQ(c.take(), -1.0);
        EXPECT_EQ(draws_since(start_seed), c.draws);
        // A failed take must leave every site as the fill left it, with no half-marked site.
        for (int s : sites)
            EXPECT_EQ(s, c.fill);
    }
}

// A whole set-up per difficulty: the hangar, the installations, then the prisons.
class SitesPerDifficulty : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Allegro is started and set to 32-bit colour before game_reset runs.
        test_allegro_start();
        set_color_depth(32);
        // The difficulty setting is saved here and restored in TearDown, so later tests see the
        // value they started with.
        saved_difficulty = settings[SET_DIFFICULTY].value;
    }
    void TearDown() override { settings[SET_DIFFICULTY].value = saved_difficulty; }
    // Always overwritten in SetUp before it is read.
    int saved_difficulty = 1;
};

TEST_F(SitesPerDifficulty, SetUpTakesSitesAndPlacesPrisons)
{
    struct Case {
        const char* name;
        int difficulty;
        int buildings;       // the hangar and the prisons placed
        int installations;
        int prisons;
        int people;
    };
    // Hard and impossible ask for 17 sites: the last prison, of 4 people, finds none.
    const Case cases[] = {
        {.name = "easy", .difficulty = 0, .buildings = 7, .installations = 6, .prisons = 6,
         .people = 64},
        {.name = "normal", .difficulty = 1, .buildings = 7, .installations = 9, .prisons = 6,
         .people = 64},
        {.name = "hard", .difficulty = 2, .buildings = 6, .installations = 10, .prisons = 5,
         .people = 60},
        {.name = "impossible", .difficulty = 3, .buildings = 6, .installations = 10,
         .prisons = 5, .people = 60},
    };
    for (const Case& c : cases) {
        // Three seeds check that the counts hold wherever the random placement puts things.
        for (uint32_t seed : {1u, 99u, 123456u}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(seed);
            settings[SET_DIFFICULTY].value = c.difficulty;
            rng_seed = seed;
            game_reset();
            EXPECT_EQ(std::count(sites, sites + kSiteCount, SITE_BUILDING), c.buildings);
            EXPECT_EQ(std::count(sites, sites + kSiteCount, SITE_INSTALLATION),
                      c.installations);
            ASSERT_EQ(prison_count, c.prisons);
            EXPECT_EQ(people_placed, c.people);
            int held = 0;
            for (int i = 0; i < prison_count; ++i) {
                held += prisons[i].people;
                EXPECT_EQ(prisons[i].opened, 0);
                // Each prison's x must sit exactly on a site position, and that site must be
                // marked as a building.
                int s = static_cast<int>(prisons[i].x / kSiteSpacing) - 1;
                EXPECT_EQ(prisons[i].x, (s + 1) * kSiteSpacing);
                EXPECT_EQ(sites[s], SITE_BUILDING);
            }
            EXPECT_EQ(held, c.people);
            // Prisons hold 12 people each, except the sixth, which takes the remaining 4 (64 = 5 *
            // 12 + 4).
            EXPECT_EQ(prisons[0].people, 12);
            EXPECT_EQ(prisons[4].people, 12);
            if (c.prisons == 6) {
                EXPECT_EQ(prisons[5].people, 4);
            }
        }
    }
}

}  // namespace
