// World checks for long games: each finds the first thing that no longer holds.
#include "support/world_checks.h"

#include <cmath>
#include <string>

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "gfx/view.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "sortie/scoring.h"
#include "world/entity.h"

namespace {

bool is_person(const Entity* e)
{
    return e->kind == &person_appear_kind || e->kind == &person_walk_kind ||
           e->kind == &person_stand_kind || e->kind == &person_lift_kind;
}

bool is_finite(double v) { return std::isfinite(v); }

// The active list holds count distinct records of the pool, linked both ways; the free list
// holds the rest; no record is on both.
std::string pool_broken(const EntityPool& pool, const char* name)
{
    bool seen[kPoolSize] = {};
    int active = 0;
    const Entity* prev = nullptr;
    for (const Entity* e = pool.active_head; e; e = e->next) {
        const long i = e - pool.records;
        if (i < 0 || i >= kPoolSize)
            return std::string(name) + ": a record outside the pool is on the active list";
        if (seen[i])
            return std::string(name) + ": a record is twice on the active list";
        seen[i] = true;
        if (e->prev != prev)
            return std::string(name) + ": a back link is wrong";
        if (!e->kind)
            return std::string(name) + ": a live record has no kind";
        if (!is_finite(e->x) || !is_finite(e->y) || !is_finite(e->vx) || !is_finite(e->vy))
            return std::string(name) + ": a position or velocity is not finite";
        prev = e;
        ++active;
    }
    if (prev != pool.active_tail)
        return std::string(name) + ": the tail is not the last record";
    if (active != pool.count)
        return std::string(name) + ": count " + std::to_string(pool.count) + " but " +
               std::to_string(active) + " on the active list";
    int free = 0;
    for (const Entity* e = pool.free_head; e; e = e->next) {
        const long i = e - pool.records;
        if (i < 0 || i >= kPoolSize || seen[i])
            return std::string(name) + ": a record is on both lists, or twice free";
        seen[i] = true;
        ++free;
    }
    if (active + free != kPoolSize)
        return std::string(name) + ": records lost from both lists";
    return "";
}

}  // namespace

int people_outside()
{
    int n = 0;
    // A person killed by a blast after the mid pool's walk (a shell from the front pool)
    // is already lost; the next walk takes them out of the list.
    for (const Entity* e = mid_pool.active_head; e; e = e->next)
        n += is_person(e) && e->life != 0;
    return n;
}

int people_in_prisons()
{
    int n = 0;
    for (int i = 0; i < prison_count; ++i)
        n += prisons[i].people;
    return n;
}

std::string world_broken(bool count_people)
{
    for (auto [pool, name] : {std::pair{&back_pool, "back_pool"}, std::pair{&mid_pool, "mid_pool"},
                              std::pair{&front_pool, "front_pool"}}) {
        std::string broken = pool_broken(*pool, name);
        if (!broken.empty())
            return broken;
    }
    if (!is_finite(saucer.x) || !is_finite(saucer.y) || !is_finite(saucer.vx) || !is_finite(saucer.vy))
        return "the saucer's position or velocity is not finite";
    if (!is_finite(tank.x) || !is_finite(tank.y) || !is_finite(tank.speed))
        return "the tank's position or speed is not finite";
    if (!is_finite(chopper.x) || !is_finite(chopper.y) || !is_finite(chopper.vx) || !is_finite(chopper.vy))
        return "the chopper's position or velocity is not finite";
    for (const Jet& jet : jets) {
        if (!is_finite(jet.x) || !is_finite(jet.y) || !is_finite(jet.vy) || !is_finite(jet.pitch))
            return "a jet's position, climb or pitch is not finite";
    }
    for (int i = 0; i < emplacement_count; ++i) {
        if (!is_finite(emplacements[i].angle) || !is_finite(emplacements[i].rise))
            return "an installation's turret angle or rise is not finite";
    }
    if (!(zoom >= 1.0 && zoom <= 7.0))
        return "zoom " + std::to_string(zoom) + " outside 1..7";
    if (saucers_left < -1 || saucers_left > 3)
        return "saucers_left " + std::to_string(saucers_left);
    if (score < 0)
        return "score " + std::to_string(score);
    if (!count_people)
        return "";
    const int accounted =
        saucer.aboard + people_outside() + people_in_prisons() + people_lost + people_saved;
    if (accounted != people_placed)
        return "people: aboard " + std::to_string(saucer.aboard) + " + outside " +
               std::to_string(people_outside()) + " + inside " + std::to_string(people_in_prisons()) +
               " + lost " + std::to_string(people_lost) + " + saved " + std::to_string(people_saved) +
               " != placed " + std::to_string(people_placed);
    return "";
}
