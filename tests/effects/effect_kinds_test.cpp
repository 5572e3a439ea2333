// How the effects behave tick by tick (lives, shrinking, fading, bouncing, rising, turning)
// and what they draw.
#include <cmath>

#include "effects_fixture.h"
#include "gfx/degrees.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/home_base.h"
#include "shell/shell.h"
#include "sortie/palette.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"

#include <allegro.h>

namespace {

// Runs the pools until the only effect spawned is released. Returns the number of updates
// it received; `last` is its state after the update before that, the last one drawn.
int run_to_release(Entity* e, Entity* last)
{
    int updates = 0;
    while (back_pool.count + mid_pool.count + front_pool.count > 0 && updates < 10000) {
        *last = *e;
        pools_update();
        ++updates;
    }
    return updates;
}

// Every effect shrinks to nothing, and a fading one reaches its end colour, exactly in the
// last tick it is drawn; it is released in the tick after.
struct LifeCase {
    const char* name;
    void (*spawn)();
    int updates;
    float end[3];   // colour when last drawn; all -1 for kinds that do not fade
};

const LifeCase kLives[] = {
    {"cyan spark", [] { fx_sparks_cyan_up(500, 300, 1, 1, 0); }, 26, {255, 255, 255}},
    {"red spark", [] { fx_sparks_red_all(500, 300, 1, 1, 1); }, 26, {255, 255, 0}},
    {"aimed spark", [] { fx_sparks_aimed(500, 300, 45, 1, 1, 2); }, 26, {255, 191, 0}},
    {"black smoke", [] { fx_smoke_black(500, 300, 1, 1, 1, 0); }, 151, {132, 100, 80}},
    {"purple smoke", [] { fx_smoke_purple(500, 300, 1, 1, 1, 0); }, 151, {0, 128, 80}},
    {"dirt", [] { fx_dirt(500, 300, 0, 0, 1, 1, 0); }, 101, {177, 135, 90}},
    {"flash", [] { fx_flash(500, 300, 1, 15, 0); }, 16, {-1, -1, -1}},
    {"warm ring", [] { fx_ring_warm(500, 300, 0.5, 10, 1); }, 11, {-1, -1, -1}},
    {"shard", [] { fx_shards(500, 300, 7, 360, 5, 0, 1); }, 301, {-1, -1, -1}},
    {"two-tone shard", [] { fx_shards_orange_red(500, 300, 7, 360, 5, 1); }, 301, {-1, -1, -1}},
};

TEST_F(EffectsTest, EffectsShrinkAndFadeOverTheirWholeLife)
{
    for (const LifeCase& c : kLives) {
        pools_reset();
        c.spawn();
        Entity* e = back_pool.active_head    ? back_pool.active_head
                    : mid_pool.active_head   ? mid_pool.active_head
                                             : front_pool.active_head;
        ASSERT_NE(e, nullptr) << c.name;
        double size = effect_size(*e);
        Entity last{};
        EXPECT_EQ(run_to_release(e, &last), c.updates) << c.name;
        EXPECT_NEAR(effect_size(last), 0, 1e-9 * size) << c.name;
        if (c.end[0] >= 0) {
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(effect_colour(last)[i], c.end[i], 0.01) << c.name << " channel " << i;
            }
        }
    }
}

// A scorch mark stays where it fell and browns to the ground's colour over 500 ticks.
TEST_F(EffectsTest, ScorchFadesInPlace)
{
    fx_scorch(700, 405, 1.5, 2);
    Entity* e = back_pool.active_head;
    Entity last{};
    EXPECT_EQ(run_to_release(e, &last), 501);
    EXPECT_DOUBLE_EQ(last.x, 700);
    EXPECT_DOUBLE_EQ(last.y, 405);
    const float brown[3] = {177, 135, 90};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(effect_colour(last)[i], brown[i], 0.01) << "channel " << i;
    }
}

// A clod thrown at the ground has radius 5 and starts one radius up; it bounces off the
// ground line without losing speed and never sinks below it.
TEST_F(EffectsTest, DirtBouncesOffItsFloor)
{
    fx_dirt(900, 410, 0, 0, 1.25, 1, 0);
    EXPECT_DOUBLE_EQ(effect_size(*mid_pool.active_head), 5);
    EXPECT_DOUBLE_EQ(mid_pool.active_head->y, 405);

    // Pushed down harder than any throw goes up, so that every clod lands within its life.
    pools_reset();
    fx_dirt(900, 410, 0, 2.6, 1.25, 5, 0);
    std::vector<Entity*> clods = pool_entities(mid_pool);
    std::vector<int> bounces(clods.size(), 0);
    for (int tick = 0; tick < 100; ++tick) {
        std::vector<double> vy_before;
        for (Entity* e : clods) {
            vy_before.push_back(e->vy);
        }
        pools_update();
        for (size_t i = 0; i < clods.size(); ++i) {
            Entity* e = clods[i];
            EXPECT_LE(e->y, 410) << "clod " << i << " tick " << tick;
            if (e->y == 410) {
                ++bounces[i];
                EXPECT_DOUBLE_EQ(e->vy, -(vy_before[i] + 0.03)) << "clod " << i << " tick " << tick;
            }
        }
    }
    for (size_t i = 0; i < clods.size(); ++i) {
        EXPECT_GE(bounces[i], 1) << "clod " << i;
    }
}

