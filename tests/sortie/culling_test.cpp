// Objects left out of a frame because they lie outside the view: each is placed so that its
// figure reaches from a little short of the bitmap to a few pixels into it across each edge,
// at every zoom preset, at both ends of the world and on two bitmap sizes. Wherever the game
// leaves it out, the same object drawn without culling puts no pixel on the bitmap. (Culling
// either draws an object exactly as without it or not at all, so this is every pixel of the
// two frames compared.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/effect_slots.h"
#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/missiles.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "landscape/home_base.h"
#include "people/people.h"
#include "people/person.h"
#include "people/prisons.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "support/scenario.h"
#include "world/entity.h"
#include "world/world.h"

#include <allegro.h>

namespace {

// The zoom keys' presets (fractions handed to zoom_set): zoom 1, 1.19, 2, 3.5 and 7.
constexpr double kZoomPresets[] = {0.0, 0.17, 0.286, 0.5, 1.0};
constexpr double kBandTopPerZoom = 240.0;   // band_top = 240 x (zoom - 1)
// How far the figure's outermost vertex lies inside the bitmap, in pixels; negative: short of
// it. Fractions keep the vertices clear of the rounding's half-pixel boundaries.
constexpr double kPokes[] = {-1.7, -0.7, -0.2, 0.3, 0.8, 1.3, 2.3, 3.3};
constexpr int kBackground = 0x010203;   // no figure here is drawn in this colour

enum Edge : int { EDGE_LEFT, EDGE_RIGHT, EDGE_TOP, EDGE_BOTTOM, EDGE_COUNT };
constexpr const char* kEdgeNames[] = {"left", "right", "top", "bottom"};
static_assert(sizeof(kEdgeNames) / sizeof(kEdgeNames[0]) == EDGE_COUNT);

// ---- What the pen filled ----

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;   // vertex extent in pixels
    bool empty() const { return x0 > x1; }
};

struct Log {
    std::vector<PolyBuffer> polys;
    std::vector<int> colours;
    Box box;
};

Log logged;
int kept_colour = -1;   // when set, the log keeps only polygons of this colour

void logging_filler(const PolyBuffer& poly, int colour)
{
    // What lies a world away is what a subject put out of its way.
    constexpr double kFar = 1e5;
    for (unsigned i = 0; i < poly.count; ++i)
        if (std::fabs(poly.points[i].x) > kFar)
            return;
    if (kept_colour >= 0 && colour != kept_colour)
        return;
    logged.polys.push_back(poly);
    logged.colours.push_back(colour);
    for (unsigned i = 0; i < poly.count; ++i) {
        logged.box.x0 = std::min(logged.box.x0, poly.points[i].x);
        logged.box.x1 = std::max(logged.box.x1, poly.points[i].x);
        logged.box.y0 = std::min(logged.box.y0, poly.points[i].y);
        logged.box.y1 = std::max(logged.box.y1, poly.points[i].y);
    }
}

// Fills the polygons on the bitmap with the screen's filler and tells whether any pixel
// changed; the bitmap is given back its background.
bool paints(const Log& log, double shift_x, double shift_y)
{
    bool painted = false;
    for (size_t i = 0; i < log.polys.size(); ++i) {
        PolyBuffer poly = log.polys[i];
        int x0 = draw_buffer->w, y0 = draw_buffer->h, x1 = -1, y1 = -1;
        for (unsigned k = 0; k < poly.count; ++k) {
            poly.points[k].x += shift_x;
            poly.points[k].y += shift_y;
            x0 = std::min(x0, static_cast<int>(std::floor(poly.points[k].x)) - 2);
            x1 = std::max(x1, static_cast<int>(std::ceil(poly.points[k].x)) + 2);
            y0 = std::min(y0, static_cast<int>(std::floor(poly.points[k].y)) - 2);
            y1 = std::max(y1, static_cast<int>(std::ceil(poly.points[k].y)) + 2);
        }
        pen_allegro_filler(poly, log.colours[i]);
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, draw_buffer->w - 1);
        y1 = std::min(y1, draw_buffer->h - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                painted = painted || _getpixel32(draw_buffer, x, y) != kBackground;
        if (x0 <= x1 && y0 <= y1)
            rectfill(draw_buffer, x0, y0, x1, y1, kBackground);
    }
    return painted;
}

