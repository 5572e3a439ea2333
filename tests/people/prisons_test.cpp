// The prisons: placing them, the door's reach and the open counter, the rubble burst and its
// bounce, the release every 64 ticks, the refill after a lost saucer, and the buildings and
// ruins on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "effects/effects_fixture.h"   // draws_since, pool_entities, poison_pool
#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/sites.h"
#include "people/people.h"
#include "people/prisons.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

namespace {

// Every palette entry is set to 1000 + its index, so a colour names its entry.
constexpr int kEntryBase = 1000;
// The fixture fills the palette with these values, so a recorded colour shows which entry was
// used.
int entry(int i) { return kEntryBase + i; }
// Palette entry 0 is used for the ruin's back pass.
constexpr int kBlack = 0;
constexpr int kStone = 22;   // (182, 173, 167)
constexpr int kDark = 23;    // (60, 66, 60)
constexpr int kWall = 24;    // (84, 109, 126)

class Prisons : public ::testing::Test {
protected:
    // Every test starts from empty pools, people, sites and prisons, a fixed game seed and clock
    // 0, and a 640 × 480 view at zoom 1 centred on x 1000.
    void SetUp() override
    {
        test_allegro_start();
        // The sound setting is saved here and put back in TearDown, so the 100 used by these tests
        // does not leak into other tests.
        saved_sound = settings[SET_SOUND].value;
        settings[SET_SOUND].value = 100;
        pools_reset();
        people_reset();
        sites_reset();
        prisons_reset();
        rng_seed = 20240611u;
        game_clock = 0;
        for (int i = 0; i < kPaletteSize; ++i)
            palette[i] = entry(i);
        zoom = 1.0;
        view_w = 640.0;
        view_h = 480.0;
        band_top = 0.0;
        scroll_x = 0.0;
        centre_x = 1000.0;
        // Polygons are recorded here, not filled: no buffer from an earlier test for the
        // culling to measure the view against.
        draw_buffer = nullptr;
    }
    void TearDown() override { settings[SET_SOUND].value = saved_sound; }

    // Writes straight into the prison list, unlike prisons_add, so no site is marked and nothing
    // is drawn from the seed. The returned reference lets a test read the prison back.
    static Prison& place(double x, int people, int opened = 0)
    {
        prisons[prison_count] = Prison{.opened = opened, .people = people, .x = x};
        return prisons[prison_count++];
    }

