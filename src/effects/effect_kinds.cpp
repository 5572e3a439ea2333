// The effect kinds: per-tick behaviour and drawing of shards, smoke, dirt, sparks, flashes,
// rings, scorch marks and beam sparks. Effects only move, shrink and fade; they touch nothing.
#include "effects/effects.h"

#include <cmath>

#include "effects/effect_slots.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "world/entity.h"
#include "world/kinds.h"

#include <allegro.h>

namespace {

constexpr double kGravity = 0.03;          // world units per tick, added to vy each tick
constexpr double kFlashRadius = 25.0;      // flash and ring radius at size 1
constexpr double kRingTurn = 15.0;         // degrees a ring turns each tick

// Flicker colours: the cool kinds switch on bit 2 of their counter (every 4 ticks), the
// warm ones on bit 3 (every 8 ticks).
constexpr int COOL_FLICKER_BIT = 4;
constexpr int WARM_FLICKER_BIT = 8;
constexpr int BEAM_SPARK_BLINK_BIT = 8;  // 8 ticks shown, 8 hidden

int colour_of(const float* rgb)
{
    return makecol(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
}

void fade(Entity& e)
{
    float* c = effect_colour(e);
    const float* d = effect_colour_change(e);
    for (int i = 0; i < 3; ++i) {
        c[i] += d[i];
    }
}

// Every effect is drawn from its world point placed in the view.
void pen_at(double screen_x, double y, double heading)
{
    pen_move_to(screen_x, band_top + y);
    pen_set_heading(heading);
}

// An effect whose figure reaches no further than `reach` from its point and lies wholly
// outside the view is not drawn at all.
bool out_of_view(double screen_x, double y, double reach)
{
    return view_misses(screen_x, band_top + y, reach);
}

int cool_flicker(Entity& e)
{
    return palette[(effect_flicker(e) & COOL_FLICKER_BIT) ? kPaletteGreen : kPaletteBlue];
}

int warm_flicker(Entity& e)
{
    return palette[(effect_flicker(e) & WARM_FLICKER_BIT) ? kPaletteRed : kPaletteYellow];
}

// ---- shards ----

void shard_update(Entity* e)
{
    e->vy += kGravity;
    e->angle += shard_spin(*e);
    effect_size(*e) -= shard_shrink(*e);
}

void shard_draw_in(Entity& e, double screen_x, double y, int colour)
{
    pen_at(screen_x, y, e.angle);
    pen_set_colour(colour);
    draw_ngon(effect_size(e), shard_sides(e));
}

void shard_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, effect_size(*e)))
        return;
    shard_draw_in(*e, screen_x, y, shard_colour(*e));
}

// Every two-tone shard shows its first colour for 4 ticks of the game clock, then its
// second for 4, all in step.
void shard_two_tone_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, effect_size(*e)))
        return;
    bool first = game_clock % 8 < 4;
    const float* rgb = first ? effect_colour(*e) : shard_second_colour(*e);
    shard_draw_in(*e, screen_x, y, colour_of(rgb));
}

// ---- smoke and dirt ----

constexpr double kSmokeDrag = 0.975;      // horizontal speed kept per tick
constexpr double kSmokeLift = 0.03;       // rise added per tick
constexpr double kSmokeMaxRise = -0.5;    // above this rising speed, the puff is braked
constexpr double kSmokeBrake = 0.95;      // which holds it near 0.57 per tick

void smoke_update(Entity* e)
{
    e->angle += effect_spin(*e);
    e->vx *= kSmokeDrag;
    e->vy -= kSmokeLift;
    if (e->vy < kSmokeMaxRise) {
        e->vy *= kSmokeBrake;
    }
    effect_size(*e) -= effect_shrink(*e);
    fade(*e);
}

// A clod bounces off its floor without losing speed.
void dirt_update(Entity* e)
{
    e->vy += kGravity;
    e->angle += effect_spin(*e);
    if (e->y >= dirt_floor(*e)) {
        e->vy = -e->vy;
        e->y = dirt_floor(*e);
    }
    effect_size(*e) -= effect_shrink(*e);
    fade(*e);
}

void puff_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, effect_size(*e)))
        return;
    pen_at(screen_x, y, e->angle);
    pen_set_colour(colour_of(effect_colour(*e)));
    draw_ngon(effect_size(*e), 5);
}

// ---- sparks ----

void spark_update(Entity* e)
{
    effect_size(*e) -= effect_shrink(*e);
    fade(*e);
}

constexpr double kSparkLength = 20.0;   // the kite's tip; its sides reach 15 out

// A narrow kite 20 long pointing along the spark's heading, scaled by its size.
void spark_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, kSparkLength * effect_size(*e)))
        return;
    double s0 = pen_scale();
    pen_at(screen_x, y, e->angle);
    pen_set_colour(colour_of(effect_colour(*e)));
    pen_set_scale(s0 * effect_size(*e));
    poly_clear();
    poly_add_point();
    pen_push();
    pen_step_polar(-7, 15);
    poly_add_point();
    pen_pop();
    pen_push();
    pen_forward(kSparkLength);
    poly_add_point();
    pen_pop();
    pen_push();
    pen_step_polar(7, 15);
    poly_add_point();
    pen_pop();
    poly_fill();
    pen_set_scale(s0);
}