// ---- The objects ----

// An object drawn at position (u, v) of its own (view units for most) and heading.
struct Subject {
    std::string name;
    void (*draw)(double u, double v, double heading);
    bool turns;        // drawn at eight headings, else at heading 0 only
    bool on_ground;    // stands on the ground line: only the left and right edges
    bool own_margin;   // leaves itself out by its own margin, which culling does not switch
    Entity (*make)();  // a pooled object's record, made into subject_entity before a sweep
};

Entity subject_entity;

void entity_draw(double u, double v, double heading)
{
    Entity& e = subject_entity;
    e.x = scroll_x + u;
    e.y = v - band_top;
    e.angle = heading;
    e.kind->draw(&e, e.x - scroll_x, e.y);
}

// A walker's legs swing with its world x, so its pose is kept where it was made: the figure
// moved across the view is then the same figure.
void walker_draw(double u, double v, double)
{
    Entity& e = subject_entity;
    e.kind->draw(&e, u, v - band_top);
}

// An effect of kind `kind` with its size and a colour that shows.
Entity effect(const EntityKind& kind, double size)
{
    Entity e{};
    e.kind = &kind;
    e.life = 10;
    effect_size(e) = size;
    for (int i = 0; i < 3; ++i)
        effect_colour(e)[i] = 200.0f;
    shard_sides(e) = 5;
    shard_colour(e) = makecol(250, 250, 250);
    scorch_width(e) = size;   // the beam spark's blink counter is 5 from the sides: shown
    return e;
}

struct EntitySubject {
    const char* name;
    Entity (*make)();
    bool turns;
};

const EntitySubject kEntities[] = {
    {"shard", [] { return effect(shard_kind, 10.0); }, true},
    {"two-tone shard", [] { return effect(shard_two_tone_kind, 10.0); }, true},
    {"smoke", [] { return effect(smoke_kind, 12.0); }, true},
    {"dirt", [] { return effect(dirt_kind, 6.0); }, true},
    {"spark", [] { return effect(spark_kind, 1.5); }, true},
    {"flash", [] { return effect(flash_kind, 1.2); }, false},
    {"warm flash", [] { return effect(flash_warm_kind, 1.2); }, false},
    {"ring", [] { return effect(ring_kind, 1.2); }, true},
    {"warm ring", [] { return effect(ring_warm_kind, 1.2); }, true},
    {"scorch", [] { return effect(scorch_kind, 2.0); }, false},
    {"beam spark", [] { return effect(beam_spark_kind, 1.0); }, false},
    {"bullet", [] { return effect(bullet_kind, 0.0); }, true},
    {"flak shell", [] { return effect(flak_shell_kind, 1.4); }, true},
    {"SAM missile", [] { return effect(sam_missile_kind, 0.0); }, true},
    {"jet missile", [] { return effect(jet_missile_kind, 0.0); }, true},
    {"standing person", [] { return effect(person_stand_kind, 0.0); }, false},
    {"appearing person",
     [] {
         Entity e = effect(person_appear_kind, 0.0);
         person_fade(e) = 1.0;
         return e;
     },
     false},
    {"rubble",
     [] {
         Entity e = effect(rubble_kind, 12.0);   // size, then sides and colour
         e.ival[0] = 4;
         e.ival[1] = makecol(182, 173, 167);
         return e;
     },
     true},
};

// One cloud of the far row, its puffs of every size and hardly lifted, so that it reaches
// furthest across: its first puff's radius and every puff's beyond it. The other clouds are
// put out of every row.

void cloud_draw(double u, double v, double)
{
    for (Cloud& c : clouds)
        c.row = CLOUD_ROW_COUNT;
    Cloud& c = clouds[0];
    c = Cloud{.row = CLOUD_ROW_FAR,
              .x = scroll_x + u,
              .y = kGroundTop + band_top - v,
              .radius = {16.0, 10.0, 7.0, 13.0, 9.0},
              .sides = {7, 9, 8, 7, 9},
              .lift = {0.0, 2.0, 1.0, 3.0, 0.0},
              .turn = {0.0, 10.0, 20.0, 30.0, 40.0},
              .spin = {}};
    clouds_draw_row(CLOUD_ROW_FAR, 1.0);
}

