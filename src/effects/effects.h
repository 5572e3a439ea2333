// Particles, debris and explosions: the effect kinds, their spawners and the fixed bursts.
// Every effect is a pooled Entity; x and y are world units, layer picks the pool
// (0 mid_pool, 1 front_pool, 2 back_pool) unless the kind lives in a fixed pool.
#pragma once

struct EntityKind;

// The effect kinds; a kind is identified by the address of its table.
extern const EntityKind shard_kind;
extern const EntityKind shard_two_tone_kind;
extern const EntityKind smoke_kind;
extern const EntityKind dirt_kind;
extern const EntityKind spark_kind;
extern const EntityKind flash_kind;
extern const EntityKind flash_warm_kind;
extern const EntityKind ring_kind;
extern const EntityKind ring_warm_kind;
extern const EntityKind scorch_kind;
extern const EntityKind beam_spark_kind;

// Spinning shards thrown out of (x, y) within spread degrees around straight up, in front_pool.
// colour is a packed makecol value.
void fx_shards(double x, double y, double size, double spread, double speed, int colour, int count);
void fx_shards_orange_red(double x, double y, double size, double spread, double speed, int count);
void fx_shards_orange_green(double x, double y, double size, double spread, double speed, int count);
void fx_shards_magenta_green(double x, double y, double size, double spread, double speed, int count);

// Smoke puffs rising from (x, y), each in its own random direction.
void fx_smoke_black(double x, double y, double speed, double size, int count, int layer);
void fx_smoke_purple(double x, double y, double speed, double size, int count, int layer);

// Dirt clods thrown up from the ground point (x, y), bouncing off y; (vx, vy) is added to each.
// Nothing is thrown on the home base's pad.
void fx_dirt(double x, double y, double vx, double vy, double size, int count, int layer);

// A fading scorch mark 20 * w wide on the ground at (x, y); none on the home base's pad.
void fx_scorch(double x, double y, double w, int layer);

// Sparks: a 120-degree fan around straight up, or all directions.
void fx_sparks_cyan_up(double x, double y, double size, int count, int layer);
void fx_sparks_red_up(double x, double y, double size, int count, int layer);
void fx_sparks_red_all(double x, double y, double size, int count, int layer);
void fx_sparks_cyan_all(double x, double y, double size, int count, int layer);
// Sparks within 45 degrees of heading.
void fx_sparks_aimed(double x, double y, double heading, double size, int count, int layer);

// Flickering half-discs and turning ten-sided rings that shrink to nothing over life ticks.
void fx_flash(double x, double y, double size, int life, int layer);
void fx_flash_warm(double x, double y, double size, int life, int layer);
void fx_ring(double x, double y, double size, int life, int layer);
void fx_ring_warm(double x, double y, double size, int life, int layer);

// One spark rising through the home base's lift beam, within spread of x; in front_pool.
void fx_beam_spark(double x, double y, double spread);

// Fixed bursts.
void fx_dirt_burst(double x, double y, double size, int layer);      // a cool ground hit
void fx_dirt_burst_big(double x, double y, double size, int layer);  // the same, larger
void fx_blast(double x, double y, double size, int layer);           // a warm ground hit
void fx_blast_big(double x, double y, double spark_size, int layer); // the same, larger
void fx_pop(double x, double y, double size, int layer);             // a warm burst in the air
void fx_hit(double x, double y, double size, int layer);             // a cool burst in the air
