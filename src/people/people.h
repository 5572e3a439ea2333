// The people: pooled walkers of four kinds, their counters, and blasts that kill them.
#pragma once

struct Entity;
struct EntityKind;

constexpr int kPeopleTotal = 64;   // people held in the prisons of a full landscape
constexpr int kPeopleOutMax = 16;  // at most this many out of the prisons at a time

extern const EntityKind person_appear_kind;
extern const EntityKind person_walk_kind;
extern const EntityKind person_stand_kind;
extern const EntityKind person_lift_kind;

// The counters of this game; people_reset clears them at every game set-up.
extern int people_alive;
extern int people_lost;
extern int people_saved;
extern int people_lifting;
extern int person_called;
// People actually placed in prisons this game (prisons_add raises it). When the landscape
// has no site left for the last prison, fewer than 64 exist, and the game counts from these.
// Holds 64 before the first set-up.
extern int people_placed;

void people_reset();
int people_remaining();                    // placed - lost - saved
int person_spawn(double x, int unloaded);  // -1 when a person was made
void people_kill_near(double x, double r); // people within r (plus their own size) of x die
void person_kill(Entity* e);