// The first hill of the middle or the near row, as the backdrop draws it (the layer's factor
// and pen scale): only the row's colour is kept and the row's other hills are put a world
// away. u is its distance from the start of the world, v the view y of its foot.
void hill_draw(int first, int colour, double u, double v)
{
    hills[first] = Hill{.spacing = u, .lift = 0.0, .points = {{25.0, 9.0}, {55.0, 20.0}, {90.0, 11.0}, {120.0, 0.0}}};
    hills[first].lift = v - band_top - (first == 0 ? 375.0 : 382.0);   // the row's ground line
    hills[first + 1].spacing = 1e8;
    kept_colour = palette[colour];
    backdrop_draw();
    kept_colour = -1;
}

// The home base's pad, active, with its running light.
void home_base_subject_draw(double u, double, double)
{
    const HomeBase saved = home_base;
    home_base.x = scroll_x + u;
    home_base.state = HOME_BASE_ACTIVE;
    home_base_draw();
    home_base = saved;
}

void hangar_subject_draw(double u, double, double)
{
    chopper.hangar_x = scroll_x + u;
    hangar_draw();
}

void prison_draw(double u, double opened)
{
    prison_count = 1;
    prisons[0] = Prison{.opened = static_cast<int>(opened), .people = 10, .x = scroll_x + u};
    prisons_draw();
}

// A gun or SAM site, its turret leaning by half the heading either way, or its wreck.
Emplacement subject_emplacement;

Emplacement site(const EmplacementKind& kind, int state)
{
    return Emplacement{.kind = &kind, .in_use = -1, .state = state, .rise = 0.0, .x = 0.0, .cooldown = 0,
                       .salvo = 0, .angle = 0.0, .recoil = 0.0};
}

void emplacement_subject_draw(double u, double, double heading)
{
    Emplacement& rec = subject_emplacement;
    rec.in_use = -1;
    rec.x = scroll_x + u;
    rec.angle = heading <= 180.0 ? heading / 2.0 : (heading - 360.0) / 2.0;
    rec.kind->draw(&rec);
}

// A jet pitched by a quarter of the heading's turn from level, flying right at the headings up to 180
// and left beyond, its afterburner on and a missile under its wing.
void jet_subject_draw(double u, double v, double heading)
{
    const bool right = heading <= 180.0;
    jet_draw(Jet{.x = scroll_x + u,
                 .y = v - band_top,
                 .speed = 3.0,
                 .vy = 0.0,
                 .pitch = (right ? heading - 90.0 : heading - 270.0) / 4.0,
                 .dir = right ? 1 : -1,
                 .gun_cooldown = 0,
                 .escaping = -1,
                 .missiles = 2,
                 .burst = 0,
                 .active = -1,
                 .respawn_wait = 0,
                 .dying = 0});
}

// The tank with its launcher arm leaning by a sixth of the heading either way.
void tank_subject_draw(double u, double, double heading)
{
    const Tank saved = tank;
    tank.active = -1;
    tank.dying = 0;
    tank.x = scroll_x + u;
    tank.arm = heading <= 180.0 ? heading / 6.0 : (heading - 360.0) / 6.0;
    tank.arm_sin = std::sin(tank.arm * 3.14159265358979323846 / 180.0);
    tank_draw();
    tank = saved;
}