    FakeVoiceLayer voices;
    int saved_sound = 100;
};

// ---- placing ----

TEST_F(Prisons, AddPlacesOnBuildingSitesAndCountsThePeople)
{
    // Five prisons of 12 and one of 4 hold 5·12 + 4 = 64 people.
    people_placed = 0;
    prisons_add(5, 12);
    prisons_add(1, 4);
    ASSERT_EQ(prison_count, 6);
    EXPECT_EQ(people_placed, 64);
    for (int i = 0; i < prison_count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(prisons[i].opened, 0);
        EXPECT_EQ(prisons[i].people, i < 5 ? 12 : 4);
        // Each prison stands at (s + 1) site spacings, so the site index is recovered from x and
        // checked to have become a building.
        int s = static_cast<int>(prisons[i].x / kSiteSpacing) - 1;
        EXPECT_EQ(prisons[i].x, (s + 1) * kSiteSpacing);
        EXPECT_EQ(sites[s], SITE_BUILDING);
    }
    EXPECT_EQ(std::count(sites, sites + kSiteCount, SITE_BUILDING), 6);
}

TEST_F(Prisons, AddStopsWhenTheSitesOrTheListRunOut)
{
    struct Case {
        const char* name;
        int free_sites;      // the rest of the map is taken by installations
        int listed;          // prisons already in the list
        int n;
        int added;
    };
    // prisons_add stops at the first limit it meets: too few free sites, or a list of 16. With 14
    // listed, only 2 of 5 are added.
    const Case cases[] = {
        {.name = "room for all", .free_sites = 16, .listed = 0, .n = 5, .added = 5},
        {.name = "two sites left", .free_sites = 2, .listed = 0, .n = 5, .added = 2},
        {.name = "no site left", .free_sites = 0, .listed = 0, .n = 1, .added = 0},
        {.name = "list nearly full", .free_sites = 16, .listed = 14, .n = 5, .added = 2},
        {.name = "list full", .free_sites = 16, .listed = 16, .n = 1, .added = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prisons_reset();
        sites_reset();
        // Sites from free_sites onward are taken, so only the first free_sites can hold buildings.
        for (int i = c.free_sites; i < kSiteCount; ++i)
            sites[i] = SITE_INSTALLATION;
        for (int i = 0; i < c.listed; ++i)
            place(5000 + i, 1);
        people_placed = 0;
        prisons_add(c.n, 3);
        EXPECT_EQ(prison_count, c.listed + c.added);
        EXPECT_EQ(people_placed, 3 * c.added);
        EXPECT_EQ(std::count(sites, sites + kSiteCount, SITE_BUILDING), c.added);
    }
}

TEST_F(Prisons, ResetEmptiesTheListAndRestartsTheOpenCounter)
{
    place(1000, 12);
    // The first opening after a reset gets kPrisonFirstOpened, and after prisons_reset the next
    // opening gets 234736 again.
    ASSERT_EQ(prison_door_hit(985, 0), kTrue);
    EXPECT_EQ(prisons[0].opened, kPrisonFirstOpened);
    prisons_reset();
    EXPECT_EQ(prison_count, 0);
    place(1000, 12);
    ASSERT_EQ(prison_door_hit(985, 0), kTrue);
    EXPECT_EQ(prisons[0].opened, 234736);
}

// ---- the door ----

TEST_F(Prisons, DoorOpensWithinThirtyOfIt)
{
    struct Case {
        double blast_x;
        double reach;
        bool opens;
    };
    // The prison stands at 1000, its door at 985.
    const Case cases[] = {
        {.blast_x = 985.0, .reach = 0, .opens = true},
        {.blast_x = 1015.0, .reach = 0, .opens = true},
        {.blast_x = 955.0, .reach = 0, .opens = true},
        {.blast_x = 1015.5, .reach = 0, .opens = false},
        {.blast_x = 954.5, .reach = 0, .opens = false},
        {.blast_x = 1000.0, .reach = 0, .opens = true},
        {.blast_x = 1025.0, .reach = 10, .opens = true},
        {.blast_x = 1025.5, .reach = 10, .opens = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blast_x);
        SCOPED_TRACE(c.reach);
        prisons_reset();
        pools_reset();
        place(1000, 12);
        uint32_t before = rng_seed;
        EXPECT_EQ(prison_door_hit(c.blast_x, c.reach), c.opens ? kTrue : 0);
        EXPECT_EQ(prisons[0].opened, c.opens ? kPrisonFirstOpened : 0);
        // An opening throws a burst of 15 rubble pieces into the middle pool; a miss adds nothing
        // and draws nothing.
        EXPECT_EQ(mid_pool.count, c.opens ? 15 : 0);
        if (!c.opens) {
            EXPECT_EQ(rng_seed, before) << "a miss draws nothing";
        }
    }
}

TEST_F(Prisons, OneHitOpensOnlyTheFirstClosedPrisonInReach)
{
    // Doors stand at 2985, 985, 995 and 1005. All but the first are within 30 of a blast at 990.
    place(3000, 12);   // out of reach
    place(1000, 12);
    place(1010, 12);
    place(1020, 12);

    ASSERT_EQ(prison_door_hit(990, 0), kTrue);
    EXPECT_EQ(prisons[0].opened, 0);
    // Each hit opens only the first closed prison in list order, and the open counter goes up by
    // one with each opening.
    EXPECT_EQ(prisons[1].opened, 234736);
    EXPECT_EQ(prisons[2].opened, 0);
    EXPECT_EQ(prisons[3].opened, 0);

    // The opened one is passed over: the same blast goes to the next closed one.
    ASSERT_EQ(prison_door_hit(990, 0), kTrue);
    EXPECT_EQ(prisons[1].opened, 234736);
    EXPECT_EQ(prisons[2].opened, 234737);
    EXPECT_EQ(prisons[3].opened, 0);

    ASSERT_EQ(prison_door_hit(990, 0), kTrue);
    EXPECT_EQ(prisons[3].opened, 234738);

    // Nothing closed is left in reach.
    uint32_t before = rng_seed;
    EXPECT_EQ(prison_door_hit(990, 0), 0);
    EXPECT_EQ(rng_seed, before);
    // Three openings threw 3 × 15 pieces of rubble.
    EXPECT_EQ(mid_pool.count, 45);
}

TEST_F(Prisons, DoorHitSoundsFromTheBuildingWithARandomPitch)
{
    const Prison& p = place(1200, 12);
    uint32_t replay = rng_seed;
    // The five stone pieces make six draws each and the ten wall pieces five each, since the
    // wall's sides do not vary: 30 + 50 draws before the pitch.
    for (int i = 0; i < 5 * 6 + 10 * 5; ++i)   // the rubble's draws come first
        rng_next(&replay);
    // The pitch is 1000 plus 0 to 199, drawn after the rubble.
    int pitch = 1000 + rng_next(&replay) % 200;

    ASSERT_EQ(prison_door_hit(1190, 0), kTrue);
    EXPECT_EQ(rng_seed, replay);
    ASSERT_EQ(fake_voices_play_count(SFX_DOORHIT), 1);
    EXPECT_EQ(fake_voices_plays().size(), 1u);
    const FakePlay& play = fake_voices_last_play();
    EXPECT_EQ(play.frequency, pitch);
    EXPECT_EQ(play.loop, 0);
    // The sound is mixed from the prison's x (1200), not from the blast at 1190.
    SoundMix mix = sound_mix(centre_x, p.x, 1.0f, 100);
    EXPECT_EQ(play.pan, mix.pan);
    EXPECT_EQ(play.volume, mix.start_volume);
}

// ---- rubble ----

// The burst, row by row; within a piece the draws come in this order: heading, size, spin
// amount, spin direction, sides (only where they vary), speed.
struct RubbleRow {
    // The number of pieces drawn in a row, one after another.
    int count;
    // How a piece's spin is formed from its draws, as the comment beside it gives.
    double spin_times, spin_plus;   // spin = (unit * times + plus) * sign
    // When the bounds are equal, no draw is made for sides.
    int sides_lo, sides_hi;
    int colour_entry;
    // The bounds given to rng_range for each piece's speed.
    float speed_lo, speed_hi;
};

// Five stone pieces of 3 or 4 sides at speeds 1 to 4, then ten wall triangles at speeds 3 to 7.
const RubbleRow kRubbleRows[] = {
    {.count = 5, .spin_times = 9, .spin_plus = 1, .sides_lo = 3, .sides_hi = 4,
     .colour_entry = kStone, .speed_lo = 1, .speed_hi = 4},
    {.count = 10, .spin_times = 12, .spin_plus = 5, .sides_lo = 3, .sides_hi = 3,
     .colour_entry = kWall, .speed_lo = 3, .speed_hi = 7},
};

TEST_F(Prisons, RubbleBurstDrawsItsPiecesInColumnOrder)
{
    for (uint32_t seed : {20240611u, 1u, 987654321u}) {
        SCOPED_TRACE(seed);
        pools_reset();
        poison_pool(mid_pool);   // every field a piece keeps must be set by the burst
        // An entity taken before the burst stays first in the pool, so the pieces are linked
        // behind it in the order drawn.
        Entity* earlier = pool_take(&mid_pool, 0);   // the pieces go in behind it
        rng_seed = seed;
        uint32_t r = seed;

        fx_rubble(742.5);

        std::vector<Entity*> got = pool_entities(mid_pool);
        ASSERT_EQ(got.size(), 16u);
        EXPECT_EQ(got[0], earlier);
        int k = 1;
        for (const RubbleRow& row : kRubbleRows) {
            for (int i = 0; i < row.count; ++i, ++k) {
                SCOPED_TRACE(k);
                const Entity& e = *got[k];
                // Each piece is replayed draw by draw on a copy of the seed, in the order the
                // comment above RubbleRow gives.
                double angle = rng_next(&r) % 360;
                double size = rng_range(&r, 3, 10);
                double amount = rng_unit(&r) * row.spin_times + row.spin_plus;
                double spin = amount * rng_sign(&r);
                int sides = row.sides_lo == row.sides_hi ? row.sides_lo
                                                         : rng_int(&r, row.sides_lo, row.sides_hi);
                double speed = rng_range(&r, row.speed_lo, row.speed_hi);
                double vx = 0;
                double vy = 0;
                polar_to_velocity(angle, speed, &vx, &vy);

                EXPECT_EQ(e.kind, &rubble_kind);
                // Every piece lives 300 ticks from y 378 at the given x, and shrinks by size/300 a
                // tick.
                EXPECT_EQ(e.life, 300);
                EXPECT_EQ(e.x, 742.5);
                EXPECT_EQ(e.y, 378.0);
                EXPECT_EQ(e.angle, angle);
                EXPECT_EQ(e.dval[0], size);
                EXPECT_EQ(e.dval[1], spin);
                EXPECT_EQ(e.dval[2], size / 300);
                EXPECT_EQ(e.ival[0], sides);
                EXPECT_EQ(e.ival[1], entry(row.colour_entry));
                EXPECT_DOUBLE_EQ(e.vx, vx);
                EXPECT_DOUBLE_EQ(e.vy, vy);
            }
        }
        // The copy and the game seed must end at the same state, which proves no piece drew more
        // or less than the replay.
        EXPECT_EQ(rng_seed, r) << "no draw more or less than the pieces make";
    }
}

TEST_F(Prisons, RubbleFallsAndBouncesOffTheGround)
{
    struct Case {
        const char* name;
        double y, vx, vy;
        double y_after, vx_after, vy_after;
    };
    // The kind's update does not move y; the pool's update does. In the air it only adds 0.03 to
    // vy. Below 405 the piece is set on 405, vx is kept at 0.75 of itself and vy becomes −0.75·vy
    // + 0.03: 2 → 1.5, and 1 → −0.72. A piece exactly on 405 does not bounce.
    const Case cases[] = {
        {.name = "in the air", .y = 390, .vx = 2, .vy = 1,
         .y_after = 390, .vx_after = 2, .vy_after = 1.03},
        {.name = "on the ground line", .y = 405, .vx = 2, .vy = 1,
         .y_after = 405, .vx_after = 2, .vy_after = 1.03},
        {.name = "below the ground", .y = 405.5, .vx = 2, .vy = 1,
         .y_after = 405, .vx_after = 1.5, .vy_after = -0.75 + 0.03},
        {.name = "below and rising", .y = 407, .vx = -4, .vy = -0.2,
         .y_after = 405, .vx_after = -3, .vy_after = 0.15 + 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity e{};
        e.kind = &rubble_kind;
        e.y = c.y;
        e.vx = c.vx;
        e.vy = c.vy;
        e.angle = 10;
        e.dval[0] = 6;
        e.dval[1] = -4.5;
        e.dval[2] = 0.02;
        rubble_kind.update(&e);
        EXPECT_DOUBLE_EQ(e.y, c.y_after);
        EXPECT_DOUBLE_EQ(e.vx, c.vx_after);
        EXPECT_DOUBLE_EQ(e.vy, c.vy_after);
        // The spin (−4.5) turns the angle from 10 to 5.5, and dval[2] shrinks the size from 6 to
        // 5.98, whether or not the piece bounced.
        EXPECT_DOUBLE_EQ(e.angle, 5.5);
        EXPECT_DOUBLE_EQ(e.dval[0], 5.98);
    }
}

TEST_F(Prisons, RubbleThrownFromTheDoorLandsAndBounces)
{
    fx_rubble(500);
    Entity* piece = mid_pool.active_head;
    int bounces = 0;
    for (int tick = 0; tick < 300 && bounces < 2; ++tick) {
        // Working out where the move will take the piece tells, before the update, whether this
        // tick is a bounce.
        double below = piece->y + piece->vy;   // where this tick's move takes it
        double vx = piece->vx;
        double vy = piece->vy;
        pools_update();
        if (below > 405) {
            bounces += 1;
            EXPECT_EQ(piece->y, 405);
            EXPECT_DOUBLE_EQ(piece->vx, 0.75 * vx);
            EXPECT_DOUBLE_EQ(piece->vy, -0.75 * vy + 0.03);
        }
    }
    EXPECT_EQ(bounces, 2);
}

TEST_F(Prisons, RubbleIsDrawnAsItsPolygonInTheView)
{
    recording_pen_start();
    band_top = 240;
    scroll_x = 400;
    fx_rubble(742.5);
    std::vector<Entity*> pieces = pool_entities(mid_pool);
    // Each piece is drawn as one polygon of ival[0] + 1 points, in its colour ival[1]. Every
    // corner lies dval[0] from the piece's centre on screen, at (x − scroll_x, band_top + y).
    pool_draw(&mid_pool);
    ASSERT_EQ(recorded_poly_count(), 15);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const Entity& e = *pieces[i];
        const RecordedPoly& p = recorded_poly(i);
        EXPECT_EQ(p.colour, e.ival[1]);
        ASSERT_EQ(p.poly.count, static_cast<unsigned>(e.ival[0] + 1));
        for (unsigned v = 0; v < p.poly.count; ++v) {
            double dx = p.poly.points[v].x - (e.x - 400);
            double dy = p.poly.points[v].y - (240 + e.y);
            EXPECT_NEAR(std::hypot(dx, dy), e.dval[0], 0.002);
        }
        // The first corner lies a quarter turn left of the piece's heading.
        double a = (e.angle - 90) * std::numbers::pi / 180;
        EXPECT_NEAR(p.poly.points[0].x, e.x - 400 + std::sin(a) * e.dval[0], 0.002);
        EXPECT_NEAR(p.poly.points[0].y, 240 + e.y - std::cos(a) * e.dval[0], 0.002);
    }
}

// ---- release ----

TEST_F(Prisons, OpenedPrisonReleasesEverySixtyFourTicks)
{
    struct Case {
        int clock;
        bool releases;
    };
    // A prison releases when game_clock is a multiple of 64, counting clock 0; 96 is only half
    // way.
    const Case cases[] = {
        {.clock = 0, .releases = true},    {.clock = 1, .releases = false},
        {.clock = 63, .releases = false},  {.clock = 64, .releases = true},
        {.clock = 96, .releases = false},  {.clock = 128, .releases = true},
        {.clock = 6400, .releases = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        pools_reset();
        people_reset();
        prisons_reset();
        place(1000, 3, kPrisonFirstOpened);
        game_clock = c.clock;
        uint32_t before = rng_seed;
        uint32_t replay = rng_seed;
        // The release draws the person's place within 15 of the door at 985, then its spawn draws
        // a walking direction. A release therefore leaves the seed where this replay ends.
        double x = 985 + rng_int(&replay, -15, 15);
        rng_sign(&replay);   // the freed person's first walking direction
        prisons_release();
        if (c.releases) {
            EXPECT_EQ(prisons[0].people, 2);
            EXPECT_EQ(people_alive, 1);
            ASSERT_EQ(mid_pool.count, 1);
            EXPECT_EQ(mid_pool.active_head->kind, &person_appear_kind);
            EXPECT_EQ(mid_pool.active_head->x, x);
            EXPECT_EQ(rng_seed, replay);
        } else {
            EXPECT_EQ(prisons[0].people, 3);
            EXPECT_EQ(mid_pool.count, 0);
            EXPECT_EQ(rng_seed, before);
        }
    }
}

TEST_F(Prisons, PeopleComeOutWithinFifteenOfTheDoor)
{
    double lo = 1e9;
    double hi = -1e9;
    // Three hundred seeds reach both ends, 970 and 1000, of the door's ±15.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        pools_reset();
        people_reset();
        prisons_reset();
        place(1000, 12, kPrisonFirstOpened);
        rng_seed = seed;
        prisons_release();
        ASSERT_EQ(mid_pool.count, 1);
        lo = std::min(lo, mid_pool.active_head->x);
        hi = std::max(hi, mid_pool.active_head->x);
    }
    EXPECT_EQ(lo, 970);
    EXPECT_EQ(hi, 1000);
}

TEST_F(Prisons, OnlyOpenedPrisonsWithPeopleRelease)
{
    place(500, 12);                         // closed
    place(1000, 0, kPrisonFirstOpened);     // empty
    place(1500, 5, kPrisonFirstOpened + 1);
    place(2000, 1, kPrisonFirstOpened + 2);
    game_clock = 128;
    uint32_t replay = rng_seed;
    // Each prison draws its person's place, then the person its walking direction.
    double first = 1485 + rng_int(&replay, -15, 15);
    rng_sign(&replay);
    double second = 1985 + rng_int(&replay, -15, 15);
    rng_sign(&replay);

    prisons_release();

    EXPECT_EQ(prisons[0].people, 12);
    EXPECT_EQ(prisons[1].people, 0);
    EXPECT_EQ(prisons[2].people, 4);
    EXPECT_EQ(prisons[3].people, 0);
    EXPECT_EQ(people_alive, 2);
    EXPECT_EQ(rng_seed, replay) << "releasing prisons draw in list order";
    std::vector<Entity*> out = pool_entities(mid_pool);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->x, second);   // people are linked at the front
    EXPECT_EQ(out[1]->x, first);

    // Once empty, the last prison lets nobody else out.
    game_clock = 192;
    prisons_release();
    EXPECT_EQ(prisons[3].people, 0);
    EXPECT_EQ(prisons[2].people, 3);
    EXPECT_EQ(people_alive, 3);
}

TEST_F(Prisons, FullYardKeepsThePersonInsideForTheNextRelease)
{
    place(1000, 12, kPrisonFirstOpened);
    // With the yard full, the place is drawn but the person stays inside, and the prison keeps its
    // 12.
    people_alive = kPeopleOutMax;
    uint32_t before = rng_seed;
    prisons_release();
    EXPECT_EQ(prisons[0].people, 12);
    EXPECT_EQ(mid_pool.count, 0);
    EXPECT_EQ(draws_since(before), 1) << "the place is drawn all the same";

    people_alive = kPeopleOutMax - 1;
    // At the next release, one under the cap lets one out, bringing the count up to the cap.
    game_clock = 64;
    prisons_release();
    EXPECT_EQ(prisons[0].people, 11);
    EXPECT_EQ(people_alive, kPeopleOutMax);
}

// ---- refill ----

TEST_F(Prisons, RefillPutsThePeopleOutBackWhereThereIsRoom)
{
    struct Case {
        const char* name;
        std::vector<int> people;   // in each prison before
        std::vector<int> opened;   // which are opened (non-zero)
        int out;
        std::vector<int> after;
    };
    // The people out go back in list order, topping each prison up to 12 whether it is opened or
    // not. For example, 10 out fill 5 → 12 (7 used) and then 3 → 6. Any left over once every
    // prison is full are dropped. Nothing is drawn, and opened flags are kept.
    const Case cases[] = {
        {.name = "ten into the first with room, opened included",
         .people = {12, 5, 12, 12, 3, 12}, .opened = {0, 1, 0, 0, 0, 0}, .out = 10,
         .after = {12, 12, 12, 12, 6, 12}},
        {.name = "the prison of four fills up to twelve", .people = {12, 12, 12, 12, 12, 0},
         .opened = {1, 1, 1, 1, 1, 1}, .out = 12, .after = {12, 12, 12, 12, 12, 12}},
        {.name = "no room: the rest are dropped", .people = {12, 11}, .opened = {1, 0},
         .out = 5, .after = {12, 12}},
        {.name = "nobody out", .people = {2, 3}, .opened = {1, 1}, .out = 0,
         .after = {2, 3}},
        {.name = "all sixteen into empty prisons", .people = {0, 0, 0}, .opened = {1, 1, 0},
         .out = 16, .after = {12, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prisons_reset();
        for (size_t i = 0; i < c.people.size(); ++i)
            place(1000 + 200 * static_cast<double>(i), c.people[i],
                  c.opened[i] ? kPrisonFirstOpened + static_cast<int>(i) : 0);
        people_alive = c.out;
        uint32_t before = rng_seed;
        prisons_refill();
        EXPECT_EQ(people_alive, 0);
        EXPECT_EQ(rng_seed, before);
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(prisons[i].people, c.after[i]) << "prison " << i;
            EXPECT_EQ(prisons[i].opened != 0, c.opened[i] != 0) << "prison " << i;
        }
    }
}

// ---- drawing ----

struct Corner {
    double across, up;   // from the prison's x on the ground
};

struct ExpectedPoly {
    std::vector<Corner> corners;
    int colour_entry;
};

// Checks a recorded polygon against corners given from the prison's x on the ground.
void expect_poly(const RecordedPoly& got, const ExpectedPoly& want, double screen_x)
{
    EXPECT_EQ(got.colour, entry(want.colour_entry));
    ASSERT_EQ(got.poly.count, want.corners.size());
    for (unsigned i = 0; i < got.poly.count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got.poly.points[i].x, screen_x + want.corners[i].across, 0.0015);
        EXPECT_NEAR(got.poly.points[i].y, band_top + 402 - want.corners[i].up, 0.0015);
    }
}

// The drawing tests record polygons with a pen and set the output scale to 1, so a world unit is a
// pixel.
class PrisonDrawing : public Prisons {
protected:
    void SetUp() override
    {
        Prisons::SetUp();
        recording_pen_start();
        view_set_output_scale(1.0, 1.0);
    }
};

TEST_F(PrisonDrawing, CulledSeventyAndTwoPixelsOutsideTheView)
{
    struct Case {
        double x;
        bool drawn;
    };
    // The view shows world x 1000 to 1640; the mound reaches 70 either side, and two pixels (two
    // units here) count for the rounding of a vertex onto the view's first column.
    const Case cases[] = {
        {.x = 928, .drawn = true},   {.x = 927.5, .drawn = false},
        {.x = 1712, .drawn = true},  {.x = 1712.5, .drawn = false},
        {.x = 1320, .drawn = true},  {.x = 200, .drawn = false},
    };
    scroll_x = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        prisons_reset();
        place(c.x, 12);
        recording_filler_clear();
        prisons_draw();
        EXPECT_EQ(recorded_poly_count(), c.drawn ? 5 : 0);
    }
}

