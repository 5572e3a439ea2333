// Folds the world's state and the filled polygons into 64-bit FNV-1a digests, field by field.
#include "record/digest.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "enemies/tank.h"
#include "frontend/menus.h"
#include "frontend/scores.h"
#include "frontend/title.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "landscape/home_base.h"
#include "landscape/sites.h"
#include "people/people.h"
#include "people/prisons.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/messages.h"
#include "sortie/rules.h"
#include "sortie/scoring.h"
#include "world/entity.h"
#include "world/rng.h"

#include <allegro.h>

// Folds the game's state into one 64-bit FNV-1a value, and separately every filled polygon and the
// pixels of drawn frames, so that two runs of the same recording can be compared tick by tick.
// world_digest runs the fold groups in a fixed order into one Fold, then each entity pool's active
// and free lists. Pointers are folded as their index in a fixed list, so the digest stays the same
// in every build. poly_digest_install routes the pen's polygons through a filler that folds each
// one and may then draw it. Frame digests are taken only between frame_digests_start and
// frame_digests_stop.
extern Menu* const kEveryMenu[kEveryMenuCount];

namespace {

// The standard 64-bit FNV offset basis and prime.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Every value is folded as its bytes in memory, so its width and type decide the result: folding a
// value as i instead of d changes every digest after it.
struct Fold {
    uint64_t h = kFnvOffset;

    // FNV-1a: each byte is xored in first, then the hash is multiplied by the prime.
    void bytes(const void* p, size_t n)
    {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= kFnvPrime;
        }
    }
    // Every integer is widened to 64 bits first, so an int and an int32_t holding the same number
    // fold alike.
    void i(int64_t v) { bytes(&v, sizeof v); }
    // The bit pattern: a change in the last place of a position shows.
    void d(double v) { bytes(&v, sizeof v); }
    // Floats fold as their own four bytes, not widened to double.
    void f(float v) { bytes(&v, sizeof v); }
    void text(const char* s)
    {
        // A null text folds as the integer -1, so it differs from any string, which folds at least
        // its terminator.
        if (!s) {
            i(-1);
            return;
        }
        // The terminator is included, so "ab" then "c" folds differently from "a" then "bc".
        bytes(s, std::strlen(s) + 1);
    }
    // Covers the whole array, records not in use included.
    template <typename T, size_t N, typename Each>
    void each(const T (&items)[N], Each fold_one)
    {
        for (const T& item : items)
            fold_one(*this, item);
    }
};

// The position of p in list, or -1: what a pointer stands for, the same in every build.
template <typename T, typename Entry, size_t N>
int index_of(const T* p, const Entry (&list)[N])
{
    for (size_t k = 0; k < N; ++k)
        if (list[k] == p)
            return static_cast<int>(k);
    // -2 for a pointer found nowhere in the list, so it still differs from null; all such pointers
    // fold alike.
    return p ? -2 : -1;
}

// The index in this list is what gets folded, so inserting a kind before another changes the
// digest of every entity of the later kinds.
const EntityKind* const kKinds[] = {
    &shard_kind,         &shard_two_tone_kind, &smoke_kind,         &dirt_kind,          &spark_kind,
    &flash_kind,         &flash_warm_kind,     &ring_kind,          &ring_warm_kind,     &scorch_kind,
    &beam_spark_kind,    &bullet_kind,         &flak_shell_kind,    &sam_missile_kind,   &jet_missile_kind,
    &rubble_kind,        &person_appear_kind,  &person_walk_kind,   &person_stand_kind,  &person_lift_kind,
};

const ScreenState* const kScreens[] = {&none_screen, &title_screen, &game_screen, &scores_screen};


const EmplacementKind* const kEmplacementKinds[] = {&gun_kind, &sam_kind};

// The kind first, then life, the seven positions and velocities, then the float, double and int
// slots in that order.
void fold_entity(Fold& z, const Entity& e)
{
    z.i(index_of(e.kind, kKinds));
    z.i(e.life);
    for (double v : {e.x, e.y, e.prev_x, e.prev_y, e.vx, e.vy, e.angle})
        z.d(v);
    for (float v : e.fval)
        z.f(v);
    for (double v : e.dval)
        z.d(v);
    for (int32_t v : e.ival)
        z.i(v);
}

void fold_pool(Fold& z, const EntityPool& pool)
{
    // The count goes in first, so two pools whose active lists fold alike but hold different
    // numbers of records still differ.
    z.i(pool.count);
    for (const Entity* e = pool.active_head; e; e = e->next)
        fold_entity(z, *e);
    // The order of the free list decides which record the next spawn takes.
    for (const Entity* e = pool.free_head; e; e = e->next)
        z.i(e - pool.records);
}

