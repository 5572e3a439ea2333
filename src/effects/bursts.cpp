// The fixed bursts: set sequences of effect spawners for ground hits, blasts, pops and hits.
#include "effects/effects.h"

#include "world/entity.h"

namespace {

constexpr int kSmallBurstSparks = 3;
constexpr int kBigBurstSparks = 5;
constexpr int kBurstClods = 5;
constexpr int kAirBurstSparks = 5;
constexpr int kBurstLife = 15;      // ticks a burst's flash or ring lasts
constexpr int kBigBurstLife = 20;
constexpr double kBigScale = 1.5;   // a big burst's clods and flash against its size

}  // namespace

// A cool ground hit: the scorch, dirt and flash stay in the middle layer, under the saucer;
// only the sparks follow the caller's layer.
void fx_dirt_burst(double x, double y, double size, int layer)
{
    fx_scorch(x, y, size, LAYER_MID);
    fx_sparks_cyan_up(x, y, size, kSmallBurstSparks, layer);
    fx_dirt(x, y, 0, 0, size, kBurstClods, LAYER_MID);
    fx_flash(x, y, size, kBurstLife, LAYER_MID);
}

void fx_dirt_burst_big(double x, double y, double size, int layer)
{
    fx_scorch(x, y, 2 * size, LAYER_MID);
    fx_sparks_cyan_up(x, y, 2 * size, kBigBurstSparks, layer);
    fx_dirt(x, y, 0, 0, kBigScale * size, kBurstClods, LAYER_MID);
    fx_flash(x, y, kBigScale * size, kBigBurstLife, LAYER_MID);
}

void fx_blast(double x, double y, double size, int layer)
{
    fx_scorch(x, y, size, layer);
    fx_sparks_red_up(x, y, size, kSmallBurstSparks, layer);
    fx_dirt(x, y, 0, 0, size, kBurstClods, layer);
    fx_flash_warm(x, y, size, kBurstLife, layer);
}

// The big blast's scorch, clods and flash have a fixed size; only its sparks vary.
void fx_blast_big(double x, double y, double spark_size, int layer)
{
    fx_scorch(x, y, 2.0, layer);
    fx_sparks_red_up(x, y, spark_size, kBigBurstSparks, layer);
    fx_dirt(x, y, 0, 0, kBigScale, kBurstClods, layer);
    fx_flash_warm(x, y, kBigScale, kBigBurstLife, layer);
}

void fx_pop(double x, double y, double size, int layer)
{
    fx_sparks_red_all(x, y, size, kAirBurstSparks, layer);
    fx_ring_warm(x, y, size, kBurstLife, layer);
}

void fx_hit(double x, double y, double size, int layer)
{
    fx_sparks_cyan_all(x, y, size, kAirBurstSparks, layer);
    fx_ring(x, y, size, kBurstLife, layer);
}
