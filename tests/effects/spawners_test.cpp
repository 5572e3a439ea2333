// What each spawner and burst puts into the pools: kinds, pools, lives, sizes, shrink,
// headings, speeds, the random draws per piece, and the clean home base pad.
#include <cctype>
#include <cmath>
#include <ostream>

#include "effects_fixture.h"
#include "landscape/home_base.h"
#include "world/kinds.h"

namespace {

// Every table spawner fires at this point; x 1000 lies well outside the pad's x range tested at
// the end of the file, so none of these spawns is swallowed by the pad.
constexpr double kX = 1000;
constexpr double kY = 300;
// Marks a case whose kind keeps no shrink value; the shrink check is skipped for it.
constexpr int kNoSlot = -1;

// One row per spawner: the call to make and the ranges every piece it spawns must fall in.
struct SpawnerCase {
    const char* name;
    void (*spawn)();                 // spawns at (kX, kY)
    const EntityKind* kind;
    const EntityPool* pool;
    int count;
    int life;
    int size_slot;                   // dval slot holding the size (the scorch holds its width)
    double size_lo, size_hi;
    int shrink_slot;                 // dval slot of the shrink per tick, kNoSlot when none
    // The expected y is kY - rise * size, so black smoke of size 12 with rise 1 must start at y
    // 288.
    double rise;                     // starts this many sizes above kY
    double angle_lo, angle_hi;       // at spawn; checked when angle_lo <= angle_hi
    double speed_lo, speed_hi;
    bool along_angle;                // moves along its heading
    // The test expects draws * count advances in all, so six shards at 6 draws each must advance
    // the generator 36 times.
    int draws;                       // generator draws per piece
};

// Any row with angle_lo > angle_hi skips the heading check; the rings instead use 0 and 0, which
// pins their heading to exactly 0.
constexpr double kAnyAngle = 1;   // angle_lo > angle_hi: heading not checked
constexpr double kNoAngle = 0;

// Across the rows, a trailing 0, 1 or 2 in the spawner call goes with mid_pool, front_pool or
// back_pool; the shard calls end with their piece count instead and always land in front_pool. For
// example, shards called with 7, 360, 8 and 6 expect six pieces of size 3.5 to 7, headings within
// ±180 and speeds from 1 to 8.
const SpawnerCase kSpawners[] = {
    {.name = "shards", .spawn = [] { fx_shards(kX, kY, 7, 360, 8, 1234, 6); },
     .kind = &shard_kind, .pool = &front_pool, .count = 6, .life = 300, .size_slot = 0,
     .size_lo = 3.5, .size_hi = 7, .shrink_slot = 2, .rise = 0, .angle_lo = -180,
     .angle_hi = 180, .speed_lo = 1, .speed_hi = 8, .along_angle = true, .draws = 6},
    {.name = "shards orange red", .spawn = [] { fx_shards_orange_red(kX, kY, 4, 180, 4, 5); },
     .kind = &shard_two_tone_kind, .pool = &front_pool, .count = 5, .life = 300,
     .size_slot = 0, .size_lo = 2, .size_hi = 4, .shrink_slot = 2, .rise = 0, .angle_lo = -90,
     .angle_hi = 90, .speed_lo = 1, .speed_hi = 4, .along_angle = true, .draws = 6},
    {.name = "shards orange green",
     .spawn = [] { fx_shards_orange_green(kX, kY, 5, 360, 7, 9); }, .kind = &shard_two_tone_kind,
     .pool = &front_pool, .count = 9, .life = 300, .size_slot = 0, .size_lo = 2.5,
     .size_hi = 5, .shrink_slot = 2, .rise = 0, .angle_lo = -180, .angle_hi = 180,
     .speed_lo = 1, .speed_hi = 7, .along_angle = true, .draws = 6},
    {.name = "shards magenta green",
     .spawn = [] { fx_shards_magenta_green(kX, kY, 4, 180, 4, 5); },
     .kind = &shard_two_tone_kind, .pool = &front_pool, .count = 5, .life = 300,
     .size_slot = 0, .size_lo = 2, .size_hi = 4, .shrink_slot = 2, .rise = 0, .angle_lo = -90,
     .angle_hi = 90, .speed_lo = 1, .speed_hi = 4, .along_angle = true, .draws = 6},
    {.name = "black smoke in the back", .spawn = [] { fx_smoke_black(kX, kY, 2, 3, 4, 2); },
     .kind = &smoke_kind, .pool = &back_pool, .count = 4, .life = 150, .size_slot = 0,
     .size_lo = 12, .size_hi = 12, .shrink_slot = 1, .rise = 1, .angle_lo = -70,
     .angle_hi = 69, .speed_lo = 1, .speed_hi = 2, .along_angle = false, .draws = 4},
    {.name = "purple smoke in the middle", .spawn = [] { fx_smoke_purple(kX, kY, 1, 4, 2, 0); },
     .kind = &smoke_kind, .pool = &mid_pool, .count = 2, .life = 150, .size_slot = 0,
     .size_lo = 16, .size_hi = 16, .shrink_slot = 1, .rise = 1, .angle_lo = -70,
     .angle_hi = 69, .speed_lo = 1, .speed_hi = 1, .along_angle = false, .draws = 4},
    {.name = "dirt in the back", .spawn = [] { fx_dirt(kX, kY, 0, 0, 1.25, 5, 2); },
     .kind = &dirt_kind, .pool = &back_pool, .count = 5, .life = 100, .size_slot = 0,
     .size_lo = 5, .size_hi = 5, .shrink_slot = 1, .rise = 1, .angle_lo = -70, .angle_hi = 69,
     .speed_lo = 1, .speed_hi = 2.5, .along_angle = true, .draws = 3},
    {.name = "scorch in front", .spawn = [] { fx_scorch(kX, kY, 0.75, 1); },
     .kind = &scorch_kind, .pool = &front_pool, .count = 1, .life = 500, .size_slot = 2,
     .size_lo = 0.75, .size_hi = 0.75, .shrink_slot = kNoSlot, .rise = 0, .angle_lo = kAnyAngle,
     .angle_hi = kNoAngle, .speed_lo = 0, .speed_hi = 0, .along_angle = false, .draws = 0},
    {.name = "cyan fan in front", .spawn = [] { fx_sparks_cyan_up(kX, kY, 2, 3, 1); },
     .kind = &spark_kind, .pool = &front_pool, .count = 3, .life = 25, .size_slot = 0,
     .size_lo = 3, .size_hi = 3, .shrink_slot = 1, .rise = 0, .angle_lo = -60, .angle_hi = 59,
     .speed_lo = 1.5, .speed_hi = 7.5, .along_angle = true, .draws = 2},
    {.name = "red fan in the middle", .spawn = [] { fx_sparks_red_up(kX, kY, 1, 4, 0); },
     .kind = &spark_kind, .pool = &mid_pool, .count = 4, .life = 25, .size_slot = 0,
     .size_lo = 1.5, .size_hi = 1.5, .shrink_slot = 1, .rise = 0, .angle_lo = -60,
     .angle_hi = 59, .speed_lo = 1.5, .speed_hi = 4.5, .along_angle = true, .draws = 2},
    {.name = "red all round", .spawn = [] { fx_sparks_red_all(kX, kY, 1, 5, 2); },
     .kind = &spark_kind, .pool = &back_pool, .count = 5, .life = 25, .size_slot = 0,
     .size_lo = 1.5, .size_hi = 1.5, .shrink_slot = 1, .rise = 0, .angle_lo = -180,
     .angle_hi = 179, .speed_lo = 1.5, .speed_hi = 4.5, .along_angle = true, .draws = 2},
    {.name = "cyan all round", .spawn = [] { fx_sparks_cyan_all(kX, kY, 1.25, 5, 1); },
     .kind = &spark_kind, .pool = &front_pool, .count = 5, .life = 25, .size_slot = 0,
     .size_lo = 1.875, .size_hi = 1.875, .shrink_slot = 1, .rise = 0, .angle_lo = -180,
     .angle_hi = 179, .speed_lo = 1.5, .speed_hi = 5.25, .along_angle = true, .draws = 2},
    {.name = "aimed right", .spawn = [] { fx_sparks_aimed(kX, kY, 90, 0.5, 2, 2); },
     .kind = &spark_kind, .pool = &back_pool, .count = 2, .life = 25, .size_slot = 0,
     .size_lo = 0.5, .size_hi = 0.5, .shrink_slot = 1, .rise = 0, .angle_lo = 45,
     .angle_hi = 134, .speed_lo = 1, .speed_hi = 2.5, .along_angle = true, .draws = 2},
    {.name = "flash", .spawn = [] { fx_flash(kX, kY, 1, 15, 0); }, .kind = &flash_kind,
     .pool = &mid_pool, .count = 1, .life = 15, .size_slot = 0, .size_lo = 1, .size_hi = 1,
     .shrink_slot = 1, .rise = 0, .angle_lo = kAnyAngle, .angle_hi = kNoAngle, .speed_lo = 0,
     .speed_hi = 0, .along_angle = false, .draws = 1},
    {.name = "warm flash", .spawn = [] { fx_flash_warm(kX, kY, 1.5, 20, 2); },
     .kind = &flash_warm_kind, .pool = &back_pool, .count = 1, .life = 20, .size_slot = 0,
     .size_lo = 1.5, .size_hi = 1.5, .shrink_slot = 1, .rise = 0, .angle_lo = kAnyAngle,
     .angle_hi = kNoAngle, .speed_lo = 0, .speed_hi = 0, .along_angle = false, .draws = 1},
    {.name = "ring", .spawn = [] { fx_ring(kX, kY, 1, 15, 1); }, .kind = &ring_kind,
     .pool = &front_pool, .count = 1, .life = 15, .size_slot = 0, .size_lo = 1, .size_hi = 1,
     .shrink_slot = 1, .rise = 0, .angle_lo = 0, .angle_hi = 0, .speed_lo = 0, .speed_hi = 0,
     .along_angle = false, .draws = 1},
    {.name = "warm ring", .spawn = [] { fx_ring_warm(kX, kY, 0.6, 10, 2); },
     .kind = &ring_warm_kind, .pool = &back_pool, .count = 1, .life = 10, .size_slot = 0,
     .size_lo = 0.6, .size_hi = 0.6, .shrink_slot = 1, .rise = 0, .angle_lo = 0, .angle_hi = 0,
     .speed_lo = 0, .speed_hi = 0, .along_angle = false, .draws = 1},
    {.name = "beam spark", .spawn = [] { fx_beam_spark(kX, kY, 70); }, .kind = &beam_spark_kind,
     .pool = &front_pool, .count = 1, .life = 1, .size_slot = 0, .size_lo = 0.75,
     .size_hi = 1.25, .shrink_slot = kNoSlot, .rise = 0, .angle_lo = kAnyAngle,
     .angle_hi = kNoAngle, .speed_lo = 7.5, .speed_hi = 12.5, .along_angle = false, .draws = 2},
};

// The case's name with every gap as '_'. GoogleTest shows it after each numbered case
// instead of the record's raw bytes, and CTest names the case by it.
void PrintTo(const SpawnerCase& c, std::ostream* os)
{
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127, so "shards orange
    // red" prints as shards_orange_red.
    for (const char* ch = c.name; *ch; ++ch) {
        *os << (std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_');
    }
}

// Each row runs with the fixture's SetUp: poisoned pools and a fixed seed.
class SpawnerTable : public EffectsTest, public ::testing::WithParamInterface<SpawnerCase> {};

// A field the spawner leaves unset still holds the fixture's junk (life 0x7fff0000, or 1e9 in a
// double), which fails the life or range checks below.
TEST_P(SpawnerTable, FillsEveryPieceItsKindReads)
{
    const SpawnerCase& c = GetParam();
    // The seed is copied before the spawn so draws_since can walk from it; it gives -1 if the seed
    // is not reached within 1000 steps.
    uint32_t before = rng_seed;
    c.spawn();
    EXPECT_EQ(draws_since(before), c.draws * c.count) << "draws per piece";

    // Only the row's pool may gain pieces; the other two must stay empty.
    const EntityPool* pools[] = {&back_pool, &mid_pool, &front_pool};
    for (const EntityPool* p : pools) {
        EXPECT_EQ(p->count, p == c.pool ? c.count : 0);
    }
    for (Entity* e : pool_entities(*c.pool)) {
        EXPECT_EQ(e->kind, c.kind);
        EXPECT_EQ(e->life, c.life);
        // A scorch reads its width from dval[2]; every other kind reads dval[0].
        double size = e->dval[c.size_slot];
        EXPECT_GE(size, c.size_lo);
        EXPECT_LE(size, c.size_hi);
        if (c.shrink_slot != kNoSlot) {
            // Shrink times life must equal the size, so the piece reaches zero exactly when its
            // life ends, e.g. smoke of size 12 over 150 ticks shrinks 0.08 per tick.
            EXPECT_NEAR(e->dval[c.shrink_slot] * c.life, size, 1e-9) << "shrinks to nothing";
        }
        // The beam spark's x is spread around the given point (the pad-light test checks that
        // spread), so its position is not pinned here.
        if (c.kind != &beam_spark_kind) {
            EXPECT_DOUBLE_EQ(e->x, kX);
            EXPECT_DOUBLE_EQ(e->y, kY - c.rise * size);
        }
        // Rows using kAnyAngle/kNoAngle fail this test and skip the heading check.
        if (c.angle_lo <= c.angle_hi) {
            EXPECT_GE(e->angle, c.angle_lo);
            EXPECT_LE(e->angle, c.angle_hi);
        }
        // The 1e-9 margin absorbs rounding in hypot; rows with both speed bounds 0 require the
        // piece to be at rest.
        double speed = std::hypot(e->vx, e->vy);
        EXPECT_GE(speed, c.speed_lo - 1e-9);
        EXPECT_LE(speed, c.speed_hi + 1e-9);
        // The velocity is rebuilt from the stored heading and measured speed; it must match, so
        // the piece moves along its heading.
        if (c.along_angle) {
            double ux = 0, uy = 0;
            polar_to_velocity(e->angle, speed, &ux, &uy);
            EXPECT_NEAR(e->vx, ux, 1e-9);
            EXPECT_NEAR(e->vy, uy, 1e-9);
        }
    }
}

// One test per table row; GoogleTest numbers them and uses PrintTo to show the row's name.
INSTANTIATE_TEST_SUITE_P(Effects, SpawnerTable, ::testing::ValuesIn(kSpawners));

// The draws come in a fixed order; a shard and a smoke puff rebuilt from a copy of the seed
// must match exactly.
TEST_F(EffectsTest, ShardDrawsComeInOrder)
{
    // The spawner uses the global seed while the test replays the same draws on a copy; the values
    // agree only if the spawner draws in this order.
    uint32_t s = rng_seed;
    fx_shards(kX, kY, 6, 90, 5, 77, 1);
    Entity& e = *front_pool.active_head;

    // fx_shards called with 6, 90, 5 and count 1 should give a heading within ±45, a size from 3
    // to 6 and a speed from 1 to 5. These six draws (heading, size, spin size, spin sign, sides,
    // speed) are the table's six draws per shard.
    double angle = rng_range(&s, -45.0f, 45.0f);
    double size = rng_range(&s, 3.0f, 6.0f);
    // Spin size falls in [1, 10) and the next draw sets its sign.
    double spin = rng_unit(&s) * 9 + 1;
    spin *= rng_sign(&s);
    int sides = rng_int(&s, 3, 4);
    double speed = rng_range(&s, 1.0f, 5.0f);
    double vx = 0, vy = 0;
    polar_to_velocity(angle, speed, &vx, &vy);

    EXPECT_DOUBLE_EQ(e.angle, angle);
    EXPECT_DOUBLE_EQ(effect_size(e), size);
    EXPECT_DOUBLE_EQ(shard_spin(e), spin);
    EXPECT_EQ(shard_sides(e), sides);
    // The colour comes straight from the argument 77 and takes no draw.
    EXPECT_EQ(shard_colour(e), 77);
    EXPECT_DOUBLE_EQ(e.vx, vx);
    EXPECT_DOUBLE_EQ(e.vy, vy);
}

TEST_F(EffectsTest, SmokeDrawsComeInOrder)
{
    uint32_t s = rng_seed;
    // One puff goes to mid_pool because the trailing argument is 0, so the head of the list is the
    // puff.
    fx_smoke_purple(kX, kY, 3, 2, 1, 0);
    Entity& e = *mid_pool.active_head;

    // The direction of motion is drawn apart from the heading, so a puff does not move along its
    // angle; this is why the smoke rows have along_angle false.
    double direction = rng_range(&s, 0.0f, 360.0f);
    // A heading from -70 to 69 and a spin of ±27 chosen by parity; four draws in all, matching the
    // table's smoke rows.
    int angle = rng_next(&s) % 140 - 70;
    int spin = rng_next(&s) % 2 == 0 ? -27 : 27;
    double vx = 0, vy = 0;
    polar_to_velocity(direction, rng_range(&s, 1.0f, 3.0f), &vx, &vy);

    EXPECT_DOUBLE_EQ(e.angle, angle);
    EXPECT_EQ(effect_spin(e), spin);
    EXPECT_DOUBLE_EQ(e.vx, vx);
    EXPECT_DOUBLE_EQ(e.vy, vy);
}

// A clod thrown with the caller's velocity gets it on top of its own throw.
TEST_F(EffectsTest, DirtAddsTheCallersVelocity)
{
    // Dirt takes three draws: heading, spin and speed, in that order.
    uint32_t s = rng_seed;
    fx_dirt(kX, kY, 2.5, -1, 1, 1, 0);
    Entity& e = *mid_pool.active_head;
    // Here the speed is 1 to 2.5 and the caller's (2.5, -1) is added to the clod's throw.
    double angle = rng_next(&s) % 140 - 70;
    rng_next(&s);   // spin
    double vx = 0, vy = 0;
    polar_to_velocity(angle, rng_unit(&s) * 1.5 + 1, &vx, &vy);
    EXPECT_DOUBLE_EQ(e.vx, vx + 2.5);
    EXPECT_DOUBLE_EQ(e.vy, vy - 1);
    // The clod keeps the spawn height as its floor.
    EXPECT_DOUBLE_EQ(dirt_floor(e), kY);
}

// Starting colours, and the second colour of the two-tone shards.
struct ColourCase {
    const char* name;
    void (*spawn)();
    const EntityPool* pool;
    // fval[0..2] at spawn.
    float start[3];
    float second[3];   // the change per tick, or a two-tone shard's second colour
};

// Each spawn here makes exactly one piece; the case asserts that before reading the piece at the
// head of its pool.
const ColourCase kColours[] = {
    {"orange red", [] { fx_shards_orange_red(kX, kY, 4, 180, 4, 1); }, &front_pool,
     {255, 128, 0}, {255, 0, 0}},
    {"orange green", [] { fx_shards_orange_green(kX, kY, 4, 180, 4, 1); }, &front_pool,
     {255, 128, 0}, {0, 255, 0}},
    {"magenta green", [] { fx_shards_magenta_green(kX, kY, 4, 180, 4, 1); }, &front_pool,
     {255, 0, 255}, {0, 255, 0}},
    {"black smoke", [] { fx_smoke_black(kX, kY, 1, 1, 1, 0); }, &mid_pool, {0, 0, 0},
     {0.88f, 0.6666667f, 0.5333333f}},
    {"purple smoke", [] { fx_smoke_purple(kX, kY, 1, 1, 1, 0); }, &mid_pool, {8, 0, 32},
     {-0.0533333f, 0.8533333f, 0.32f}},
    {"dirt", [] { fx_dirt(kX, kY, 0, 0, 1, 1, 0); }, &mid_pool, {0, 0, 0}, {1.77f, 1.35f, 0.9f}},
    {"scorch", [] { fx_scorch(kX, kY, 1, 0); }, &mid_pool, {0, 0, 0}, {0.354f, 0.27f, 0.18f}},
    {"cyan sparks", [] { fx_sparks_cyan_up(kX, kY, 1, 1, 0); }, &mid_pool, {0, 255, 255},
     {10.2f, 0, 0}},
    {"red sparks", [] { fx_sparks_red_all(kX, kY, 1, 1, 0); }, &mid_pool, {255, 0, 0},
     {0, 10.2f, 0}},
    {"aimed sparks", [] { fx_sparks_aimed(kX, kY, 0, 1, 1, 0); }, &mid_pool, {255, 255, 128},
     {0, -2.56f, -5.12f}},
};

TEST_F(EffectsTest, StartingColours)
{
    for (const ColourCase& c : kColours) {
        // The pools are emptied before each case; otherwise earlier pieces would sit in the same
        // pool.
        pools_reset();
        c.spawn();
        // A fatal failure here ends the whole test, so the later colour cases are not run.
        ASSERT_EQ(c.pool->count, 1) << c.name;
        const Entity& e = *c.pool->active_head;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(e.fval[i], c.start[i]) << c.name << " channel " << i;
            EXPECT_FLOAT_EQ(e.fval[3 + i], c.second[i]) << c.name << " channel " << i;
        }
    }
}

// The beam spark is a brightened copy of the pad's light colour, never darker than
// (192, 128, 128).
TEST_F(EffectsTest, BeamSparkColourFollowsThePadLight)
{
    // Maps the pad's light colour to the spark's expected starting colour. In the first and third
    // rows every channel sits on the floor; the second row's green is capped at 255.
    struct Case {
        float light[3];
        float spark[3];
    };
    const Case cases[] = {
        {{32, 32, 32}, {192, 128, 128}},
        {{128, 192, 100}, {192, 255, 163}},
        {{100, 64, 65}, {192, 128, 128}},
        {{130, 65, 70}, {193, 128, 133}},
    };
    // home_base_light is global, so it is saved and restored after the cases. The loop uses only
    // EXPECT checks, so the restore always runs.
    const float saved[3] = {home_base_light[0], home_base_light[1], home_base_light[2]};
    for (const Case& c : cases) {
        pools_reset();
        for (int i = 0; i < 3; ++i) {
            home_base_light[i] = c.light[i];
        }
        // Fired on the pad itself at y 404; the beam spark is still spawned there, unlike dirt and
        // scorch.
        fx_beam_spark(kHomeBaseX, 404, 70);
        Entity& e = *front_pool.active_head;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(e.fval[i], c.spark[i]) << "channel " << i;
        }
        EXPECT_EQ(e.vx, 0);
        // The spark rises straight up at 10 times its size, so sizes 0.75 to 1.25 give the table's
        // speeds of 7.5 to 12.5.
        EXPECT_NEAR(e.vy, -10 * effect_size(e), 1e-12);
        // The x lies within the spread argument 70 of the given point.
        EXPECT_LE(std::fabs(e.x - kHomeBaseX), 70);
        EXPECT_EQ(effect_flicker(e), 0);
    }
    for (int i = 0; i < 3; ++i) {
        home_base_light[i] = saved[i];
    }
}

