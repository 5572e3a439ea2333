// Gun emplacements and SAM sites: rising per alert level in creation order, aiming within their
// limits, the gun's range and rhythm, the SAM site's salvos, the ground strike that wrecks
// them, the radar and the pictures of rising, armed and wrecked installations.
#include "effects/effects.h"
#include "enemies/bullets.h"
#include "enemies/emplacements.h"
#include "enemies/missiles.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "ground_fixture.h"
#include "saucer/saucer.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/palette.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "world/entity.h"
#include "world/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class EmplacementGame : public GroundGame {
protected:
    // Clears the game's installations, so each test builds its own row.
    static void clear()
    {
        emplacement_count = 0;
        emplacements_next = 0;
    }

    static Emplacement& make(const EmplacementKind& kind, double x) { return emplacement_create(kind, x); }

    static Emplacement& make_armed(const EmplacementKind& kind, double x)
    {
        Emplacement& rec = make(kind, x);
        rec.state = EMPLACEMENT_ARMED;
        rec.rise = 0;
        return rec;
    }
};

TEST_F(EmplacementGame, EachAlertLevelRaisesTheNextOnesInCreationOrder)
{
    struct Case {
        int first_level, per_alert;
        std::vector<int> levels;
        std::vector<int> states;   // of five installations after those alert levels
    };
    const Case cases[] = {
        {1, 2, {0}, {1, 1, 1, 1, 1}},
        {1, 2, {0, 1}, {2, 2, 1, 1, 1}},
        {1, 2, {0, 1, 2}, {2, 2, 2, 2, 1}},
        {1, 2, {0, 1, 2, 3}, {2, 2, 2, 2, 2}},
        {1, 2, {0, 1, 2, 3, 4, 5}, {2, 2, 2, 2, 2}},
        {0, 3, {0}, {2, 2, 2, 1, 1}},
        {2, 2, {1}, {1, 1, 1, 1, 1}},
        {2, 0, {2, 3}, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels) + " from level " + std::to_string(c.first_level) +
                     ", " + std::to_string(c.per_alert) + " at a time");
        clear();
        emplacements_set_first_level(c.first_level);
        emplacements_set_per_alert(c.per_alert);
        for (int i = 0; i < 5; ++i)
            make(i % 2 ? sam_kind : gun_kind, 400 + 200 * i);
        for (int level : c.levels)
            emplacements_alert(level);
        std::vector<int> states;
        for (int i = 0; i < 5; ++i)
            states.push_back(emplacements[i].state);
        EXPECT_EQ(states, c.states);
    }
}

TEST_F(EmplacementGame, ARisingInstallationIsArmed334TicksLaterAndOnlyThenFights)
{
    pin(1200, 300);   // within range of both
    clear();
    emplacements_set_first_level(1);
    emplacements_set_per_alert(2);
    Emplacement& gun = make(gun_kind, 1000);
    Emplacement& sam = make(sam_kind, 1400);
    emplacements_alert(1);
    fake_voices_clear();
    tick(333);
    EXPECT_EQ(gun.state, EMPLACEMENT_RISING);
    EXPECT_NEAR(gun.rise, 0.001, 1e-9);
    EXPECT_EQ(sam.state, EMPLACEMENT_RISING);
    // Still rising: no turning, no shot.
    EXPECT_EQ(gun.angle, 0);
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 0);
    EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), 0);
    tick();
    EXPECT_EQ(gun.state, EMPLACEMENT_ARMED);
    EXPECT_EQ(gun.rise, 0);
    EXPECT_EQ(sam.state, EMPLACEMENT_ARMED);
    // Armed in that tick's rise step, each fires at once.
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 1);
    EXPECT_EQ(fake_voices_play_count(SFX_SAMSHOT), 1);
}