TEST_F(PrisonDrawing, ClosedPrisonIsItsMoundWallsRoofAndLeftEdge)
{
    // The mound is two trapezia with 55-unit sides at 60°. The dark back one sits 15 right of x
    // and the stone front one 15 left. On top are the wall 46 wide and 32 high, a one-unit dark
    // roof line and a five-unit dark left edge.
    constexpr double kHalf = 27.5;             // 55 * sin 30
    constexpr double kHigh = 47.631397208144;  // 55 * cos 30
    const ExpectedPoly want[] = {
        {.corners = {{15 - 55, 0}, {15 - kHalf, kHigh}, {15 + kHalf, kHigh}, {15 + 55, 0}},
         .colour_entry = kDark},
        {.corners = {{-15 - 55, 0}, {-15 - kHalf, kHigh}, {-15 + kHalf, kHigh}, {-15 + 55, 0}},
         .colour_entry = kStone},
        {.corners = {{-38, 0}, {-38, 32}, {8, 32}, {8, 0}}, .colour_entry = kWall},
        {.corners = {{-38, 31}, {-38, 32}, {8, 32}, {8, 31}}, .colour_entry = kDark},
        {.corners = {{-38, 0}, {-38, 32}, {-33, 32}, {-33, 0}}, .colour_entry = kDark},
    };
    struct View {
        double zoom_band, scroll, x;
    };
    // Checked at two scrolls. At zoom 1 the prison's screen x is its x minus scroll_x.
    for (View v : {View{0, 0, 300}, View{480, 2000, 2150.25}}) {
        SCOPED_TRACE(v.x);
        band_top = v.zoom_band;
        scroll_x = v.scroll;
        prisons_reset();
        place(v.x, 12);
        recording_filler_clear();
        prisons_draw();
        ASSERT_EQ(recorded_poly_count(), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            expect_poly(recorded_poly(i), want[i], v.x - v.scroll);
        }
    }
}

