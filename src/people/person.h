// One person's fields in its Entity record, and the figures that draw the four kinds.
#pragma once
#include "world/entity.h"

// Fade-in progress of an appearing person, 0 to 1.
inline double& person_fade(Entity& e) { return e.dval[0]; }
// Walking direction: -1 left, 0 standing, +1 right.
inline int32_t& person_dir(Entity& e) { return e.ival[0]; }
// Non-zero for a person set down from the saucer, who heads for the home base.
inline int32_t& person_unloaded(Entity& e) { return e.ival[1]; }
// Non-zero once the person is killed: already taken off people_alive and counted lost, so
// that the pool's release of the record does not count them out a second time.
inline float& person_killed(Entity& e) { return e.fval[0]; }

// People stand here once settled; they come out of the prisons and the saucer one unit higher.
constexpr double kPersonGroundY = 403.0;
constexpr double kPersonSpawnY = 402.0;
// A walker hops once every this many units of ground; the figure's stride follows it too.
constexpr double kPersonStride = 18.0;

void person_draw_walking(Entity* e, double screen_x, double y);
void person_draw_standing(Entity* e, double screen_x, double y);
void person_draw_appearing(Entity* e, double screen_x, double y);
