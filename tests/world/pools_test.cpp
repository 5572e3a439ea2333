// The entity pools: taking and releasing records, the sink of a full pool, lifetimes,
// records spawned during the update walk, and the draw walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/view.h"
#include "world/entity.h"
#include "world/kinds.h"

namespace {

// Every test entity counts its own calls: ival[0] updates, ival[1] expires.
std::vector<std::string> call_log;   // "<pool>:<record index>" per update, in call order

// Tells the pool by the address range of its records. Anything that is neither a back nor a mid
// record, including every sink, is reported as "front".
const char* pool_name(const Entity* e)
{
    if (e >= back_pool.records && e < back_pool.records + kPoolSize)
        return "back";
    if (e >= mid_pool.records && e < mid_pool.records + kPoolSize)
        return "mid";
    return "front";
}

void counting_update(Entity* e)
{
    e->ival[0] += 1;
    call_log.push_back(pool_name(e));
}
void counting_expire(Entity* e) { e->ival[1] += 1; }

int draws = 0;
double drawn_screen_x = 0.0;
double drawn_y = 0.0;
void counting_draw(Entity*, double screen_x, double y)
{
    draws += 1;
    drawn_screen_x = screen_x;
    drawn_y = y;
}

constexpr EntityKind counting_kind = {.update = counting_update, .draw = counting_draw, .expire = counting_expire};

// Overwrites the kind, life, position, velocity and both counters, so a reused record starts
// clean. It returns the record so it can wrap entity_spawn or pool_take.
Entity* fill(Entity* e, int life)
{
    e->kind = &counting_kind;
    e->life = life;
    e->x = e->y = e->vx = e->vy = 0.0;
    e->ival[0] = e->ival[1] = 0;
    return e;
}

// A spawner makes one child on its first update, into a chosen pool and end.
EntityPool* child_pool = nullptr;
// child stays null until the first spawner update makes it, so each spawner makes exactly one
// child. Each case resets it.
int child_at_front = 0;
int child_life = 0;
Entity* child = nullptr;

void spawner_update(Entity* e)
{
    counting_update(e);
    if (!child)
        child = fill(pool_take(child_pool, child_at_front), child_life);
}

constexpr EntityKind spawner_kind = {.update = spawner_update, .draw = counting_draw, .expire = counting_expire};

class Pools : public ::testing::Test {
protected:
    // scroll_x is set to 0 so that, unless a test changes it, a drawn screen x equals the world x.
    void SetUp() override
    {
        pools_reset();
        call_log.clear();
        draws = 0;
        child = nullptr;
        scroll_x = 0.0;
    }
};

// Walks the active list both ways and checks it against count and the given records.
void expect_active(const EntityPool& pool, const std::vector<const Entity*>& want)
{
    // A count mismatch stops the test at once, and so does the first wrong record, so the walk
    // never follows a bad next pointer.
    ASSERT_EQ(pool.count, static_cast<int>(want.size()));
    const Entity* e = pool.active_head;
    const Entity* before = nullptr;
    for (const Entity* w : want) {
        ASSERT_EQ(e, w);
        // Each record's prev must be the one visited before it, and the head's prev must be null.
        EXPECT_EQ(e->prev, before);
        before = e;
        e = e->next;
    }
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(pool.active_tail, before);
}

// Every take before the pool is full hands out records in storage order. After that, the shared
// sink is handed out and count stays at kPoolSize.
TEST_F(Pools, FullPoolHandsOutItsSinkWhichIsNeverUpdatedOrDrawn)
{
    for (int i = 0; i < kPoolSize; ++i) {
        Entity* e = fill(entity_spawn(LAYER_FRONT), -1);
        ASSERT_EQ(e, &front_pool.records[i]);
        EXPECT_FALSE(entity_is_sink(e));
    }
    Entity* extra = fill(entity_spawn(LAYER_FRONT), -1);
    EXPECT_EQ(extra, &front_pool.sink);
    EXPECT_TRUE(entity_is_sink(extra));
    EXPECT_EQ(front_pool.count, kPoolSize);
    // A second failed take overwrites the same sink.
    EXPECT_EQ(entity_spawn(LAYER_FRONT), &front_pool.sink);

    // fill gave the sink counting_kind, yet its update counter stays 0 and only the kPoolSize real
    // records are drawn. So the walks skip the sink whatever kind it holds.
    pools_update();
    pool_draw(&front_pool);
    EXPECT_EQ(front_pool.sink.ival[0], 0);
    EXPECT_EQ(draws, kPoolSize);
    EXPECT_EQ(front_pool.count, kPoolSize);
}

TEST_F(Pools, SinkOfMidPoolIsRecognised)
{
    for (int i = 0; i < kPoolSize; ++i)
        EXPECT_FALSE(entity_is_sink(&mid_pool.records[i]));
    EXPECT_TRUE(entity_is_sink(&mid_pool.sink));
}

TEST_F(Pools, SpawnLayerChoosesThePool)
{
    struct Case {
        int layer;
        EntityPool* pool;
    };
    // Layer 0 goes to mid, 1 to front and 2 to back. The out-of-range layers 3 and -1 also land in
    // mid.
    const Case cases[] = {
        {.layer = 0, .pool = &mid_pool},   {.layer = 1, .pool = &front_pool},
        {.layer = 2, .pool = &back_pool},  {.layer = 3, .pool = &mid_pool},
        {.layer = -1, .pool = &mid_pool},
    };
    for (const Case& c : cases) {
        pools_reset();
        Entity* e = entity_spawn(c.layer);
        EXPECT_EQ(e, &c.pool->records[0]) << "layer " << c.layer;
        EXPECT_EQ(c.pool->count, 1) << "layer " << c.layer;
        EXPECT_EQ(c.pool->active_tail, e) << "layer " << c.layer;
    }
}

TEST_F(Pools, LifeCountsTheUpdatesBeforeExpiry)
{
    struct Case {
        int life;
        int ticks;
        int updates;    // after that many ticks
        int expires;
        int active;     // still on the active list
    };
    // A record with life N is updated N + 1 times and expires at the end of the last of those
    // ticks. So life 0 gives one update and one expiry, and life 3 is still active after 3 ticks
    // but gone after 4. Life -1 never expires, and an expired record is never updated again.
    const Case cases[] = {
        {.life = 0, .ticks = 1, .updates = 1, .expires = 1, .active = 0},
        {.life = 0, .ticks = 3, .updates = 1, .expires = 1, .active = 0},
        {.life = 3, .ticks = 3, .updates = 3, .expires = 0, .active = 1},
        {.life = 3, .ticks = 4, .updates = 4, .expires = 1, .active = 0},
        {.life = -1, .ticks = 500, .updates = 500, .expires = 0, .active = 1},
    };
    for (const Case& c : cases) {
        pools_reset();
        Entity* e = fill(entity_spawn(LAYER_MID), c.life);
        for (int t = 0; t < c.ticks; ++t)
            pools_update();
        EXPECT_EQ(e->ival[0], c.updates) << "life " << c.life << ", " << c.ticks << " ticks";
        EXPECT_EQ(e->ival[1], c.expires) << "life " << c.life << ", " << c.ticks << " ticks";
        EXPECT_EQ(mid_pool.count, c.active) << "life " << c.life << ", " << c.ticks << " ticks";
        if (!c.active) {
            // Released records go to the head of the free list, so the next take reuses this one
            // first.
            EXPECT_EQ(mid_pool.free_head, e) << "a released record is the next one handed out";
        }
    }
}

TEST_F(Pools, UpdateSeesTheMovedPositionAndThePreviousOne)
{
    struct Seen {
        double x, y, prev_x, prev_y;
    };
    // The seen values are static so the lambda can write them without a capture, which it must not
    // have if it is to serve as a plain function pointer.
    static Seen seen;
    constexpr EntityKind watcher = {
        .update = [](Entity* e) { seen = {e->x, e->y, e->prev_x, e->prev_y}; },
        .draw = entity_draw_nothing,
        .expire = entity_no_op,
    };
    Entity* e = entity_spawn(LAYER_BACK);
    e->kind = &watcher;
    e->life = -1;
    e->x = 10.0;
    e->y = 20.0;
    e->vx = 1.5;
    e->vy = -2.0;
    pools_update();
    // Velocity is applied before the update is called, and the old position is kept. So 10 + 1.5
    // gives 11.5 and 20 - 2 gives 18, while prev stays 10 and 20.
    EXPECT_DOUBLE_EQ(seen.prev_x, 10.0);
    EXPECT_DOUBLE_EQ(seen.prev_y, 20.0);
    EXPECT_DOUBLE_EQ(seen.x, 11.5);
    EXPECT_DOUBLE_EQ(seen.y, 18.0);
}

TEST_F(Pools, UpdatesRunBackThenMidThenFrontInListOrder)
{
    fill(entity_spawn(LAYER_FRONT), -1);
    fill(entity_spawn(LAYER_MID), -1);
    fill(entity_spawn(LAYER_BACK), -1);
    fill(entity_spawn(LAYER_MID), -1);
    pools_update();
    // The pools run back, mid, front whatever order the records were spawned in. Within mid the
    // two records keep their spawn order, because a take at the back appends.
    EXPECT_EQ(call_log, (std::vector<std::string>{"back", "mid", "mid", "front"}));
}

TEST_F(Pools, RecordSpawnedDuringTheWalkStartsInThisTickOnlyAtTheBackOfAPoolStillToBeWalked)
{
    struct Case {
        const char* what;
        EntityPool* spawner_pool;
        EntityPool* pool;
        int at_front;
        int first_tick_updates;   // the child's updates in the tick of its spawn
    };
    // A child spawned during the walk is updated in the same tick only when the walk has yet to
    // reach it. That means the back of the pool being walked, or a pool walked later. A child at
    // the front of the current pool, or in the already walked back pool, waits for the next tick.
    const Case cases[] = {
        {.what = "back of the same pool", .spawner_pool = &mid_pool, .pool = &mid_pool, .at_front = 0,
         .first_tick_updates = 1},
        {.what = "front of the same pool", .spawner_pool = &mid_pool, .pool = &mid_pool, .at_front = 1,
         .first_tick_updates = 0},
        {.what = "a pool walked later", .spawner_pool = &mid_pool, .pool = &front_pool, .at_front = 0,
         .first_tick_updates = 1},
        {.what = "a pool already walked", .spawner_pool = &mid_pool, .pool = &back_pool, .at_front = 0,
         .first_tick_updates = 0},
    };
    for (const Case& c : cases) {
        pools_reset();
        child = nullptr;
        child_pool = c.pool;
        child_at_front = c.at_front;
        child_life = 3;
        // at_front 0 appends the spawner at the back of its pool.
        Entity* spawner = pool_take(c.spawner_pool, 0);
        fill(spawner, -1)->kind = &spawner_kind;
        pools_update();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->ival[0], c.first_tick_updates) << c.what;
        // life 3 gives four updates in all, whichever tick they start in.
        for (int t = 0; t < 5; ++t)
            pools_update();
        // Six ticks in all are enough for the child to finish, whether it started in the first
        // tick or the second.
        EXPECT_EQ(child->ival[0], 4) << c.what;
        EXPECT_EQ(child->ival[1], 1) << c.what;
    }
}

