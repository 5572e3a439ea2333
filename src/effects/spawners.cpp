// The effect spawners: each fills in pooled Entities of one effect kind, drawing its random
// values from the game's seed in a fixed order so that a seeded game repeats exactly.
#include "effects/effects.h"

#include "effects/effect_slots.h"
#include "landscape/home_base.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

#include <algorithm>

namespace {

// Channels on the 0 to 255 scale as floats, so that a colour can change by a fraction of a step
// each tick.
struct Rgb {
    float r, g, b;
};

void set_rgb(float* dst, Rgb c)
{
    dst[0] = c.r;
    dst[1] = c.g;
    dst[2] = c.b;
}

// Every tick the kind's fade adds change to the colour, so after n ticks each channel is start + n
// * change.
void set_fading_colour(Entity& e, Rgb start, Rgb change)
{
    set_rgb(effect_colour(e), start);
    set_rgb(effect_colour_change(e), change);
}

int random_int() { return rng_next(rng_current); }
// The bounds are narrowed to float before the draw.
double random_range(double lo, double hi)
{
    return rng_range(rng_current, static_cast<float>(lo), static_cast<float>(hi));
}

// ---- shards ----

constexpr Rgb kOrange = {255, 128, 0};
constexpr Rgb kRed = {255, 0, 0};
constexpr Rgb kGreen = {0, 255, 0};
constexpr Rgb kMagenta = {255, 0, 255};

// One shard thrown within spread degrees around straight up; the caller sets its colour.
Entity& shard_throw(const EntityKind& kind, double x, double y, double size, double spread,
                    double speed)
{
    // Each value below is drawn from rng_current in this order (heading, size, spin, its sign,
    // sides, speed); reordering the draws changes every seeded game that follows.
    Entity& e = *pool_take(&front_pool, 0);
    e.kind = &kind;
    e.life = kShardLife;
    e.angle = random_range(-spread / 2, spread / 2);
    e.x = x;
    e.y = y;
    effect_size(e) = random_range(size / 2, size);
    double spin = rng_unit(rng_current) * 9 + 1;   // 1 to 10 degrees per tick ...
    shard_spin(e) = spin * rng_sign(rng_current);  // ... either way round
    // Shrinks to nothing over the shard's life: a shard of size 3 loses 0.01 a tick.
    shard_shrink(e) = effect_size(e) / kShardLife;
    shard_sides(e) = rng_int(rng_current, 3, 4);
    polar_to_velocity(e.angle, random_range(1, speed), &e.vx, &e.vy);
    return e;
}

// The second colour sits where a fading colour keeps its change; shards never fade, so it stays
// fixed and the draw switches between the two every 4 ticks.
void shards_two_tone(double x, double y, double size, double spread, double speed, int count,
                     Rgb first, Rgb second)
{
    for (int i = 0; i < count; ++i) {
        Entity& e = shard_throw(shard_two_tone_kind, x, y, size, spread, speed);
        set_rgb(effect_colour(e), first);
        set_rgb(shard_second_colour(e), second);
    }
}

// ---- smoke ----

// Black smoke fades to (132, 100, 80) and purple smoke to (0, 128, 80) over its life.
constexpr Rgb kSmokeBlack = {0, 0, 0};
constexpr Rgb kSmokeBlackChange = {0.88f, 0.6666667f, 0.5333333f};
constexpr Rgb kSmokePurple = {8, 0, 32};
constexpr Rgb kSmokePurpleChange = {-0.0533333f, 0.8533333f, 0.32f};

constexpr int kSpinTurn = 27;  // degrees per tick that smoke and dirt turn, either way

// A remainder of 0 gives -27 and a remainder of 1 gives +27.
int random_spin() { return (random_int() % 2) * 2 * kSpinTurn - kSpinTurn; }

void smoke(double x, double y, double speed, double size, int count, int layer, Rgb start,
           Rgb change)
{
    for (int i = 0; i < count; ++i) {
        // The travel direction is drawn before the pool entity is taken, so it comes first in the
        // seeded order; the puff's angle below only turns its drawn pentagon.
        double direction = random_range(0, 360);
        Entity& e = *entity_spawn(layer);
        e.kind = &smoke_kind;
        e.life = kSmokeLife;
        // At size 1 a puff has radius 4 and loses 4 / 150 of it each tick.
        effect_size(e) = 4 * size;
        e.angle = random_int() % 140 - 70;
        effect_shrink(e) = effect_size(e) / kSmokeLife;
        e.x = x;
        e.y = y - effect_size(e);   // the puff starts one radius above the point
        effect_spin(e) = random_spin();
        set_fading_colour(e, start, change);
        polar_to_velocity(direction, random_range(1, speed), &e.vx, &e.vy);
    }
}

// ---- ground marks ----

// The home base's pad keeps clean: no dirt or scorch marks on it. Hits down on the tank's
// road (y 435 and below) still leave them.
constexpr double kPadHalfWidth = 100;
constexpr double kPadBottom = 435;

bool on_home_base_pad(double x, double y)
{
    // The bounds are strict: a hit at exactly kHomeBaseX + 100, or at y 435, is off the pad.
    return x > kHomeBaseX - kPadHalfWidth && x < kHomeBaseX + kPadHalfWidth && y < kPadBottom;
}

// Dirt and scorch marks darken from black to the ground's own brown over their lives.
constexpr Rgb kGroundBrown = {177, 135, 90};
// 177 / 100 gives 1.77 a tick, so a clod reaches the ground's brown just as its life ends.
constexpr Rgb kDirtChange = {kGroundBrown.r / kDirtLife, kGroundBrown.g / kDirtLife,
                             kGroundBrown.b / kDirtLife};
// These times kScorchLife give the ground brown: 0.354 * 500 = 177, 0.27 * 500 = 135, 0.18 * 500 =
// 90.
constexpr Rgb kScorchChange = {0.354f, 0.27f, 0.18f};

// ---- sparks ----

constexpr Rgb kCyan = {0, 255, 255};
// Red rises by 10.2 a tick, taking (0, 255, 255) to white after 25 ticks.
constexpr Rgb kCyanChange = {255.0f / kSparkLife, 0, 0};   // to white
constexpr Rgb kRedChange = {0, 255.0f / kSparkLife, 0};    // to yellow
constexpr Rgb kAimedStart = {255, 255, 128};
// 255 - 64 = 191 and 128 - 128 = 0 after the 25 ticks.
constexpr Rgb kAimedChange = {0, -64.0f / kSparkLife, -128.0f / kSparkLife};  // to (255, 191, 0)

constexpr int kFanSpread = 120;   // degrees around straight up
constexpr int kAllSpread = 360;

void fx_spark_init(Entity& e, double x, double y, double size, int spread)
{
    e.kind = &spark_kind;
    e.life = kSparkLife;
    // For the 120-degree fan this gives headings -60 to 59 around straight up when the remainder
    // is not negative.
    e.angle = random_int() % spread - spread / 2;
    e.x = x;
    e.y = y;
    // Fan sparks are drawn half again as large as the size asked for, and move at 1.5 to 1.5 + 3 *
    // size per tick.
    effect_size(e) = 1.5 * size;
    effect_shrink(e) = effect_size(e) / kSparkLife;
    polar_to_velocity(e.angle, size * 3 * rng_unit(rng_current) + 1.5, &e.vx, &e.vy);
}

void sparks(double x, double y, double size, int count, int layer, int spread, Rgb start,
            Rgb change)
{
    for (int i = 0; i < count; ++i) {
        // Each spark makes its heading draw and then its speed draw before the next spark is
        // taken.
        Entity& e = *entity_spawn(layer);
        fx_spark_init(e, x, y, size, spread);
        set_fading_colour(e, start, change);
    }
}

// ---- flashes and rings ----

// Shrinks to nothing over its life; its flicker starts at a random phase so that the
// flashes of one burst are out of step.
Entity& flash_spawn(const EntityKind& kind, double x, double y, double size, int life, int layer)
{
    // Velocity is set to zero, so the flash or ring stays on its point while it shrinks.
    Entity& e = *entity_spawn(layer);
    e.kind = &kind;
    e.life = life;
    e.x = x;
    e.y = y;
    e.vx = 0;
    e.vy = 0;
    effect_size(e) = size;
    // A size 1 flash with life 15 loses 1 / 15 a tick and is gone at the end of its life.
    effect_shrink(e) = size / life;
    effect_flicker(e) = random_int() % 4;
    return e;
}

void ring_spawn(const EntityKind& kind, double x, double y, double size, int life, int layer)
{
    // Rings start upright; their update turns them 15 degrees a tick. Flashes are always drawn at
    // heading 0, so only rings need the angle.
    flash_spawn(kind, x, y, size, life, layer).angle = 0;
}

// ---- beam sparks ----

constexpr double kBeamSparkSpeed = 10;   // rising speed at size 1
constexpr int kBeamSparkBrighten = 63;   // added to the pad's light colour
constexpr Rgb kBeamSparkFloor = {192, 128, 128};

}  // namespace