// ---- flashes and rings ----

void flash_update(Entity* e)
{
    effect_size(*e) -= effect_shrink(*e);
    effect_flicker(*e) += 1;
}

void ring_update(Entity* e)
{
    flash_update(e);
    e->angle += kRingTurn;
}

// A half-disc rising from the point.
void flash_shape(Entity& e, double screen_x, double y, int colour)
{
    pen_at(screen_x, y, 0);
    pen_set_colour(colour);
    draw_ngon_arc(kFlashRadius * effect_size(e), 180, 6);
}

void flash_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, kFlashRadius * effect_size(*e)))
        return;
    flash_shape(*e, screen_x, y, cool_flicker(*e));
}

void flash_warm_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, kFlashRadius * effect_size(*e)))
        return;
    flash_shape(*e, screen_x, y, warm_flicker(*e));
}

void ring_shape(Entity& e, double screen_x, double y, int colour)
{
    pen_at(screen_x, y, e.angle);
    pen_set_colour(colour);
    draw_ngon(kFlashRadius * effect_size(e), 10);
}

void ring_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, kFlashRadius * effect_size(*e)))
        return;
    ring_shape(*e, screen_x, y, cool_flicker(*e));
}

void ring_warm_draw(Entity* e, double screen_x, double y)
{
    if (out_of_view(screen_x, y, kFlashRadius * effect_size(*e)))
        return;
    ring_shape(*e, screen_x, y, warm_flicker(*e));
}

// ---- scorch marks ----

void scorch_update(Entity* e)
{
    fade(*e);
}

// A flat wedge 20 w wide whose top edge lies 2 above the ground point and whose tip
// touches it.
void scorch_draw(Entity* e, double screen_x, double y)
{
    double w = scorch_width(*e);
    if (out_of_view(screen_x, y - 2, 10 * std::fabs(w) + 2))
        return;
    pen_set_colour(colour_of(effect_colour(*e)));
    pen_at(screen_x, y - 2, 0);
    poly_begin();
    pen_step(-10 * w, 0);
    pen_step(10 * w, -2);
    pen_step(10 * w, 2);
    poly_stop();
    poly_fill();
}

// ---- beam sparks ----

// Kept alive one tick at a time until it rises off the top of the world.
void beam_spark_update(Entity* e)
{
    if (e->y < 0) {
        e->life = 0;
        return;
    }
    e->life = 1;
    effect_flicker(*e) += 1;
}

// A thin upright diamond 6 wide and 40 high, scaled by the spark's size; it blinks.
void beam_spark_draw(Entity* e, double screen_x, double y)
{
    if (effect_flicker(*e) & BEAM_SPARK_BLINK_BIT) {
        return;
    }
    if (out_of_view(screen_x, y, 40 * effect_size(*e)))
        return;
    double s0 = pen_scale();
    pen_at(screen_x, y, 0);
    pen_set_scale(s0 * effect_size(*e));
    poly_clear();
    poly_add_point();
    pen_step(-3, 20);
    poly_add_point();
    pen_step(3, 20);
    poly_add_point();
    pen_step(3, -20);
    poly_add_point();
    pen_set_colour(colour_of(effect_colour(*e)));
    poly_fill();
    pen_set_scale(s0);
}

}  // namespace

constexpr EntityKind shard_kind = {.update = shard_update, .draw = shard_draw, .expire = entity_no_op};
constexpr EntityKind shard_two_tone_kind = {
    .update = shard_update, .draw = shard_two_tone_draw, .expire = entity_no_op};
constexpr EntityKind smoke_kind = {.update = smoke_update, .draw = puff_draw, .expire = entity_no_op};
constexpr EntityKind dirt_kind = {.update = dirt_update, .draw = puff_draw, .expire = entity_no_op};
constexpr EntityKind spark_kind = {.update = spark_update, .draw = spark_draw, .expire = entity_no_op};
constexpr EntityKind flash_kind = {.update = flash_update, .draw = flash_draw, .expire = entity_no_op};
constexpr EntityKind flash_warm_kind = {
    .update = flash_update, .draw = flash_warm_draw, .expire = entity_no_op};
constexpr EntityKind ring_kind = {.update = ring_update, .draw = ring_draw, .expire = entity_no_op};
constexpr EntityKind ring_warm_kind = {.update = ring_update, .draw = ring_warm_draw, .expire = entity_no_op};
constexpr EntityKind scorch_kind = {.update = scorch_update, .draw = scorch_draw, .expire = entity_no_op};
constexpr EntityKind beam_spark_kind = {
    .update = beam_spark_update, .draw = beam_spark_draw, .expire = entity_no_op};