std::vector<Subject> every_subject()
{
    std::vector<Subject> subjects;
    for (const EntitySubject& s : kEntities)
        subjects.push_back({s.name, entity_draw, s.turns, false, false, s.make});
    subjects.push_back({"walking person", walker_draw, false, true, true, [] {
                            Entity e = effect(person_walk_kind, 0.0);
                            e.x = 1008.0;   // legs at full swing
                            person_dir(e) = 1;
                            return e;
                        }});
    subjects.push_back({"walking person, leftwards", walker_draw, false, true, true, [] {
                            Entity e = effect(person_walk_kind, 0.0);
                            e.x = 1016.9;
                            person_dir(e) = -1;
                            return e;
                        }});
    subjects.push_back({"cloud", cloud_draw, false, false, false, nullptr});
    subjects.push_back(
        {"middle hill", [](double u, double v, double) { hill_draw(0, kPaletteMiddleHill, u, v); }, false, false, false,
         nullptr});
    subjects.push_back({"near hill",
                        [](double u, double v, double) { hill_draw(kMiddleHills, kPaletteNearHill, u, v); },
                        false, false, false, nullptr});
    subjects.push_back({"jet", jet_subject_draw, true, false, true, nullptr});
    subjects.push_back({"tank", tank_subject_draw, true, true, true, nullptr});
    subjects.push_back({"gun site",
                        [](double u, double v, double heading) {
                            subject_emplacement = site(gun_kind, EMPLACEMENT_ARMED);
                            emplacement_subject_draw(u, v, heading);
                        },
                        true, true, true, nullptr});
    subjects.push_back({"SAM site",
                        [](double u, double v, double heading) {
                            subject_emplacement = site(sam_kind, EMPLACEMENT_ARMED);
                            emplacement_subject_draw(u, v, heading);
                        },
                        true, true, true, nullptr});
    subjects.push_back({"wrecked site",
                        [](double u, double v, double heading) {
                            subject_emplacement = site(gun_kind, EMPLACEMENT_DESTROYED);
                            emplacement_subject_draw(u, v, heading);
                        },
                        false, true, true, nullptr});
    subjects.push_back({"hangar", hangar_subject_draw, false, true, true, nullptr});
    subjects.push_back({"home base", home_base_subject_draw, false, true, true, nullptr});
    subjects.push_back(
        {"closed prison", [](double u, double, double) { prison_draw(u, 0); }, false, true, true, nullptr});
    subjects.push_back({"opened prison",
                        [](double u, double, double) { prison_draw(u, kPrisonFirstOpened + 3); },
                        false,
                        true,
                        true,
                        nullptr});
    return subjects;
}

// ---- The sweep ----