// ---- bursts ----

// A run of like pieces in the order they were spawned into one pool.
struct Group {
    // One run of consecutive pieces of the same kind in one pool.
    const EntityKind* kind;
    int count;
    int life;
    double size;     // dval[0], or a scorch mark's width
    float green;     // starting green of sparks: 255 cyan, 0 red; -1 for other kinds
};

// Each pool's list has room for five groups; the longest list below uses four.
constexpr int kMaxGroups = 5;

struct BurstCase {
    const char* name;
    void (*spawn)();
    Group back[kMaxGroups];   // each list ends at the first group without a kind
    Group mid[kMaxGroups];
    Group front[kMaxGroups];
};

// A spark's starting green tells cyan from red; kNotSpark skips that check.
constexpr float kCyanSpark = 255;
constexpr float kRedSpark = 0;
constexpr float kNotSpark = -1;

// Each row lists every pool's pieces in spawn order. Comparing the two big dirt bursts shows the
// trailing argument moving the sparks from front_pool (1) to mid_pool (0), where they sit after
// the scorch. On the pad rows the scorch and dirt groups are missing.
const BurstCase kBursts[] = {
    {.name = "dirt burst", .spawn = [] { fx_dirt_burst(kX, 405, 1.25, 1); },
     .back = {},
     .mid = {{&scorch_kind, 1, 500, 1.25, kNotSpark}, {&dirt_kind, 5, 100, 5, kNotSpark},
             {&flash_kind, 1, 15, 1.25, kNotSpark}},
     .front = {{&spark_kind, 3, 25, 1.875, kCyanSpark}}},
    {.name = "big dirt burst", .spawn = [] { fx_dirt_burst_big(kX, 405, 1.0, 1); },
     .back = {},
     .mid = {{&scorch_kind, 1, 500, 2, kNotSpark}, {&dirt_kind, 5, 100, 6, kNotSpark},
             {&flash_kind, 1, 20, 1.5, kNotSpark}},
     .front = {{&spark_kind, 5, 25, 3, kCyanSpark}}},
    {.name = "big dirt burst in the middle", .spawn = [] { fx_dirt_burst_big(kX, 405, 1.0, 0); },
     .back = {},
     .mid = {{&scorch_kind, 1, 500, 2, kNotSpark}, {&spark_kind, 5, 25, 3, kCyanSpark},
             {&dirt_kind, 5, 100, 6, kNotSpark}, {&flash_kind, 1, 20, 1.5, kNotSpark}},
     .front = {}},
    {.name = "blast", .spawn = [] { fx_blast(kX, 405, 1.25, 2); },
     .back = {{&scorch_kind, 1, 500, 1.25, kNotSpark}, {&spark_kind, 3, 25, 1.875, kRedSpark},
              {&dirt_kind, 5, 100, 5, kNotSpark}, {&flash_warm_kind, 1, 15, 1.25, kNotSpark}},
     .mid = {},
     .front = {}},
    {.name = "big blast", .spawn = [] { fx_blast_big(kX, 405, 2.0, 0); },
     .back = {},
     .mid = {{&scorch_kind, 1, 500, 2, kNotSpark}, {&spark_kind, 5, 25, 3, kRedSpark},
             {&dirt_kind, 5, 100, 6, kNotSpark}, {&flash_warm_kind, 1, 20, 1.5, kNotSpark}},
     .front = {}},
    {.name = "pop", .spawn = [] { fx_pop(kX, 405, 1.0, 1); },
     .back = {},
     .mid = {},
     .front = {{&spark_kind, 5, 25, 1.5, kRedSpark}, {&ring_warm_kind, 1, 15, 1, kNotSpark}}},
    {.name = "hit", .spawn = [] { fx_hit(kX, 405, 1.25, 1); },
     .back = {},
     .mid = {},
     .front = {{&spark_kind, 5, 25, 1.875, kCyanSpark}, {&ring_kind, 1, 15, 1.25, kNotSpark}}},
    // On the home base's pad the ground marks are left out; the rest still shows.
    {.name = "dirt burst on the pad", .spawn = [] { fx_dirt_burst(kHomeBaseX - 24, 405, 1.0, 1); },
     .back = {},
     .mid = {{&flash_kind, 1, 15, 1, kNotSpark}},
     .front = {{&spark_kind, 3, 25, 1.5, kCyanSpark}}},
    {.name = "blast on the pad", .spawn = [] { fx_blast(kHomeBaseX + 50, 405, 1.0, 0); },
     .back = {},
     .mid = {{&spark_kind, 3, 25, 1.5, kRedSpark}, {&flash_warm_kind, 1, 15, 1, kNotSpark}},
     .front = {}},
};