TEST_F(EmplacementGame, AGunHoldsFireBeyond480)
{
    struct Case {
        const char* name;
        double dx;
        bool fires;
    };
    const Case cases[] = {
        {"480 to the right", 480, true},
        {"480 to the left", -480, true},
        {"481 to the right", 481, false},
        {"500 to the left", -500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000 + c.dx, 100);
        clear();
        Emplacement& gun = make_armed(gun_kind, 2000);
        pools_reset();
        fake_voices_clear();
        tick();
        EXPECT_EQ(fake_voices_play_count(SFX_GUN), c.fires ? 1 : 0);
        EXPECT_EQ(count_kind(front_pool, bullet_kind), c.fires ? 1 : 0);
        EXPECT_EQ(gun.cooldown, c.fires ? gun_fire_interval : 0);
        EXPECT_EQ(gun.recoil, c.fires ? 5 : 0);
        EXPECT_NE(gun.angle, 0);   // it tracks the saucer either way
    }

    // Held fire is released the moment the saucer comes within range.
    fresh();
    pin(2500, 100);
    clear();
    make_armed(gun_kind, 2000);
    fake_voices_clear();
    tick(20);
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 0);
    pin(2480, 100);
    tick();
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 1);
}

TEST_F(EmplacementGame, AGunShootsFromItsMuzzleOnItsIntervalAndRecoils)
{
    pin(2000, 100);   // straight above: the barrel points up
    clear();
    Emplacement& gun = make_armed(gun_kind, 2000);
    gun_set_fire_interval(50);
    pools_reset();
    fake_voices_clear();
    tick();
    const Entity* b = first_of(front_pool, bullet_kind);
    ASSERT_NE(b, nullptr);
    // 30 up from the pivot at 372.5, then one move at speed 4.
    EXPECT_NEAR(b->x, 2000, 1e-9);
    EXPECT_NEAR(b->y, 372.5 - 30 - 4, 1e-9);
    EXPECT_EQ(count_kind(back_pool, ring_warm_kind), 1);
    tick();
    EXPECT_EQ(gun.recoil, 4.5);
    // Shots on ticks 1, 51, 101: the cooldown runs out in the tick that fires.
    tick(49);
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 2);   // 51 ticks
    tick(49);
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 2);   // 100
    tick();
    EXPECT_EQ(fake_voices_play_count(SFX_GUN), 3);   // 101
}

TEST_F(EmplacementGame, ASamSiteFiresItsSalvoHalfASecondApartThenPauses)
{
    struct Case {
        int salvo;
        std::vector<int> launch_ticks;
    };
    const Case cases[] = {
        {3, {0, 50, 100, 850, 900, 950}},
        {4, {0, 50, 100, 150, 900, 950}},
        {2, {0, 50, 800, 850}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salvo);
        fresh();
        pin(2100, 100);
        clear();
        sam_set_salvo_size(c.salvo);
        Emplacement& sam = make_armed(sam_kind, 2000);
        EXPECT_EQ(sam.salvo, c.salvo);
        std::vector<int> launches;
        for (int t = 0; t < 1000; ++t) {
            int before = fake_voices_play_count(SFX_SAMSHOT);
            tick();
            pools_reset();   // no missile reaches the saucer: it stays a target throughout
            if (fake_voices_play_count(SFX_SAMSHOT) != before)
                launches.push_back(t);
        }
        EXPECT_EQ(launches, c.launch_ticks);
    }
}