void fx_shards(double x, double y, double size, double spread, double speed, int colour, int count)
{
    for (int i = 0; i < count; ++i) {
        // The packed colour goes straight into the shard's ival slot; plain shards are drawn with
        // it unchanged.
        shard_colour(shard_throw(shard_kind, x, y, size, spread, speed)) = colour;
    }
}

void fx_shards_orange_red(double x, double y, double size, double spread, double speed, int count)
{
    shards_two_tone(x, y, size, spread, speed, count, kOrange, kRed);
}

void fx_shards_orange_green(double x, double y, double size, double spread, double speed, int count)
{
    shards_two_tone(x, y, size, spread, speed, count, kOrange, kGreen);
}

void fx_shards_magenta_green(double x, double y, double size, double spread, double speed,
                             int count)
{
    shards_two_tone(x, y, size, spread, speed, count, kMagenta, kGreen);
}

void fx_smoke_black(double x, double y, double speed, double size, int count, int layer)
{
    smoke(x, y, speed, size, count, layer, kSmokeBlack, kSmokeBlackChange);
}

void fx_smoke_purple(double x, double y, double speed, double size, int count, int layer)
{
    smoke(x, y, speed, size, count, layer, kSmokePurple, kSmokePurpleChange);
}

void fx_dirt(double x, double y, double vx, double vy, double size, int count, int layer)
{
    // Returns before any random draw, so a hit on the pad leaves the seeded sequence where it was.
    if (on_home_base_pad(x, y)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        Entity& e = *entity_spawn(layer);
        e.kind = &dirt_kind;
        e.life = kDirtLife;
        effect_size(e) = 4 * size;
        e.angle = random_int() % 140 - 70;
        effect_shrink(e) = effect_size(e) / kDirtLife;
        // The clod starts one radius above this floor and bounces off it for its whole life.
        dirt_floor(e) = y;
        e.x = x;
        e.y = y - effect_size(e);
        effect_spin(e) = random_spin();
        set_fading_colour(e, kSmokeBlack, kDirtChange);
        // The clod is thrown along its own drawn angle, within about 70 degrees of straight up, at
        // 1 to 2.5 per tick, before the caller's velocity is added.
        polar_to_velocity(e.angle, rng_unit(rng_current) * 1.5 + 1, &e.vx, &e.vy);
        e.vx += vx;
        e.vy += vy;
    }
}

