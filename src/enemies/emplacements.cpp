// The installations as a group: placement on the sites, the alert that raises them in
// creation order, the rise, the tick and draw walks, the ground strike that wrecks one, and the
// parts both kinds share.
#include "enemies/emplacements.h"

#include <cmath>

#include "effects/effects.h"
#include "enemies/emplacement_parts.h"
#include "enemies/pen_points.h"
#include "enemies/missiles.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/sites.h"
#include "saucer/saucer.h"
#include "sortie/camera.h"
#include "sortie/palette.h"
#include "sound/sound.h"
#include "world/entity.h"
#include "world/kinds.h"
#include "world/rng.h"

// Records are filled in creation order up to emplacement_count; every walk below stops there, so
// records past it are never read.
Emplacement emplacements[kEmplacementMax];
int emplacement_count = 0;
int emplacements_next = 0;
// Before the first game set-up: one level to wait, two at a time.
int emplacements_first_level = 1;
int emplacements_per_alert = 2;
// emplacements_reset restores these two values at every game set-up.
int gun_fire_interval = 50;
int sam_salvo_size = 3;

namespace {

constexpr double kRisePerTick = 0.003;    // 334 ticks from the alert to armed
constexpr double kHitReach = 30.0;
constexpr double kGroundPointY = 402.5;
constexpr double kDrawMargin = 50.0;
constexpr double kPivotHeight = 30.0;   // a risen turret's pivot stands this high above the ground point
constexpr double kDefaultThrust = 0.05;

// Only a rising installation moves; clamping rise at 0 keeps an armed turret at full height and
// stops emplacement_draw from drawing the ground cover.
void rise_step(Emplacement& rec)
{
    if (rec.state != EMPLACEMENT_RISING)
        return;
    rec.rise -= kRisePerTick;
    if (rec.rise <= 0.0) {
        rec.state = EMPLACEMENT_ARMED;
        rec.rise = 0.0;
    }
}

// The blast centres on the site's ground point, and its sound gets a random pitch from 1000 to
// 1199.
void blast(const Emplacement& rec)
{
    double x = rec.x;
    double y = kGroundPointY;
    fx_shards(x, y, 7.0, 180.0, 8.0, palette[kPaletteGunGrey], 5);
    fx_shards_orange_red(x, y, 7.0, 180.0, 6.0, 10);
    fx_smoke_black(x, y, 1.0, 4.0, 3, LAYER_MID);
    fx_pop(x, y, rng_range(rng_current, 2, 2.5f), LAYER_FRONT);
    sound_play_at(SFX_EXPL4, 1.0f, x, 1000 + rng_next(rng_current) % 200, 0);
}

}  // namespace

// The array is not cleared: setting the count to 0 hides the old records. With first level and
// per-alert at 0, no alert raises anything until the setters run.
void emplacements_reset()
{
    emplacement_count = 0;
    emplacements_first_level = 0;
    emplacements_per_alert = 0;
    emplacements_next = 0;
    gun_fire_interval = 50;
    sam_salvo_size = 3;
    missiles_set_thrust(kDefaultThrust);
}

void emplacements_set_first_level(int level) { emplacements_first_level = level; }

void emplacements_set_per_alert(int n) { emplacements_per_alert = n; }

void gun_set_fire_interval(int n) { gun_fire_interval = n; }

void sam_set_salvo_size(int n) { sam_salvo_size = n; }

// There is no bounds check. The record is zeroed before kind.init, so init sees only kind and x.
// The fields set after init override anything init wrote to them.
Emplacement& emplacement_create(const EmplacementKind& kind, double x)
{
    Emplacement& rec = emplacements[emplacement_count];
    rec = Emplacement{};
    rec.kind = &kind;
    rec.x = x;
    kind.init(&rec);
    rec.in_use = -1;
    rec.state = EMPLACEMENT_DORMANT;
    rec.rise = 1.0;
    rec.angle = 0.0;
    rec.recoil = 0.0;
    emplacement_count += 1;
    return rec;
}

void emplacements_add(int n, const EmplacementKind& kind)
{
    // This stops early when the array is full or when site_take_gun returns a negative x because
    // no site is left.
    for (int i = 0; i < n && emplacement_count < kEmplacementMax; ++i) {
        double x = site_take_gun();
        if (x < 0.0)
            return;
        emplacement_create(kind, x);
    }
}

void guns_add(int n) { emplacements_add(n, gun_kind); }

void sams_add(int n) { emplacements_add(n, sam_kind); }

// Any level at or above the first level raises the next batch, including a repeated level. For
// example, with first level 2, 2 per alert and 5 installations, alert(1) raises none, alert(2)
// raises 0 and 1, alert(3) raises 2 and 3, and alert(4) raises 4.
void emplacements_alert(int level)
{
    if (level < emplacements_first_level || emplacements_per_alert <= 0)
        return;
    for (int i = 0; i < emplacements_per_alert && emplacements_next < emplacement_count; ++i) {
        Emplacement& rec = emplacements[emplacements_next];
        rec.state = EMPLACEMENT_RISING;
        rec.rise = 1.0;
        emplacements_next += 1;
    }
}