// A wreck, an immune or a departing saucer is no target: guns and SAM sites within range
// neither aim nor fire at it, and fire as soon as a saucer is back in play.
TEST_F(EmplacementGame, InstallationsHoldFireWhileTheSaucerIsOutOfPlay)
{
    struct Case {
        const char* name;
        const EmplacementKind* kind;
        Sample sample;
        void (*out_of_play)();
    };
    const Case cases[] = {
        {"gun, immune saucer", &gun_kind, SFX_GUN, [] { saucer.immune = -1; }},
        {"gun, destroyed saucer", &gun_kind, SFX_GUN, [] { saucer.damage = kSaucerDestroyed; }},
        {"SAM site, immune saucer", &sam_kind, SFX_SAMSHOT, [] { saucer.immune = -1; }},
        {"SAM site, destroyed saucer", &sam_kind, SFX_SAMSHOT, [] { saucer.damage = kSaucerDestroyed; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2100, 300);
        clear();
        Emplacement& rec = make_armed(*c.kind, 2000);
        c.out_of_play();
        pools_reset();
        fake_voices_clear();
        tick(100);
        EXPECT_EQ(fake_voices_play_count(c.sample), 0);
        EXPECT_EQ(count_kind(front_pool, bullet_kind) + count_kind(back_pool, sam_missile_kind), 0);
        EXPECT_EQ(rec.angle, 0) << "no aim either";
        EXPECT_EQ(rec.cooldown, 0);

        saucer.immune = 0;
        saucer.damage = 0;
        tick();
        EXPECT_EQ(fake_voices_play_count(c.sample), 1) << "a saucer back in play is fired at at once";
    }
}

// The gun's muzzle lies 30 along its turret from the pivot, the SAM site's launch point 15:
// both where the pen goes from the pivot, rounded as the pen rounds, whatever scale or
// mirroring a drawing left on the pen.
TEST_F(EmplacementGame, TheMuzzleAndTheLaunchPointAreWhereThePenGoes)
{
    struct Case {
        const char* name;
        const EmplacementKind* kind;
        double reach;
        double saucer_dx, saucer_y;
    };
    const Case cases[] = {
        {"gun, saucer up to the right", &gun_kind, 30, 100, 272.5},
        {"gun, saucer up to the left", &gun_kind, 30, -170, 180},
        {"SAM site, saucer up to the right", &sam_kind, 15, 100, 272.5},
        {"SAM site, saucer up to the left", &sam_kind, 15, -170, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000 + c.saucer_dx, c.saucer_y);
        clear();
        Emplacement& rec = make_armed(*c.kind, 2000);
        pen_move_to(2000, 372.5);
        pen_face_point(saucer.x, saucer.y);
        rec.angle = pen_heading();   // on target: the turret does not turn
        pools_reset();
        pen_set_scale(2.5);
        pen_set_mirror_x(1);
        tick();
        EXPECT_EQ(pen.scale, 2.5);
        EXPECT_EQ(pen.mirror_x, -1.0);
        pen_set_scale(1);
        pen_set_mirror_x(0);

        pen_move_to(2000, 372.5);
        pen_set_heading(rec.angle);
        pen_forward(c.reach);
        const Entity* shot = c.kind == &gun_kind ? first_of(front_pool, bullet_kind) : first_of(back_pool, sam_missile_kind);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->prev_x, pen_x());   // where it started this tick
        EXPECT_EQ(shot->prev_y, pen_y());
    }
}

// The blast of a wrecked installation draws its random numbers in order: the shards' and the
// smoke's, then the pop's size, the pop's own, and last the explosion's pitch.
TEST_F(EmplacementGame, AWreckingBlastDrawsThePopSizeBeforeThePitch)
{
    for (uint32_t seed : {1u, 777u, 424242u, 99999u}) {
        SCOPED_TRACE(seed);
        fresh();
        clear();
        Emplacement& rec = make_armed(gun_kind, 2000);
        centre_x = 2000;

        // The draws of the shards and the smoke as the blast makes them, the pop's size, the
        // pop's own sparks, and last the pitch.
        pools_reset();
        rng_seed = seed;
        fx_shards(2000, 402.5, 7.0, 180.0, 8.0, palette[63], 5);
        fx_shards_orange_red(2000, 402.5, 7.0, 180.0, 6.0, 10);
        fx_smoke_black(2000, 402.5, 1.0, 4.0, 3, LAYER_MID);
        const double size = rng_range(rng_current, 2, 2.5f);
        fx_pop(2000, 402.5, size, LAYER_FRONT);
        const int pitch = 1000 + rng_next(rng_current) % 200;

        pools_reset();
        fake_voices_clear();
        rng_seed = seed;
        ASSERT_EQ(emplacement_hit(2000, 0), -1);
        EXPECT_EQ(rec.state, EMPLACEMENT_DESTROYED);
        const Entity* pop = first_of(front_pool, ring_warm_kind);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->x, 2000);
        EXPECT_EQ(pop->y, 402.5);
        EXPECT_EQ(pop->dval[0], size);
        ASSERT_EQ(fake_voices_play_count(SFX_EXPL4), 1);
        EXPECT_EQ(fake_voices_last_play().frequency, pitch);
    }
}

