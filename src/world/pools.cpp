// The three static entity pools: take, release, the update walk and the draw walk.
#include "world/entity.h"

#include <cstring>

#include "gfx/view.h"

EntityPool back_pool;
EntityPool mid_pool;
EntityPool front_pool;

namespace {

void pool_reset(EntityPool* pool)
{
    // Zeroes the lists, the count, every record and the sink, so no record is active and every
    // kind pointer is null until a take.
    std::memset(static_cast<void*>(pool), 0, sizeof(*pool));
    // Chains records 0 to 254 to their successors in order; record 255 keeps the null next from
    // the memset, which ends the free list.
    for (int i = 0; i < kPoolSize - 1; ++i)
        pool->records[i].next = &pool->records[i + 1];
    pool->free_head = &pool->records[0];
}

}  // namespace

void pools_reset()
{
    pool_reset(&back_pool);
    pool_reset(&mid_pool);
    pool_reset(&front_pool);
}

Entity* pool_take(EntityPool* pool, int at_front)
{
    Entity* e = pool->free_head;
    // The sink is not linked or counted, so a caller can fill it like any record and nothing
    // updates or draws it.
    if (!e)
        return &pool->sink;
    pool->free_head = e->next;
    // Linking at the head makes the record the first updated and drawn. entity_spawn always
    // appends, so a newer entity draws over older ones in its pool.
    if (at_front) {
        e->next = pool->active_head;
        if (pool->active_head)
            pool->active_head->prev = e;
        else
            pool->active_tail = e;
        e->prev = nullptr;
        pool->active_head = e;
    } else {
        e->prev = pool->active_tail;
        if (pool->active_tail)
            pool->active_tail->next = e;
        else
            pool->active_head = e;
        e->next = nullptr;
        pool->active_tail = e;
    }
    pool->count += 1;
    return e;
}

Entity* entity_spawn(int layer)
{
    switch (layer) {
    case LAYER_FRONT:
        return pool_take(&front_pool, 0);
    case LAYER_BACK:
        return pool_take(&back_pool, 0);
    default:
        return pool_take(&mid_pool, 0);
    }
}

Entity* pool_release(EntityPool* pool, Entity* e)
{
    // Kept before e->next is overwritten to join the free list, so the update walk can carry on
    // from here.
    Entity* follower = e->next;
    if (e->prev)
        e->prev->next = e->next;
    else
        pool->active_head = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else
        pool->active_tail = e->prev;
    e->prev = nullptr;
    // The freed record goes on top of the free list, so the next take reuses it first.
    e->next = pool->free_head;
    pool->free_head = e;
    pool->count -= 1;
    return follower;
}

void pool_update(EntityPool* pool)
{
    Entity* e = pool->active_head;
    while (e) {
        e->prev_x = e->x;
        e->prev_y = e->y;
        e->x += e->vx;
        e->y += e->vy;
        // The kind sees the moved position, and prev_x and prev_y still hold where the tick began.
        // An entity this update spawns into the same pool is appended at the tail and is reached
        // later in this same walk.
        e->kind->update(e);
        // Checked after update, so update can set life to 0 to expire the entity this tick. Life 2
        // gets updates at 2, 1 and 0 and is released on the third.
        if (e->life != 0) {
            // A negative life keeps falling and in practice never reaches 0.
            e->life = static_cast<int32_t>(static_cast<uint32_t>(e->life) - 1u);
            e = e->next;
        } else {
            // Runs while the record is still linked and its fields intact.
            e->kind->expire(e);
            e = pool_release(pool, e);
        }
    }
}

void pools_update()
{
    pool_update(&back_pool);
    pool_update(&mid_pool);
    pool_update(&front_pool);
}

void pool_draw(const EntityPool* pool)
{
    // The records are scattered through the pool and a frame's pixels push them out of the
    // caches: the next one is fetched while this one is drawn.
    for (Entity* e = pool->active_head; e; e = e->next) {
        __builtin_prefetch(e->next);
        e->kind->draw(e, e->x - scroll_x, e->y);
    }
}

bool entity_is_sink(const Entity* e) { return e == &mid_pool.sink || e == &front_pool.sink; }

Entity* mid_pool_first() { return mid_pool.active_head; }

Entity* entity_next(const Entity* e) { return e->next; }