// rise_step runs before the kind's update, so the update already sees ARMED on the tick the rise
// reaches 0.
void emplacements_update()
{
    for (int i = 0; i < emplacement_count; ++i) {
        Emplacement& rec = emplacements[i];
        if (!rec.in_use || rec.state == EMPLACEMENT_DESTROYED)
            continue;
        rise_step(rec);
        rec.kind->update(&rec);
        if (rec.state == EMPLACEMENT_ARMED)
            view_focus_on(rec.x);
    }
}

// Destroyed records keep in_use, so their wrecks are still drawn.
void emplacements_draw()
{
    for (int i = 0; i < emplacement_count; ++i) {
        if (emplacements[i].in_use)
            emplacements[i].kind->draw(&emplacements[i]);
    }
}

// A dormant installation is still underground and cannot be struck. Only the first match in
// creation order is wrecked per call; for example, a reach of 10 hits one within 40 of x.
int emplacement_hit(double x, double reach)
{
    for (int i = 0; i < emplacement_count; ++i) {
        Emplacement& rec = emplacements[i];
        if (!rec.in_use || (rec.state != EMPLACEMENT_RISING && rec.state != EMPLACEMENT_ARMED))
            continue;
        if (std::fabs(rec.x - x) > reach + kHitReach)
            continue;
        rec.state = EMPLACEMENT_DESTROYED;
        blast(rec);
        return -1;
    }
    return 0;
}

// When this returns 0, the outputs are left untouched.
int emplacement_radar(int i, double* x, double* turret_angle, int* is_sam)
{
    if (i < 0 || i >= emplacement_count)
        return 0;
    const Emplacement& rec = emplacements[i];
    if (!rec.in_use || rec.state != EMPLACEMENT_ARMED)
        return 0;
    *x = rec.x;
    *turret_angle = rec.angle;
    *is_sam = rec.kind == &sam_kind ? -1 : 0;
    return -1;
}

void emplacement_aim(Emplacement* rec, double step, double limit)
{
    if (rec->state != EMPLACEMENT_ARMED || saucer_out_of_play())
        return;
    double h = face_point_heading(rec->x, kEmplacementPivotY, saucer.x, saucer.y);
    // Below and to the right comes out past -180: the same direction on the right side.
    if (h >= -270.0 && h < -180.0)
        h += 360.0;
    // The 1-degree dead band stops the turret from hunting around its target; the clamp then keeps
    // it within the limit.
    if (rec->angle - h < -1.0)
        rec->angle += step;
    else if (rec->angle - h > 1.0)
        rec->angle -= step;
    if (rec->angle > limit)
        rec->angle = limit;
    if (rec->angle < -limit)
        rec->angle = -limit;
}

void emplacement_muzzle(const Emplacement* rec, double distance, double* x, double* y)
{
    const PenPoint p = pen_walk_forward(rec->x, kEmplacementPivotY, rec->angle, distance);
    *x = p.x;
    *y = p.y;
}

bool emplacement_ready(Emplacement* rec)
{
    if (rec->state != EMPLACEMENT_ARMED)
        return false;
    // A cooldown of 1 drops to 0 and lets the turret fire on the same tick. An out-of-range turret
    // keeps its cooldown at 0, so it fires at once when the saucer comes back into range.
    if (rec->cooldown > 0)
        rec->cooldown -= 1;
    if (rec->cooldown > 0)
        return false;
    // A wreck, an immune or a departing saucer is no target: the turret holds fire as it
    // holds its aim, and is ready the moment a saucer is back in play.
    if (saucer_out_of_play())
        return false;
    return std::fabs(rec->x - saucer.x) <= kEmplacementRange;
}

void emplacement_box(int colour, double half_base, double length, double half_top)
{
    pen_set_colour(palette[colour]);
    draw_box(half_base, length, half_top);
}

void emplacement_draw(const Emplacement* rec, void (*turret_draw)(const Emplacement* rec),
                      double half_width, double depth)
{
    double sx = rec->x - scroll_x;
    if (view_beside(sx, kDrawMargin))
        return;
    pen_move_to(sx, band_top + kGroundPointY);
    pen_set_heading(0.0);

    if (rec->state != EMPLACEMENT_DESTROYED) {
        pen_push();
        // The pivot stands 30 minus depth times rise above the ground point: 30 when risen, and 30
        // minus depth when fully sunk.
        pen_forward(kPivotHeight - depth * rec->rise);
        turret_draw(rec);
        pen_pop();
    }
    // The ground cover is drawn after the turret, so it hides the part still below ground.
    if (rec->rise > 0.0) {
        scene_colour(kPaletteGround);   // flashes with the ground
        draw_box(half_width, -depth * rec->rise, half_width);
    }
    if (rec->state == EMPLACEMENT_DESTROYED) {
        emplacement_box(kPaletteBlack, 25.0, 4.0, 18.0);
        emplacement_box(kPaletteWreck, 18.0, 4.0, 18.0);
        return;
    }
    // The base is two boxes, one 6 to the right of x and one 6 to the left.
    pen_push();
    pen_step(6.0, 0.0);
    emplacement_box(kPaletteStoneDark, 24.0, 8.0, 18.0);
    pen_step(-12.0, 0.0);
    emplacement_box(kPaletteStone, 24.0, 8.0, 18.0);
    pen_pop();
}