class Culling : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario_start();
        game_reset();
        std::copy(std::begin(clouds), std::end(clouds), saved_clouds);
        std::copy(std::begin(hills), std::end(hills), saved_hills);
        saved_hangar_x = chopper.hangar_x;
        saved_prison_count = prison_count;
        std::copy(std::begin(prisons), std::end(prisons), saved_prisons);
        game_clock = 4;   // the missiles' longest flame
    }

    void TearDown() override
    {
        std::copy(std::begin(saved_clouds), std::end(saved_clouds), clouds);
        std::copy(std::begin(saved_hills), std::end(saved_hills), hills);
        chopper.hangar_x = saved_hangar_x;
        prison_count = saved_prison_count;
        std::copy(std::begin(saved_prisons), std::end(saved_prisons), prisons);
        view_culling = true;
        pen_set_filler(pen_allegro_filler);
        draw_buffer = scenario_bitmap();
        zoom_set(0.0);
        band_top = 0.0;
        scroll_x = 0.0;
        for (BITMAP* b : bitmaps)
            destroy_bitmap(b);
    }

    // What the subject fills at (u, v), with culling on or off.
    static Log fills(const Subject& s, double u, double v, double heading, bool culling)
    {
        logged = Log{};
        view_culling = culling;
        pen_set_filler(logging_filler);
        pen_set_heading(0.0);
        s.draw(u, v, heading);
        view_culling = true;
        return logged;
    }

    // The subject at each edge of the view in turn, its figure reaching each of kPokes into
    // the bitmap. Counts the cases whose figure showed on it, and those left out though they
    // showed (reporting the first).
    void sweep(const Subject& s, double heading, const std::string& where, int* shown, int* missed)
    {
        // Where the figure lies for a position: its extent moves with (u, v) at a fixed rate,
        // measured here from three positions well inside the view.
        if (s.make)
            subject_entity = s.make();
        const double u0 = view_w / 2.0;
        const double v0 = view_h / 2.0;
        const Log centre = fills(s, u0, v0, heading, false);
        if (centre.box.empty()) {
            ADD_FAILURE() << s.name << " draws nothing in the middle of the view";
            return;
        }
        const Box across = fills(s, u0 + 10.0, v0, heading, false).box;
        const Box down = fills(s, u0, v0 + 10.0, heading, false).box;
        const double rate_x = (across.x0 - centre.box.x0) / 10.0;
        const double rate_y = (down.y0 - centre.box.y0) / 10.0;
        for (int edge = 0; edge < EDGE_COUNT; ++edge) {
            if (s.on_ground && (edge == EDGE_TOP || edge == EDGE_BOTTOM))
                continue;
            for (double poke : kPokes) {
                const double w = draw_buffer->w;
                const double h = draw_buffer->h;
                double u = u0;
                double v = v0;
                if (edge == EDGE_LEFT)
                    u += (poke - centre.box.x1) / rate_x;
                else if (edge == EDGE_RIGHT)
                    u += (w - poke - centre.box.x0) / rate_x;
                else if (edge == EDGE_TOP)
                    v += (poke - centre.box.y1) / rate_y;
                else
                    v += (h - poke - centre.box.y0) / rate_y;
                if (s.own_margin && scroll_x + u <= 0.0)
                    continue;   // no building stands beyond the world's left end
                const bool drawn = !fills(s, u, v, heading, true).polys.empty();
                // Without culling: the object drawn there; an object that leaves itself out by
                // its own margin is its figure from the middle moved there.
                const bool showed = s.own_margin
                                        ? paints(centre, (u - u0) * rate_x, (v - v0) * rate_y)
                                        : paints(fills(s, u, v, heading, false), 0.0, 0.0);
                *shown += showed ? 1 : 0;
                if (showed && !drawn && (*missed)++ == 0)
                    ADD_FAILURE() << s.name << " left out at the " << kEdgeNames[edge] << " edge though it reaches "
                                  << poke << " pixels in; heading " << heading << ", " << where;
            }
        }
    }

    BITMAP* bitmap(int w, int h)
    {
        BITMAP* b = create_bitmap_ex(32, w, h);
        bitmaps.push_back(b);
        clear_to_color(b, kBackground);
        return b;
    }

    std::vector<BITMAP*> bitmaps;
    Cloud saved_clouds[kCloudCount];
    Hill saved_hills[kHillCount];
    double saved_hangar_x = 0.0;
    int saved_prison_count = 0;
    Prison saved_prisons[kPrisonMax];
};

TEST_F(Culling, NothingLeftOutShowsOnTheBitmap)
{
    const std::vector<Subject> subjects = every_subject();
    std::vector<int> shown(subjects.size(), 0);
    std::vector<int> missed(subjects.size(), 0);
    for (BITMAP* target : {bitmap(640, 480), bitmap(1280, 1024)}) {
        draw_buffer = target;
        for (double preset : kZoomPresets) {
            zoom_set(preset);
            band_top = kBandTopPerZoom * (zoom - 1.0);
            for (double scroll : {0.0, kWorldWidth - view_w}) {
                scroll_x = scroll;
                const std::string where = std::to_string(target->w) + "x" + std::to_string(target->h) + ", zoom " +
                                          std::to_string(zoom) + ", scroll_x " + std::to_string(scroll_x);
                for (size_t i = 0; i < subjects.size(); ++i) {
                    const Subject& s = subjects[i];
                    for (int heading = 0; heading < (s.turns ? 360 : 1); heading += 45)
                        sweep(s, heading, where, &shown[i], &missed[i]);
                }
            }
        }
    }
    // Every object did reach into the bitmap across the edges, so the sweep tested something.
    for (size_t i = 0; i < subjects.size(); ++i) {
        EXPECT_GT(shown[i], 0) << subjects[i].name;
        EXPECT_EQ(missed[i], 0) << subjects[i].name << " was left out of " << missed[i] << " of the " << shown[i]
                                << " cases in which it showed";
    }
}

}  // namespace