// The ruin, replayed step by step from the prison's seed, both passes restarting from it.
struct RuinReplay {
    // The ruin's polygons in the order they are drawn.
    std::vector<ExpectedPoly> polys;
    bool left_closed;    // the left wall needed its closing step to reach the roof
    bool right_closed;   // the right wall was closed down to the ground
};

// Both passes restart a local seed from the prison's opened value, so the front pass repeats the
// back pass's draws. R draws 4 to 7 and K draws 0 or 1. The back pass climbs the left wall in five
// strips, closing up to 32 if short. It runs the roof in eight strips capped at 15, then steps the
// right wall down until a step would go below the ground. The front pass adds five-wide faces
// along the same path.
RuinReplay ruin_replay(int opened)
{
    RuinReplay out{};
    uint32_t seed = 0;
    auto R = [&] { return rng_range(&seed, 4, 7); };
    auto K = [&] { return rng_int(&seed, 0, 1); };
    auto fill = [&](Corner a, Corner b, Corner c, Corner d, int colour) {
        out.polys.push_back({.corners = {a, b, c, d}, .colour_entry = colour});
    };

    // Back pass.
    seed = static_cast<uint32_t>(opened);
    double left = -38 - R();
    double y = 0;
    for (int i = 0; i < 5; ++i) {
        double l2 = -38;
        if (K() == 1)
            l2 = -38 - R();
        double y2 = y + R();
        fill({0, y}, {left, y}, {l2, y2}, {0, y2}, kBlack);
        left = l2;
        y = y2;
    }
    if (y < 32) {
        out.left_closed = true;
        double l2 = -38 - R();
        fill({0, y}, {left, y}, {l2, 32}, {0, 32}, kBlack);
        left = l2;
        y = 32;
    }
    double x = left;
    double t = y;
    for (int i = 0; i < 8; ++i) {
        double t2 = 32;
        if (K() == 1)
            t2 = 32 + R();
        double x2 = std::min(x + R(), 15.0);
        fill({x, 32}, {x, t}, {x2, t2}, {x2, 32}, kBlack);
        x = x2;
        t = t2;
    }
    // Back strips on the right are filled from 0, or from the roof's end if it stopped left of 0.
    double inner = x > 0 ? 0 : x;
    double edge = x;
    double top = t;
    // If the roof reached past 8, the right wall starts from the roof's last height; otherwise it
    // starts from 32.
    y = x >= 8 ? t : 32;
    for (int i = 0; i < 8; ++i) {
        double e2 = 8;
        if (K() == 1)
            e2 = 8 + R();
        double y2 = y - R();
        if (y2 < 0) {
            out.right_closed = true;
            break;
        }
        fill({inner, top}, {edge, top}, {e2, y2}, {inner, y2}, kBlack);
        edge = e2;
        top = y2;
        y = y2;
    }
    if (out.right_closed)
        fill({inner, top}, {edge, top}, {8 + R(), 0}, {inner, 0}, kBlack);

    // Front pass.
    seed = static_cast<uint32_t>(opened);
    left = -38 - R();
    y = 0;
    for (int i = 0; i < 5; ++i) {
        double l2 = -38;
        if (K() == 1)
            l2 = -38 - R();
        double y2 = y + R();
        fill({left + 5, y}, {left, y}, {l2, y2}, {l2 + 5, y2}, kDark);
        left = l2;
        y = y2;
    }
    if (y < 32) {
        double l2 = -38 - R();
        fill({left + 5, y}, {left, y}, {l2, 32}, {l2 + 5, 32}, kDark);
        left = l2;
        y = 32;
    }
    x = left;
    t = y;
    for (int i = 0; i < 8; ++i) {
        double t2 = 32;
        if (K() == 1)
            t2 = 32 + R();
        double x2 = std::min(x + R(), 15.0);
        // A roof face is dark where that strip rises above the last and stone where it does not.
        fill({x + 5, t}, {x, t}, {x2, t2}, {x2 + 5, t2}, t2 > t ? kDark : kStone);
        x = x2;
        t = t2;
    }
    double e2 = 8;
    if (K() == 1)
        e2 = 8 + R();
    double m = x >= 8 ? t : 32;
    fill({x + 5, t}, {x, t}, {e2, m}, {e2 + 5, m}, kStone);
    return out;
}