// Matches the pool's pieces against the groups in order: next counts the pieces used so far. A
// group list that runs past the pool stops at the ASSERT, which returns from this helper only, so
// the caller still checks its other pools.
void expect_groups(const char* burst, const char* layer, const EntityPool& pool,
                   const Group* want)
{
    std::vector<Entity*> got = pool_entities(pool);
    size_t next = 0;
    for (int g = 0; g < kMaxGroups && want[g].kind; ++g) {
        const Group& w = want[g];
        for (int i = 0; i < w.count; ++i, ++next) {
            ASSERT_LT(next, got.size()) << burst << ", " << layer << ": too few pieces";
            const Entity& e = *got[next];
            EXPECT_EQ(e.kind, w.kind) << burst << ", " << layer << " piece " << next;
            EXPECT_EQ(e.life, w.life) << burst << ", " << layer << " piece " << next;
            // A scorch's width is in dval[2], as in the table's size_slot.
            double size = w.kind == &scorch_kind ? e.dval[2] : e.dval[0];
            EXPECT_DOUBLE_EQ(size, w.size) << burst << ", " << layer << " piece " << next;
            if (w.green != kNotSpark) {
                EXPECT_FLOAT_EQ(e.fval[1], w.green) << burst << ", " << layer << " piece " << next;
            }
        }
    }
    // Pieces left over after the last group count as too many.
    EXPECT_EQ(got.size(), next) << burst << ", " << layer << ": too many pieces";
}