// Smoke slows sideways, rises, and is braked to about 0.57 per tick once it rises faster
// than 0.5; it turns 27 degrees per tick one way or the other.
TEST_F(EffectsTest, SmokeRisesAndSettlesToAGentleClimb)
{
    fx_smoke_black(600, 300, 1, 2, 1, 0);
    Entity* e = mid_pool.active_head;
    double vx0 = e->vx;
    double angle0 = e->angle;
    int spin = effect_spin(*e);
    ASSERT_EQ(std::abs(spin), 27);
    constexpr int kTicks = 140;
    for (int tick = 1; tick <= kTicks; ++tick) {
        double y = e->y;
        pools_update();
        if (tick > 40) {   // even a puff thrown straight down rises by now
            EXPECT_LT(e->y, y) << "tick " << tick;
            EXPECT_LT(e->vy, -0.5 + 1e-9) << "tick " << tick;
        }
    }
    EXPECT_NEAR(e->vx, vx0 * std::pow(0.975, kTicks), 1e-9);
    EXPECT_NEAR(e->vy, -0.57, 0.005);
    EXPECT_DOUBLE_EQ(e->angle, angle0 + kTicks * spin);
}

// A ring turns 15 degrees every tick: 225 degrees over a 15-tick life.
TEST_F(EffectsTest, RingTurnsFifteenDegreesPerTick)
{
    fx_ring(800, 200, 1, 15, 0);
    Entity* e = mid_pool.active_head;
    Entity last{};
    EXPECT_EQ(run_to_release(e, &last), 16);
    EXPECT_DOUBLE_EQ(last.angle, 225);
}

// A beam spark lives only while it is on the world: it is renewed tick by tick and let go
// in the tick it rises past the top.
TEST_F(EffectsTest, BeamSparkLivesUntilItLeavesTheTop)
{
    fx_beam_spark(kHomeBaseX, 404, 70);
    Entity* e = front_pool.active_head;
    double vy = e->vy;
    ASSERT_GE(vy, -12.5);
    ASSERT_LE(vy, -7.5);
    Entity last{};
    int updates = run_to_release(e, &last);
    EXPECT_GE(last.y, 0);
    EXPECT_LT(last.y + vy, 0);
    EXPECT_EQ(updates, static_cast<int>(std::floor(404 / -vy)) + 1);
    EXPECT_EQ(effect_flicker(last), updates - 1);
}

// ---- drawing ----

// The pen as the game sets it up: y mirrored so that heading 0 is up the screen, output
// one pixel per unit, a zoomed-out view so that band_top is not 0.
class EffectDrawTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        test_allegro_start();
        set_color_depth(32);
        palette_build();
        poly_stop();
        pen_reset();
        pen_set_mirror_x(0);
        pen_set_mirror_y(kTrue);
        view_set_output_scale(1, 1);
        recording_filler_install();
        saved_band_top_ = band_top;
        saved_scroll_x_ = scroll_x;
        saved_clock_ = game_clock;
        band_top = 240;
        scroll_x = 1000;
    }
    void TearDown() override
    {
        band_top = saved_band_top_;
        scroll_x = saved_scroll_x_;
        game_clock = saved_clock_;
    }

private:
    double saved_band_top_ = 0;
    double saved_scroll_x_ = 0;
    int saved_clock_ = 0;
};

void expect_point(const PolyPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-3) << what;
    EXPECT_NEAR(p.y, y, 1e-3) << what;
}