void fold_shell_and_menus(Fold& z)
{
    z.i(index_of(state_current(), kScreens));
    z.i(rng_seed);
    z.i(game_clock);
    z.i(menu_open);
    z.i(show_fps);
    z.i(quit_requested.load());
    z.i(index_of(menu_head, kEveryMenu));
    // Each menu's selection and its parent as an index, in the order of kEveryMenu.
    for (const Menu* m : kEveryMenu) {
        z.i(m->selected);
        z.i(index_of(m->parent, kEveryMenu));
    }
    z.i(menu_ticks);
    for (const Option& o : settings)
        z.i(o.value);
}

void fold_view(Fold& z)
{
    for (double v : {zoom, view_w, view_h, scroll_x, centre_x, band_top, zoom_rate, focus_x, focus_dist})
        z.d(v);
    z.i(flash_timer);
}

void fold_saucer(Fold& z)
{
    const Saucer& s = saucer;
    for (double v : {s.x, s.y, s.vx, s.vy, s.scale, s.tilt, s.gun_offset, s.half_width, s.top_margin,
                     s.hit_radius, s.bottom, s.sink, s.exit_dir, s.exit_growth})
        z.d(v);
    for (int v : {s.cheated, s.aboard, s.landed, s.gear, s.ramp, s.ramp_hold, s.death_timer, s.wreck_timer,
                  s.damage, s.immune, s.exit_phase, s.gun_flash[0], s.gun_flash[1], s.gun_flash[2]})
        z.i(v);
    z.f(s.engine_pitch);
    z.f(s.engine_rev);
    z.i(thrust_x);
    z.i(thrust_y);
    z.i(saucers_left);
    z.i(saucers_total);
    // All shot slots, used or not, in array order.
    z.each(shots, [](Fold& f, const Shot& s) {
        f.i(s.gun);
        f.i(s.life);
        f.i(s.age);
        for (double v : {s.x, s.y, s.vx, s.vy, s.heading})
            f.d(v);
    });
    for (int c : gun_cooldown)
        z.i(c);
}

void fold_tank_and_chopper(Fold& z)
{
    const Tank& t = tank;
    for (int v : {t.active, t.dying, t.reload, t.out_of_range, t.turning})
        z.i(v);
    for (double v : {t.x, t.y, t.tip_x, t.tip_y, t.speed, t.drive, t.arm, t.arm_sin, t.arm_target,
                     t.strut_angle, t.wheel_phase, t.scale, tank_max_speed})
        z.d(v);
    z.i(tank_fire_interval);

    const Chopper& c = chopper;
    for (int v : {c.active, c.falling, c.fall_timer, c.left_hangar, c.gun_cooldown, c.v_steered,
                  c.h_steered, c.spin_up, c.wake_level, chopper_gun_interval})
        z.i(v);
    // The brain function is folded as 1 for chopper_first_brain, 2 for chopper_brain, 3 for any
    // other non-null one, 0 for none.
    z.i(c.brain == chopper_first_brain ? 1 : c.brain == chopper_brain ? 2 : c.brain ? 3 : 0);
    for (double v : {c.station_dx, c.station_dy, c.x, c.y, c.vx, c.vy, c.muzzle_x, c.muzzle_y, c.home_x,
                     c.tilt, c.gun_angle, c.rotor_phase, c.rotor_speed, c.hangar_x, chopper_max_vx,
                     chopper_max_vy, chopper_accel, chopper_spin_up, chopper_rotor_speed})
        z.d(v);
}

void fold_jets_and_installations(Fold& z)
{
    z.each(jets, [](Fold& f, const Jet& j) {
        for (double v : {j.x, j.y, j.speed, j.vy, j.pitch})
            f.d(v);
        for (int v : {j.dir, j.gun_cooldown, j.escaping, j.missiles, j.burst, j.active, j.respawn_wait,
                      j.dying, j.wake_level})
            f.i(v);
    });
    for (int v : {jet_missiles, jet_missile_reload, jet_gun_pause, jet_burst, jet_gun_interval,
                  jet_respawn_delay, jets_missile_level, jets_missiles_enabled})
        z.i(v);
    // Only the installations of this game: the records past the count keep an old game's.
    for (int k = 0; k < emplacement_count && k < kEmplacementMax; ++k) {
        const Emplacement& e = emplacements[k];
        z.i(index_of(e.kind, kEmplacementKinds));
        for (int v : {e.in_use, e.state, e.cooldown, e.salvo})
            z.i(v);
        for (double v : {e.rise, e.x, e.angle, e.recoil})
            z.d(v);
    }
    for (int v : {emplacements_next, emplacements_first_level, emplacements_per_alert, gun_fire_interval,
                  sam_salvo_size, emplacement_count})
        z.i(v);
    z.d(missile_thrust);
}