TEST_F(Pools, ReleaseMendsTheListEnds)
{
    struct Case {
        const char* what;
        int records;
        int released;
        std::vector<int> left;   // record indices still active, in list order
        int follower;            // the record returned, -1 for none
    };
    // The returned record is the one after the released record, so a walk can carry on from it. It
    // is null when the tail is released.
    const Case cases[] = {
        {.what = "only", .records = 1, .released = 0, .left = {}, .follower = -1},
        {.what = "head", .records = 3, .released = 0, .left = {1, 2}, .follower = 1},
        {.what = "tail", .records = 3, .released = 2, .left = {0, 1}, .follower = -1},
        {.what = "middle", .records = 3, .released = 1, .left = {0, 2}, .follower = 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pools_reset();
        for (int i = 0; i < c.records; ++i)
            pool_take(&mid_pool, 0);
        Entity* follower = pool_release(&mid_pool, &mid_pool.records[c.released]);
        EXPECT_EQ(follower, c.follower < 0 ? nullptr : &mid_pool.records[c.follower]);
        std::vector<const Entity*> want;
        for (int i : c.left)
            want.push_back(&mid_pool.records[i]);
        expect_active(mid_pool, want);
        EXPECT_EQ(mid_pool.free_head, &mid_pool.records[c.released]);
    }
}

TEST_F(Pools, TakeAtTheFrontLinksBeforeTheHead)
{
    Entity* a = pool_take(&back_pool, 0);
    Entity* b = pool_take(&back_pool, 1);
    Entity* c = pool_take(&back_pool, 0);
    Entity* d = pool_take(&back_pool, 1);
    // Each take with at_front 1 goes before the current head, and each take with at_front 0 goes
    // after the tail. So a; b a; b a c; d b a c.
    expect_active(back_pool, {d, b, a, c});
}

TEST_F(Pools, ResetHandsOutRecordsInStorageOrderAndReusesTheLastReleasedFirst)
{
    // Dirty every pool first: the reset must rebuild each free list whatever was there.
    for (int i = 0; i < 10; ++i)
        fill(entity_spawn(i % 3), 0);
    pools_update();
    fill(entity_spawn(LAYER_MID), -1);
    pools_reset();

    for (EntityPool* pool : {&back_pool, &mid_pool, &front_pool}) {
        EXPECT_EQ(pool->count, 0);
        EXPECT_EQ(pool->active_head, nullptr);
        EXPECT_EQ(pool->active_tail, nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pool_take(pool, 0), &pool->records[i]);
        // Releasing 1 and then 3 leaves 3 at the head of the free list. Takes therefore give 3,
        // then 1, and then the untouched record 4.
        pool_release(pool, &pool->records[1]);
        pool_release(pool, &pool->records[3]);
        EXPECT_EQ(pool_take(pool, 0), &pool->records[3]);
        EXPECT_EQ(pool_take(pool, 0), &pool->records[1]);
        EXPECT_EQ(pool_take(pool, 0), &pool->records[4]);
    }
    // The whole free list is in storage order and ends after the last record.
    pools_reset();
    int n = 0;
    // The free list links through next, so this walk must visit all kPoolSize records in storage
    // order and end on null.
    for (Entity* e = front_pool.free_head; e; e = e->next, ++n)
        ASSERT_EQ(e, &front_pool.records[n]);
    EXPECT_EQ(n, kPoolSize);
}

TEST_F(Pools, DrawGivesTheScreenXAndTheWorldY)
{
    Entity* e = fill(entity_spawn(LAYER_MID), -1);
    e->x = 1000.0;
    e->y = 402.0;
    scroll_x = 640.0;
    pool_draw(&mid_pool);
    EXPECT_EQ(draws, 1);
    // Draw x is the world x less scroll_x, so 1000 - 640 = 360. The y is passed through
    // unscrolled.
    EXPECT_DOUBLE_EQ(drawn_screen_x, 360.0);
    EXPECT_DOUBLE_EQ(drawn_y, 402.0);
}

TEST_F(Pools, MidPoolWalkVisitsTheActiveRecords)
{
    Entity* a = fill(entity_spawn(LAYER_MID), -1);
    Entity* b = fill(entity_spawn(LAYER_MID), -1);
    // Walking the mid pool with these two functions gives the records in spawn order and ends on
    // null.
    EXPECT_EQ(mid_pool_first(), a);
    EXPECT_EQ(entity_next(a), b);
    EXPECT_EQ(entity_next(b), nullptr);
}

}  // namespace