TEST_F(PrisonDrawing, RuinFollowsItsSeedStepByStep)
{
    bool left_closed[2] = {false, false};
    bool right_closed[2] = {false, false};
    scroll_x = 700;
    band_top = 240;
    // The two hundred first openings, and the first one after them whose right wall steps
    // down eight times without going below the ground (rare: the walk is long).
    std::vector<int> openings;
    for (int opened = kPrisonFirstOpened; opened < kPrisonFirstOpened + 200; ++opened)
        openings.push_back(opened);
    // Opening counts starting at kPrisonFirstOpened, plus 316030, where the right wall makes all
    // eight steps.
    openings.push_back(316030);
    for (int opened : openings) {
        SCOPED_TRACE(opened);
        prisons_reset();
        place(1000.5, 7, opened);
        RuinReplay want = ruin_replay(opened);
        // The bools index the arrays, so both entries become true once each branch has been seen.
        left_closed[want.left_closed] = true;
        right_closed[want.right_closed] = true;
        recording_filler_clear();
        prisons_draw();
        // The mound's two polygons come first, then every polygon of the ruin.
        ASSERT_EQ(recorded_poly_count(), 2 + static_cast<int>(want.polys.size()));
        EXPECT_EQ(recorded_poly(0).colour, entry(kDark));    // the mound stands as before
        EXPECT_EQ(recorded_poly(1).colour, entry(kStone));
        for (size_t i = 0; i < want.polys.size(); ++i) {
            SCOPED_TRACE(i);
            // The prison at 1000.5 drawn with scroll 700 sits at screen x 300.5.
            expect_poly(recorded_poly(2 + static_cast<int>(i)), want.polys[i], 300.5);
        }
        // Stops at the first seed that fails, so one mistake does not repeat for every seed after
        // it.
        if (HasFailure())
            return;
    }
    // The seeds above take every branch of the walls.
    EXPECT_TRUE(left_closed[0] && left_closed[1]);
    EXPECT_TRUE(right_closed[0] && right_closed[1]);
}