void fold_people_and_landscape(Fold& z)
{
    for (int v : {people_alive, people_lost, people_saved, people_lifting, person_called, people_placed,
                  prison_count})
        z.i(v);
    // Only the prisons of this game, bounded by the array size as well as by the count.
    for (int k = 0; k < prison_count && k < kPrisonMax; ++k) {
        z.i(prisons[k].opened);
        z.i(prisons[k].people);
        z.d(prisons[k].x);
    }
    z.d(home_base.x);
    z.d(home_base.y);
    z.i(home_base.state);
    for (float v : home_base_light)
        z.f(v);
    // Every site, free or taken.
    for (int s : sites)
        z.i(s);
    z.each(clouds, [](Fold& f, const Cloud& c) {
        f.i(c.row);
        f.d(c.x);
        f.d(c.y);
        for (int k = 0; k < kCloudPuffs; ++k) {
            f.d(c.radius[k]);
            f.i(c.sides[k]);
            f.d(c.lift[k]);
            f.d(c.turn[k]);
            f.d(c.spin[k]);
        }
    });
}

void fold_rules_and_scores(Fold& z)
{
    for (int v : {score, shots_fired, hits, accuracy, end_bonus, tally_step, stored_saved, stored_lost,
                  alert_level, alert_cooldown, hits_until_alert, game_initialised, end_countdown})
        z.i(v);
    // The message's text as its characters; its scale, step and timers follow.
    z.text(message.text);
    z.d(message.scale);
    z.d(message.step);
    z.i(message.steps);
    z.i(message.hold);
    uint8_t tables[kScoresFileBytes];
    // The tables are folded in the form they are written to the scores file, a fixed byte count.
    scores_encode(tables);
    z.bytes(tables, sizeof tables);
    // entry_char is widened to int to go into the same list.
    for (int v : {new_rank, entry_active, scores_countdown, static_cast<int>(entry_char)})
        z.i(v);
    const TitleState& t = title;
    for (int v : {t.phase, t.logo_wobble, t.idle_ticks, t.score_page})
        z.i(v);
    for (double v : {t.logo_size, t.logo_spin, t.cam_x, t.zoom})
        z.d(v);
}

// The polygon digest and whether polygons are also drawn.
Fold polys;
// Polygons folded since poly_digest_install.
long poly_count = 0;
// Whether each folded polygon is also handed on to the drawing filler.
bool poly_draw = false;

// The frames' digests while they are taken.
struct FrameDigests {
    bool on;
    // Folds each frame's digest in turn, so it stands for the whole sequence of frames.
    Fold all;
    uint64_t last;
    long count;
};
FrameDigests frames = {};

// A row of pixels folded a 64-bit word at a time (two pixels, each its colour value of at
// most 32 bits) in four lanes that do not wait for each other, merged at the row's end:
// FNV-1a byte by byte would cost more than drawing the frame. pair(x) gives pixels x and x + 1
// as one word, colour(x) one pixel.
template <typename Pair, typename Colour>
uint64_t fold_row(uint64_t h, int width, Pair pair, Colour colour)
{
    // Each lane starts from a different value, so the same words in two lanes do not cancel at the
    // merge. One pass covers eight pixels: lane k takes pixels x + 2k and x + 2k + 1. For a width
    // of 10, the loop folds pixels 0 to 7 and the tail folds 8 and 9 into lane 0.
    uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
    int x = 0;
    for (; x + 8 <= width; x += 8)
        for (int k = 0; k < 4; ++k) {
            lane[k] = (lane[k] ^ pair(x + 2 * k)) * kFnvPrime;
            // A multiply only carries low bits upward; the shift folds the high bits back down.
            lane[k] ^= lane[k] >> 29;
        }
    for (; x < width; ++x)
        lane[0] = (lane[0] ^ colour(x)) * kFnvPrime;
    // The merge order is fixed, lane 1 then 2 then 3.
    for (int k = 1; k < 4; ++k)
        lane[0] = (lane[0] ^ lane[k]) * kFnvPrime;
    return lane[0];
}

template <typename Colour>
uint64_t fold_row(uint64_t h, int width, Colour colour)
{
    // Builds the two-pixel word from two single colours, the second in the high half, for depths
    // that cannot load two pixels at once.
    return fold_row(h, width, [&](int x) { return colour(x) | colour(x + 1) << 32; }, colour);
}

