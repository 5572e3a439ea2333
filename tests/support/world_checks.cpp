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
    // Shared by both walks, so a record already met on the active list is caught again on the free
    // list.
    bool seen[kPoolSize] = {};
    int active = 0;
    const Entity* prev = nullptr;
    for (const Entity* e = pool.active_head; e; e = e->next) {
        // Pointer difference gives the record's index; anything outside 0..kPoolSize-1 is not from
        // this pool's array.
        const long i = e - pool.records;
        if (i < 0 || i >= kPoolSize)
            return std::string(name) + ": a record outside the pool is on the active list";
        if (seen[i])
            return std::string(name) + ": a record is twice on the active list";
        seen[i] = true;
        // The head's prev must be null, and each later record's prev must be the record walked
        // just before it.
        if (e->prev != prev)
            return std::string(name) + ": a back link is wrong";
        if (!e->kind)
            return std::string(name) + ": a live record has no kind";
        if (!is_finite(e->x) || !is_finite(e->y) || !is_finite(e->vx) || !is_finite(e->vy))
            return std::string(name) + ": a position or velocity is not finite";
        prev = e;
        ++active;
    }
    // After the walk prev is the last record, or null for an empty list, which the tail must then
    // match.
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
    // Every record must be on exactly one list; with the duplicate checks above, a smaller sum
    // means some were dropped from both.
    if (active + free != kPoolSize)
        return std::string(name) + ": records lost from both lists";
    // An empty string means the pool is intact.
    return "";
}

}  // namespace

PeopleCount people_count()
{
    PeopleCount c{};
    for (const Entity* e = mid_pool.active_head; e; e = e->next) {
        if (!is_person(e))
            continue;
        // Records with life 0 are still on the active list; they count as killed, not alive, and
        // are not checked for lifting.
        if (e->life == 0) {
            c.killed += 1;
            continue;
        }
        c.alive += 1;
        c.lifting += e->kind == &person_lift_kind;
    }
    c.aboard = saucer.aboard;
    // Only the first prison_count prisons are summed.
    for (int i = 0; i < prison_count; ++i)
        c.inside += prisons[i].people;
    c.lost = people_lost;
    c.saved = people_saved;
    return c;
}

namespace {

std::string people_broken(bool count_all)
{
    const PeopleCount c = people_count();
    const std::string seen = "alive " + std::to_string(c.alive) + " (lifting " + std::to_string(c.lifting) +
                             "), killed " + std::to_string(c.killed) + ", aboard " + std::to_string(c.aboard) +
                             ", inside " + std::to_string(c.inside) + ", lost " + std::to_string(c.lost) +
                             ", saved " + std::to_string(c.saved);
    // The counters the game reads must say what the people are.
    if (people_alive != c.alive + c.aboard)
        return "people: people_alive " + std::to_string(people_alive) + " but " + seen;
    if (people_lifting != c.lifting)
        return "people: people_lifting " + std::to_string(people_lifting) + " but " + seen;
    // A killed person's record waits for the pool's walk, already counted lost.
    if (c.killed > c.lost)
        return "people: more killed records than lost, " + seen;
    // Full conservation is checked only when asked for; every placed person must be exactly one of
    // alive, aboard, inside, lost or saved.
    if (count_all && c.alive + c.aboard + c.inside + c.lost + c.saved != people_placed)
        return "people: " + seen + " do not add up to the " + std::to_string(people_placed) + " placed";
    return "";
}

}  // namespace

std::string world_broken(bool count_people)
{
    // Pools are checked back, then mid, then front, and the first broken one's message is
    // returned.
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
    // Written as a negated range test so that a NaN zoom also fails.
    if (!(zoom >= 1.0 && zoom <= 7.0))
        return "zoom " + std::to_string(zoom) + " outside 1..7";
    if (saucers_left < -1 || saucers_left > 3)
        return "saucers_left " + std::to_string(saucers_left);
    if (score < 0)
        return "score " + std::to_string(score);
    // The people checks come last, so a broken pool or non-finite position is reported before any
    // people count.
    return people_broken(count_people);
}