// A flash of size 1 is a half-disc of radius 25 standing on its point, drawn at the
// point's place in the view; it shrinks to nothing and switches between green and blue
// every 4 ticks.
TEST_F(EffectDrawTest, FlashIsAFlickeringHalfDisc)
{
    fx_flash(1100, 300, 1, 15, 0);
    Entity* e = mid_pool.active_head;
    const int phase = effect_flicker(*e);

    pool_draw(&mid_pool);
    ASSERT_EQ(recorded_poly_count(), 1);
    const PolyBuffer& p = recorded_poly(0).poly;
    ASSERT_EQ(p.count, 7u);
    expect_point(p.points[0], 75, 540, "left end");
    expect_point(p.points[3], 100, 515, "top");
    expect_point(p.points[6], 125, 540, "right end");

    for (int tick = 0; tick < 15; ++tick) {
        recording_filler_clear();
        pool_draw(&mid_pool);
        bool green = (phase + tick) & 4;
        EXPECT_EQ(recorded_poly(0).colour, palette[green ? 2 : 4]) << "tick " << tick;
        double radius = recorded_poly(0).poly.points[6].x - 100;
        EXPECT_NEAR(radius, 25 * (1 - tick / 15.0), 2e-3) << "tick " << tick;
        pools_update();
    }
}

// The warm flash and ring switch between red and yellow every 8 ticks.
TEST_F(EffectDrawTest, WarmFlickerEveryEightTicks)
{
    fx_ring_warm(1100, 300, 1, 40, 0);
    fx_flash_warm(1100, 300, 1, 40, 0);
    for (int tick = 0; tick < 32; ++tick) {
        recording_filler_clear();
        pool_draw(&mid_pool);
        ASSERT_EQ(recorded_poly_count(), 2);
        int i = 0;
        for (Entity* e = mid_pool.active_head; e; e = e->next, ++i) {
            bool red = effect_flicker(*e) & 8;
            EXPECT_EQ(recorded_poly(i).colour, palette[red ? 5 : 6]) << "tick " << tick;
        }
        pools_update();
    }
}

// Every two-tone shard shows its first colour while the game clock mod 8 is 0 to 3 and its
// second colour while it is 4 to 7, all in step.
TEST_F(EffectDrawTest, TwoToneShardsFlickerWithTheGameClock)
{
    fx_shards_orange_green(1100, 300, 5, 360, 7, 3);
    fx_shards_magenta_green(1100, 300, 4, 180, 4, 2);
    const int orange = makecol(255, 128, 0);
    const int magenta = makecol(255, 0, 255);
    const int green = makecol(0, 255, 0);
    for (game_clock = 0; game_clock < 20; ++game_clock) {
        recording_filler_clear();
        pool_draw(&front_pool);
        ASSERT_EQ(recorded_poly_count(), 5);
        bool first = game_clock % 8 < 4;
        for (int i = 0; i < 5; ++i) {
            int want = first ? (i < 3 ? orange : magenta) : green;
            EXPECT_EQ(recorded_poly(i).colour, want) << "clock " << game_clock << " shard " << i;
        }
    }
}

// A one-colour shard is a 3- or 4-sided polygon of its size, turned to its heading.
TEST_F(EffectDrawTest, ShardIsAPolygonOfItsSize)
{
    fx_shards(1100, 300, 6, 360, 5, 4321, 4);
    pool_draw(&front_pool);
    ASSERT_EQ(recorded_poly_count(), 4);
    int i = 0;
    for (Entity* e = front_pool.active_head; e; e = e->next, ++i) {
        const RecordedPoly& r = recorded_poly(i);
        EXPECT_EQ(r.colour, 4321);
        ASSERT_EQ(r.poly.count, static_cast<unsigned>(shard_sides(*e) + 1));
        for (unsigned v = 0; v < r.poly.count; ++v) {
            double d = std::hypot(r.poly.points[v].x - 100, r.poly.points[v].y - 540);
            EXPECT_NEAR(d, effect_size(*e), 2e-3);
        }
    }
}

// Smoke and dirt are pentagons of their size in the colour they have faded to; a ring is a
// ten-sided polygon of 25 times its size in the cool flicker. Each is centred on its point in
// the view and turned to its angle: the first vertex lies a quarter turn left of it.
TEST_F(EffectDrawTest, PuffsAndRingsAreTurnedPolygonsAroundTheirPoint)
{
    struct Case {
        const char* name;
        void (*spawn)();
        unsigned sides;
        double radius_per_size;
        bool fades;   // in its own colour; otherwise the cool flicker
    };
    const Case cases[] = {
        {"smoke", [] { fx_smoke_purple(1100, 300, 1, 2, 1, 0); }, 5, 1.0, true},
        {"dirt", [] { fx_dirt(1100, 300, 0, 0, 1.5, 1, 0); }, 5, 1.0, true},
        {"ring", [] { fx_ring(1100, 300, 0.8, 15, 0); }, 10, 25.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pools_reset();
        c.spawn();
        for (int tick = 0; tick < 6; ++tick)
            pools_update();
        recording_filler_clear();
        pool_draw(&mid_pool);
        Entity& e = *mid_pool.active_head;
        ASSERT_EQ(recorded_poly_count(), 1);
        const RecordedPoly& r = recorded_poly(0);
        ASSERT_EQ(r.poly.count, c.sides + 1);   // the last vertex closes on the first
        const double radius = c.radius_per_size * effect_size(e);
        const double cx = e.x - 1000;   // scroll_x
        const double cy = e.y + 240;    // band_top
        for (unsigned v = 0; v < r.poly.count; ++v)
            EXPECT_NEAR(std::hypot(r.poly.points[v].x - cx, r.poly.points[v].y - cy), radius, 2e-3) << "vertex " << v;
        const double first = (e.angle - 90) * kDegToRad;
        expect_point(r.poly.points[0], cx + radius * std::sin(first), cy - radius * std::cos(first), "first vertex");
        const float* rgb = effect_colour(e);
        const int want = c.fades ? makecol(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]))
                                 : palette[(effect_flicker(e) & 4) ? 2 : 4];
        EXPECT_EQ(r.colour, want);
    }
}