uint64_t fold_pixels(uint64_t h, BITMAP* bitmap, int y)
{
    const int w = bitmap->w;
    const auto* p = reinterpret_cast<const uint8_t*>(bmp_read_line(bitmap, y));
    // The pixel layout depends on the depth, so a digest compares frames only of the same depth.
    switch (bitmap_color_depth(bitmap)) {
    case 32:
        // Two pixels a load; the top byte of each is not part of its colour.
        return fold_row(
            h, w,
            [p](int x) {
                uint64_t v;
                std::memcpy(&v, p + 4 * x, sizeof v);
                // Keeps the low three bytes of each of the two 32-bit pixels.
                return v & 0x00ffffff00ffffffull;
            },
            [p](int x) {
                uint32_t v;
                std::memcpy(&v, p + 4 * x, sizeof v);
                return static_cast<uint64_t>(v & 0xffffffu);
            });
    case 24:
        return fold_row(h, w, [p](int x) {
            const uint8_t* q = p + 3 * x;
            // Three bytes a pixel, assembled low byte first.
            return static_cast<uint64_t>(q[0] | q[1] << 8 | q[2] << 16);
        });
    case 15:
    case 16:
        return fold_row(h, w, [p](int x) {
            uint16_t v;
            std::memcpy(&v, p + 2 * x, sizeof v);
            return static_cast<uint64_t>(v);
        });
    default:
        // One byte a pixel, the palette index.
        return fold_row(h, w, [p](int x) { return static_cast<uint64_t>(p[x]); });
    }
}

}  // namespace

Menu* const kEveryMenu[kEveryMenuCount] = {&pause_root, &title_root,  &title_menu, &options_menu, &pause_menu,
                                           &game_menu,  &joypad_menu, &video_menu, &volume_menu};

uint64_t world_digest()
{
    // The groups fold in this order, then the back, mid and front pools; changing the order
    // changes every digest.
    Fold z;
    fold_shell_and_menus(z);
    fold_view(z);
    fold_saucer(z);
    fold_tank_and_chopper(z);
    fold_jets_and_installations(z);
    fold_people_and_landscape(z);
    fold_rules_and_scores(z);
    fold_pool(z, back_pool);
    fold_pool(z, mid_pool);
    fold_pool(z, front_pool);
    return z.h;
}

void poly_digest_filler(const PolyBuffer& poly, int colour)
{
    // The point count, each point's x and y, then the colour.
    polys.i(poly.count);
    for (unsigned k = 0; k < poly.count; ++k) {
        polys.d(poly.points[k].x);
        polys.d(poly.points[k].y);
    }
    polys.i(colour);
    ++poly_count;
    // The polygon is folded whether or not it is drawn.
    if (poly_draw)
        pen_allegro_filler(poly, colour);
}

void poly_digest_install(bool draw)
{
    // Starts a fresh polygon digest and count from this call on.
    polys = Fold{};
    poly_count = 0;
    poly_draw = draw;
    pen_set_filler(poly_digest_filler);
    // The digest folds every polygon the game builds, in view or not; culling leaves out only
    // objects with no pixel on the buffer, which a test shows, and would change the digest.
    view_culling = false;
}

uint64_t poly_digest() { return polys.h; }

long poly_digest_count() { return poly_count; }

uint64_t frame_digest(BITMAP* bitmap)
{
    Fold z;
    // The size goes in first, so the same pixels in a different shape give a different digest.
    z.i(bitmap->w);
    z.i(bitmap->h);
    // The bitmap is acquired around the line reads and released after them.
    acquire_bitmap(bitmap);
    for (int y = 0; y < bitmap->h; ++y)
        z.h = fold_pixels(z.h, bitmap, y);
    bmp_unwrite_line(bitmap);
    release_bitmap(bitmap);
    return z.h;
}

void frame_digests_start() { frames = FrameDigests{.on = true, .all = Fold{}, .last = 0, .count = 0}; }

void frame_digests_stop() { frames.on = false; }

void frame_digests_note(BITMAP* bitmap)
{
    // Does nothing when digests are off or there is no buffer.
    if (!frames.on || !bitmap)
        return;
    frames.last = frame_digest(bitmap);
    // The cast keeps the 64 bits as they are.
    frames.all.i(static_cast<int64_t>(frames.last));
    frames.count += 1;
}

uint64_t frame_digests() { return frames.all.h; }

uint64_t frame_digest_last() { return frames.last; }

long frame_digests_count() { return frames.count; }

// The world digest is computed afresh for this tick; the polygon and frame digests are running
// totals since they were started.
void digest_line(char* out, size_t size, const char* label, long tick)
{
    std::snprintf(out, size, "%s %ld world %016" PRIx64 " polys %016" PRIx64 " frames %016" PRIx64, label, tick,
                  world_digest(), poly_digest(), frame_digests());
}