void fx_scorch(double x, double y, double w, int layer)
{
    if (on_home_base_pad(x, y)) {
        return;
    }
    Entity& e = *entity_spawn(layer);
    e.kind = &scorch_kind;
    e.life = kScorchLife;
    e.x = x;
    e.y = y;
    e.vx = 0;
    e.vy = 0;
    scorch_width(e) = w;
    set_fading_colour(e, kSmokeBlack, kScorchChange);
}

void fx_sparks_cyan_up(double x, double y, double size, int count, int layer)
{
    sparks(x, y, size, count, layer, kFanSpread, kCyan, kCyanChange);
}

void fx_sparks_red_up(double x, double y, double size, int count, int layer)
{
    sparks(x, y, size, count, layer, kFanSpread, kRed, kRedChange);
}

void fx_sparks_red_all(double x, double y, double size, int count, int layer)
{
    sparks(x, y, size, count, layer, kAllSpread, kRed, kRedChange);
}

void fx_sparks_cyan_all(double x, double y, double size, int count, int layer)
{
    sparks(x, y, size, count, layer, kAllSpread, kCyan, kCyanChange);
}

void fx_sparks_aimed(double x, double y, double heading, double size, int count, int layer)
{
    for (int i = 0; i < count; ++i) {
        Entity& e = *entity_spawn(layer);
        e.kind = &spark_kind;
        e.life = kSparkLife;
        // Unlike fan sparks these keep the size asked for and their slowest speed is 1, not 1.5.
        e.angle = heading + random_int() % 90 - 45;
        e.x = x;
        e.y = y;
        effect_size(e) = size;
        effect_shrink(e) = size / kSparkLife;
        set_fading_colour(e, kAimedStart, kAimedChange);
        polar_to_velocity(e.angle, size * 3 * rng_unit(rng_current) + 1, &e.vx, &e.vy);
    }
}

void fx_flash(double x, double y, double size, int life, int layer)
{
    flash_spawn(flash_kind, x, y, size, life, layer);
}

void fx_flash_warm(double x, double y, double size, int life, int layer)
{
    flash_spawn(flash_warm_kind, x, y, size, life, layer);
}

void fx_ring(double x, double y, double size, int life, int layer)
{
    ring_spawn(ring_kind, x, y, size, life, layer);
}

void fx_ring_warm(double x, double y, double size, int life, int layer)
{
    ring_spawn(ring_warm_kind, x, y, size, life, layer);
}

void fx_beam_spark(double x, double y, double spread)
{
    // One factor scales both size and rising speed: k = 1.2 gives size 1.2 and vy -12 per tick.
    double k = random_range(0.75, 1.25);
    Entity& e = *pool_take(&front_pool, 0);
    e.kind = &beam_spark_kind;
    e.life = 1;   // renewed by its update until it leaves the top of the world
    e.x = x + random_range(-spread, spread);
    e.y = y;
    e.vx = 0;
    e.vy = -kBeamSparkSpeed * k;
    effect_size(e) = k;
    effect_flicker(e) = 0;
    const float* light = home_base_light;
    // Each channel is the pad's light plus 63 but never below the floor: a red light of 100 gives
    // 163, which is raised to 192.
    set_rgb(effect_colour(e), {std::max(light[0] + kBeamSparkBrighten, kBeamSparkFloor.r),
                               std::max(light[1] + kBeamSparkBrighten, kBeamSparkFloor.g),
                               std::max(light[2] + kBeamSparkBrighten, kBeamSparkFloor.b)});
}