TEST_F(PrisonDrawing, FirstOpenedRuinStartsFromItsHandReplayedSeed)
{
    // The first strips of the back pass of the first prison opened in a game, replayed
    // here draw by draw: R = rng_range(4, 7), K = rng_int(0, 1) on seed 234736.
    uint32_t s = 234736;
    double left = -38 - rng_range(&s, 4, 7);
    double y = 0;
    std::vector<ExpectedPoly> want;
    for (int i = 0; i < 3; ++i) {
        int k = rng_int(&s, 0, 1);
        double l2 = k == 1 ? -38 - rng_range(&s, 4, 7) : -38;
        double y2 = y + rng_range(&s, 4, 7);
        want.push_back({.corners = {{0, y}, {left, y}, {l2, y2}, {0, y2}}, .colour_entry = kBlack});
        left = l2;
        y = y2;
    }
    place(320, 12);
    // Opening through a door hit gives the first counter value, and the drawing then uses it as
    // the ruin's seed.
    ASSERT_EQ(prison_door_hit(305, 0), kTrue);
    ASSERT_EQ(prisons[0].opened, 234736);
    recording_filler_clear();
    prisons_draw();
    ASSERT_GT(recorded_poly_count(), 5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expect_poly(recorded_poly(2 + i), want[i], 320);
    }
}