TEST_F(EmplacementGame, TurretsLeanNoFurtherThanTheirLimits)
{
    struct Case {
        const char* name;
        const EmplacementKind* kind;
        double saucer_dx, saucer_y;
        double angle;   // after a long while
    };
    const Case cases[] = {
        {"gun, saucer low on the right", &gun_kind, 300, 450, 91},
        {"gun, saucer low on the left", &gun_kind, -300, 450, -91},
        {"SAM site, saucer low on the right", &sam_kind, 300, 450, 87},
        {"SAM site, saucer low on the left", &sam_kind, -300, 450, -87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pin(2000 + c.saucer_dx, c.saucer_y);
        saucer.immune = 0;
        clear();
        Emplacement& rec = make_armed(*c.kind, 2000);
        double widest = 0;
        for (int t = 0; t < 500; ++t) {
            emplacements_update();
            widest = std::fmax(widest, std::fabs(rec.angle));
        }
        EXPECT_EQ(rec.angle, c.angle);
        EXPECT_EQ(widest, std::fabs(c.angle));
    }
}

TEST_F(EmplacementGame, AGroundStrikeWithin30WrecksARisingOrArmedInstallation)
{
    struct Case {
        const char* name;
        int state;
        double strike_x, reach;
        int result;
    };
    const Case cases[] = {
        {"armed, struck 30 away", EMPLACEMENT_ARMED, 2030, 0, -1},
        {"armed, struck 30 away on the left", EMPLACEMENT_ARMED, 1970, 0, -1},
        {"armed, struck 31 away", EMPLACEMENT_ARMED, 2031, 0, 0},
        {"armed, 40 away with reach 10", EMPLACEMENT_ARMED, 2040, 10, -1},
        {"rising", EMPLACEMENT_RISING, 2000, 0, -1},
        {"dormant", EMPLACEMENT_DORMANT, 2000, 0, 0},
        {"already a wreck", EMPLACEMENT_DESTROYED, 2000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        clear();
        Emplacement& rec = make(gun_kind, 2000);
        rec.state = c.state;
        pools_reset();
        centre_x = 2000;
        fake_voices_clear();
        EXPECT_EQ(emplacement_hit(c.strike_x, c.reach), c.result);
        EXPECT_EQ(rec.state, c.result ? EMPLACEMENT_DESTROYED : c.state);
        EXPECT_EQ(fake_voices_play_count(SFX_EXPL4), c.result ? 1 : 0);
        int grey = 0;
        for (const Entity* e = front_pool.active_head; e; e = e->next)
            grey += e->kind == &shard_kind && e->ival[1] == palette[63];
        EXPECT_EQ(grey, c.result ? 5 : 0);
    }

    // The first one in reach goes, the next strike takes its neighbour.
    clear();
    Emplacement& a = make_armed(sam_kind, 2000);
    Emplacement& b = make_armed(gun_kind, 2040);
    EXPECT_EQ(emplacement_hit(2020, 0), -1);
    EXPECT_EQ(a.state, EMPLACEMENT_DESTROYED);
    EXPECT_EQ(b.state, EMPLACEMENT_ARMED);
    EXPECT_EQ(emplacement_hit(2020, 0), -1);
    EXPECT_EQ(b.state, EMPLACEMENT_DESTROYED);
    // A wreck no longer acts.
    pin(2000, 100);
    fake_voices_clear();
    tick(100);
    EXPECT_EQ(fake_voices_play_count(SFX_GUN) + fake_voices_play_count(SFX_SAMSHOT), 0);
}

TEST_F(EmplacementGame, TheRadarSeesArmedInstallationsOnly)
{
    clear();
    make(gun_kind, 400);
    make_armed(sam_kind, 600).angle = 12;
    make_armed(gun_kind, 800).angle = -40;
    Emplacement& rising = make(gun_kind, 1000);
    rising.state = EMPLACEMENT_RISING;
    struct Row {
        int seen;
        double x, angle;
        int is_sam;
    };
    const Row rows[] = {{0, 0, 0, 0}, {-1, 600, 12, -1}, {-1, 800, -40, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        double x = 0, angle = 0;
        int is_sam = 0;
        EXPECT_EQ(emplacement_radar(i, &x, &angle, &is_sam) != 0, rows[i].seen != 0);
        if (rows[i].seen) {
            EXPECT_EQ(x, rows[i].x);
            EXPECT_EQ(angle, rows[i].angle);
            EXPECT_EQ(is_sam != 0, rows[i].is_sam != 0);
        }
    }
}

TEST_F(EmplacementGame, RisingArmedAndWreckedInstallationsAreDrawn)
{
    struct Case {
        const char* name;
        const EmplacementKind* kind;
        int state;
        double rise;
        std::vector<int> entries;
    };
    const std::vector<int> gun_turret = {64, 63, 65, 67, 66, 67, 67, 66, 69, 68};
    const std::vector<int> sam_turret = {64, 63, 69, 68};
    auto join = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"armed gun", &gun_kind, EMPLACEMENT_ARMED, 0, join(gun_turret, {23, 22})},
        {"rising gun", &gun_kind, EMPLACEMENT_RISING, 0.5, join(gun_turret, {13, 23, 22})},
        {"dormant gun", &gun_kind, EMPLACEMENT_DORMANT, 1, join(gun_turret, {13, 23, 22})},
        {"wrecked gun", &gun_kind, EMPLACEMENT_DESTROYED, 0, {0, 70}},
        {"armed SAM site", &sam_kind, EMPLACEMENT_ARMED, 0, join(sam_turret, {23, 22})},
        {"rising SAM site", &sam_kind, EMPLACEMENT_RISING, 0.25, join(sam_turret, {13, 23, 22})},
        {"wrecked SAM site", &sam_kind, EMPLACEMENT_DESTROYED, 0, {0, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recording_pen_start();
        flash_timer = 0;
        band_top = 0;
        scroll_x = 1700;
        clear();
        Emplacement& rec = make(*c.kind, 2000);
        rec.state = c.state;
        rec.rise = c.rise;
        emplacements_draw();
        std::vector<int> expected;
        for (int entry : c.entries)
            expected.push_back(palette[entry]);
        EXPECT_EQ(recorded_colours(), expected);

        int n = recorded_poly_count();
        if (c.state != EMPLACEMENT_DESTROYED) {
            // The base's right half: draw_box(24, 8, 18) 6 right of the ground point (300, 402.5).
            const RecordedPoly& base = recorded_poly(n - 2);
            EXPECT_NEAR(base.poly.points[0].x, 306 - 24, 1e-3);
            EXPECT_NEAR(base.poly.points[0].y, 402.5, 1e-3);
            EXPECT_NEAR(base.poly.points[2].x, 306 + 18, 1e-3);
            EXPECT_NEAR(base.poly.points[2].y, 402.5 - 8, 1e-3);
            // The post's foot lies 50 (gun) or 40 (SAM) times rise below the ground point.
            double depth = c.kind == &gun_kind ? 50 : 40;
            const RecordedPoly& post = recorded_poly(c.kind == &gun_kind ? 8 : 2);
            EXPECT_NEAR(post.poly.points[0].y, 402.5 + depth * c.rise, 1e-3);
        }
        if (c.rise > 0) {
            // The ground patch covers the sunken part down to the same depth.
            const RecordedPoly& patch = recorded_poly(n - 3);
            double depth = c.kind == &gun_kind ? 50 : 40;
            EXPECT_NEAR(patch.poly.points[2].y, 402.5 + depth * c.rise, 1e-3);
        }
    }

    // More than 50 outside the view, and two pixels (two units here) for the rounding of a
    // vertex onto the view's first column, nothing is drawn.
    recording_pen_start();
    clear();
    make_armed(gun_kind, 2000);
    scroll_x = 2052.5;
    emplacements_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
    scroll_x = 2052;
    emplacements_draw();
    EXPECT_GT(recorded_poly_count(), 0);
}

TEST_F(EmplacementGame, TheGunBarrelTurnsAndRecoilsInThePicture)
{
    recording_pen_start();
    band_top = 0;
    scroll_x = 1700;
    clear();
    Emplacement& gun = make_armed(gun_kind, 2000);
    gun.angle = 90;
    gun.recoil = 5;
    emplacements_draw();
    // The barrel, draw_box(2, 20, 2) 8 forward of the recoil point, pointing right from the
    // pivot (300, 372.5): from x 300 - 5 + 8 to 20 beyond.
    const RecordedPoly& barrel = recorded_poly(2);
    EXPECT_NEAR(barrel.poly.points[0].x, 303, 1e-3);
    EXPECT_NEAR(barrel.poly.points[2].x, 323, 1e-3);
    EXPECT_NEAR(barrel.poly.points[2].y, 372.5 + 2, 1e-3);
}

}  // namespace
