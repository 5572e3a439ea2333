// Pooled game objects: the Entity record, its kind table and the three static pools.
// Pools are emptied by pools_reset at every game set-up and sortie change.
#pragma once
#include <cstdint>

struct Entity;

// The behaviour of a kind of Entity; the table's address is the kind's identity.
struct EntityKind {
    void (*update)(Entity* e);                          // once per tick, after the velocity is added
    void (*draw)(Entity* e, double screen_x, double y); // screen_x = x - scroll_x, y = world y
    void (*expire)(Entity* e);                          // the tick life reaches 0, before release
};

struct Entity {
    const EntityKind* kind;
    int32_t life;            // ticks left; N gives N + 1 updates; negative lives until set to 0
    double x, y;             // world position
    double prev_x, prev_y;   // position at the start of this tick
    double vx, vy;           // world units per tick
    double angle;            // degrees, 0 up the screen, 90 right
    float fval[6];           // kind-specific storage
    double dval[3];
    int32_t ival[2];
    Entity* next;
    Entity* prev;
};

constexpr int kPoolSize = 256;

struct EntityPool {
    int32_t count;
    Entity* active_head;
    Entity* active_tail;
    Entity* free_head;
    Entity records[kPoolSize];
    Entity sink;    // handed out when no record is free; never linked, updated or drawn
};

extern EntityPool back_pool;   // drawn first, behind the scenery
extern EntityPool mid_pool;    // drawn after the ground installations
extern EntityPool front_pool;  // drawn over the saucer and its shots

enum : int { LAYER_MID = 0, LAYER_FRONT = 1, LAYER_BACK = 2 };

void pools_reset();
Entity* pool_take(EntityPool* pool, int at_front);
Entity* entity_spawn(int layer);     // 1 front_pool, 2 back_pool, anything else mid_pool
Entity* pool_release(EntityPool* pool, Entity* e);
void pools_update();
void pool_update(EntityPool* pool);
void pool_draw(const EntityPool* pool);
bool entity_is_sink(const Entity* e);
Entity* mid_pool_first();
Entity* entity_next(const Entity* e);