TEST_F(PrisonDrawing, RuinIsTheSameEveryFrameAndLeavesTheGameSeedAlone)
{
    place(300, 12, kPrisonFirstOpened);
    place(500, 12, kPrisonFirstOpened + 1);
    place(400, 12);
    uint32_t before = rng_seed;
    // Drawing uses its own seed from each prison's opened value, so rng_seed is left as it was.
    prisons_draw();
    // The first frame is copied, since clearing the recorder would otherwise lose it.
    std::vector<RecordedPoly> first(recorded_polys(), recorded_polys() + recorded_poly_count());
    for (int frame = 0; frame < 3; ++frame) {
        recording_filler_clear();
        prisons_draw();
        ASSERT_EQ(recorded_poly_count(), static_cast<int>(first.size()));
        for (size_t i = 0; i < first.size(); ++i) {
            const RecordedPoly& p = recorded_poly(static_cast<int>(i));
            ASSERT_EQ(p.colour, first[i].colour);
            ASSERT_EQ(p.poly.count, first[i].poly.count);
            for (unsigned v = 0; v < p.poly.count; ++v) {
                ASSERT_EQ(p.poly.points[v].x, first[i].poly.points[v].x);
                ASSERT_EQ(p.poly.points[v].y, first[i].poly.points[v].y);
            }
        }
    }
    EXPECT_EQ(rng_seed, before);
}