// A scorch mark is a flat wedge 20 w wide: its top edge 2 above the ground point, its tip on
// it, in the colour it has faded to.
TEST_F(EffectDrawTest, ScorchIsAFlatWedge)
{
    fx_scorch(1100, 405, 1.5, 0);
    for (int tick = 0; tick < 75; ++tick) {
        pools_update();
    }
    pool_draw(&mid_pool);
    ASSERT_EQ(recorded_poly_count(), 1);
    const RecordedPoly& r = recorded_poly(0);
    ASSERT_EQ(r.poly.count, 4u);
    expect_point(r.poly.points[0], 100, 643, "centre of the top edge");
    expect_point(r.poly.points[1], 85, 643, "left corner");
    expect_point(r.poly.points[2], 100, 645, "tip");
    expect_point(r.poly.points[3], 115, 643, "right corner");
    // 75 ticks of (0.354, 0.27, 0.18), truncated.
    EXPECT_EQ(r.colour, makecol(26, 20, 13));
}

// A spark is a kite 20 long along its heading, scaled by its size and by the pen's scale,
// which it leaves as it found it.
TEST_F(EffectDrawTest, SparkIsAKiteAlongItsHeading)
{
    fx_sparks_aimed(1100, 300, 90, 2, 1, 0);
    Entity* e = mid_pool.active_head;
    pen_set_scale(0.5);
    pool_draw(&mid_pool);
    EXPECT_DOUBLE_EQ(pen_scale(), 0.5);

    ASSERT_EQ(recorded_poly_count(), 1);
    const PolyBuffer& p = recorded_poly(0).poly;
    ASSERT_EQ(p.count, 4u);
    const double h = e->angle * kDegToRad;
    const double s = 0.5 * 2;   // pen scale times size
    expect_point(p.points[0], 100, 540, "spark point");
    expect_point(p.points[2], 100 + 20 * s * std::sin(h), 540 - 20 * s * std::cos(h), "far tip");
    const double a = h - 7 * kDegToRad;
    const double b = h + 7 * kDegToRad;
    expect_point(p.points[1], 100 + 15 * s * std::sin(a), 540 - 15 * s * std::cos(a), "one side");
    expect_point(p.points[3], 100 + 15 * s * std::sin(b), 540 - 15 * s * std::cos(b), "other side");
    EXPECT_EQ(recorded_poly(0).colour, makecol(255, 255, 128));
}

// A beam spark is an upright diamond 6 wide and 40 high at its size, shown for 8 ticks and
// hidden for 8.
TEST_F(EffectDrawTest, BeamSparkBlinksAsAnUprightDiamond)
{
    fx_beam_spark(kHomeBaseX, 404, 0);
    Entity* e = front_pool.active_head;
    const double k = effect_size(*e);

    pool_draw(&front_pool);
    ASSERT_EQ(recorded_poly_count(), 1);
    const PolyBuffer& p = recorded_poly(0).poly;
    ASSERT_EQ(p.count, 4u);
    const double sx = kHomeBaseX - 1000;
    expect_point(p.points[0], sx, 644, "foot");
    expect_point(p.points[1], sx - 3 * k, 644 - 20 * k, "left");
    expect_point(p.points[2], sx, 644 - 40 * k, "top");
    expect_point(p.points[3], sx + 3 * k, 644 - 20 * k, "right");
    EXPECT_EQ(recorded_poly(0).colour, makecol(192, 128, 128));

    for (int tick = 1; tick <= 32; ++tick) {
        pools_update();
        recording_filler_clear();
        pool_draw(&front_pool);
        EXPECT_EQ(recorded_poly_count(), (tick & 8) ? 0 : 1) << "tick " << tick;
    }
}

}  // namespace
