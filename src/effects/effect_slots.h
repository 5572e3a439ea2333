// How the effect kinds use an Entity's spare storage, and their fixed lives; shared by the
// spawners and the kinds' handlers only.
#pragma once
#include <cstdint>

#include "world/entity.h"

// Lives in ticks. Each effect shrinks (and fades) over its whole life, so its shrink per
// tick is its starting size divided by its life.
constexpr int kShardLife = 300;
constexpr int kSmokeLife = 150;
constexpr int kDirtLife = 100;
constexpr int kSparkLife = 25;
constexpr int kScorchLife = 500;

// Every effect's size (circumradius or scale) is dval[0].
inline double& effect_size(Entity& e) { return e.dval[0]; }
// Size lost per tick by every kind but the shards.
inline double& effect_shrink(Entity& e) { return e.dval[1]; }
// Degrees turned per tick by smoke and dirt.
inline int32_t& effect_spin(Entity& e) { return e.ival[1]; }
// Tick counter whose bits make flashes, rings and beam sparks flicker or blink.
inline int32_t& effect_flicker(Entity& e) { return e.ival[0]; }

// A fading colour: (r, g, b) as floats in fval[0..2], changed by fval[3..5] every tick.
inline float* effect_colour(Entity& e) { return &e.fval[0]; }
inline float* effect_colour_change(Entity& e) { return &e.fval[3]; }

// Shards: spin in degrees per tick, shrink, polygon sides and one packed colour; the
// two-tone shards keep their second colour where a fading colour keeps its change.
inline double& shard_spin(Entity& e) { return e.dval[1]; }
inline double& shard_shrink(Entity& e) { return e.dval[2]; }
inline int32_t& shard_sides(Entity& e) { return e.ival[0]; }
inline int32_t& shard_colour(Entity& e) { return e.ival[1]; }
inline float* shard_second_colour(Entity& e) { return &e.fval[3]; }

// A dirt clod bounces off the ground height it was thrown from.
inline double& dirt_floor(Entity& e) { return e.dval[2]; }

// A scorch mark is 20 times this wide.
inline double& scorch_width(Entity& e) { return e.dval[2]; }