// The pools are reset before each burst, so each one is checked against empty pools.
TEST_F(EffectsTest, BurstsSpawnTheirPiecesInOrder)
{
    for (const BurstCase& c : kBursts) {
        pools_reset();
        c.spawn();
        expect_groups(c.name, "back", back_pool, c.back);
        expect_groups(c.name, "middle", mid_pool, c.mid);
        expect_groups(c.name, "front", front_pool, c.front);
    }
}

// ---- the home base's pad ----

TEST_F(EffectsTest, NoDirtOrScorchOnTheHomeBasePad)
{
    // With y below 435, the edge x values 4124 and 4324 are marked but 4124.5 and 4323.5 are not,
    // so the pad is open at both x ends. At x 4200, y 435 is marked but 434.9 is not. The point
    // (4224, 0) lies high above the pad and is still swallowed.
    struct Case {
        double x, y;
        bool marked;
    };
    const Case cases[] = {
        {4200, 410, false},  {4200, 435, true},    {4324, 410, true},  {4124, 410, true},
        {4124.5, 410, false}, {4323.5, 410, false}, {4200, 434.9, false}, {4224, 0, false},
        {4200, 450, true},
    };
    for (const Case& c : cases) {
        pools_reset();
        fx_dirt(c.x, c.y, 0, 0, 1, 3, 0);
        fx_scorch(c.x, c.y, 1, 0);
        // A marked point holds three clods plus one scorch, all in mid_pool because the trailing
        // argument is 0.
        EXPECT_EQ(mid_pool.count, c.marked ? 4 : 0) << "at " << c.x << ", " << c.y;
    }
}

// Nothing is drawn from the generator when the pad swallows a spawn.
TEST_F(EffectsTest, ThePadDrawsNothing)
{
    // The pad check comes before any draw, so a swallowed spawn leaves the seed, and every later
    // random value, unchanged.
    uint32_t before = rng_seed;
    fx_dirt(4200, 410, 0, 0, 1, 5, 0);
    EXPECT_EQ(rng_seed, before);
}

}  // namespace