TEST_F(PrisonDrawing, RuinsOfDifferentPrisonsDiffer)
{
    place(300, 12, kPrisonFirstOpened);
    prisons_draw();
    std::vector<RecordedPoly> one(recorded_polys(), recorded_polys() + recorded_poly_count());
    prisons[0].opened = kPrisonFirstOpened + 1;
    recording_filler_clear();
    prisons_draw();
    // A different polygon count already shows a difference; otherwise the corners are compared
    // until one differs.
    bool differs = static_cast<int>(one.size()) != recorded_poly_count();
    for (int i = 0; !differs && i < recorded_poly_count(); ++i) {
        for (unsigned v = 0; v < one[i].poly.count; ++v)
            differs = differs || one[i].poly.points[v].x != recorded_poly(i).poly.points[v].x ||
                      one[i].poly.points[v].y != recorded_poly(i).poly.points[v].y;
    }
    EXPECT_TRUE(differs);
}

TEST_F(PrisonDrawing, RuinStaysWithinSevenOfTheOldBuilding)
{
    for (int opened = kPrisonFirstOpened; opened < kPrisonFirstOpened + 300; ++opened) {
        prisons_reset();
        place(320, 12, opened);
        recording_filler_clear();
        prisons_draw();
        for (int i = 2; i < recorded_poly_count(); ++i) {
            const RecordedPoly& p = recorded_poly(i);
            ASSERT_EQ(p.poly.count, 4u);
            for (unsigned v = 0; v < 4; ++v) {
                double across = p.poly.points[v].x - 320;
                double up = 402 - p.poly.points[v].y;
                // Faces reach a strip's width past the roof's end and the right wall.
                ASSERT_GE(across, -38 - 7 - 0.001) << opened;
                ASSERT_LE(across, 8 + 7 + 5 + 0.001) << opened;
                ASSERT_GE(up, -0.001) << opened;
                ASSERT_LE(up, 32 + 7 + 0.001) << opened;
            }
        }
    }
}

}  // namespace
