// The saucer's engine voice and its pitch, and the auto-zoom with its point of interest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "gfx/view.h"
#include "saucer/saucer.h"
#include "saucer_fixture.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sound/sound.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"

#include <allegro.h>

namespace {

// ---------------------------------------------------------------------------------------
// The engine, heard through the fake voice layer with its voices numbered from 5.

// The engine sample's recorded rate, so a refresh in Hz can be told from one in thousandths.
constexpr int kHumRate = 20000;

// A flying saucer high over the middle of the world, heard through the fake voices.
class EngineTest : public ::testing::Test {
protected:
    FakeVoiceLayer voices;

    void SetUp() override
    {
        test_allegro_start();
        settings_defaults();
        fake_voices_set_rate(SFX_SAUCER2, kHumRate);
        fake_voices_number_from(5);
        saucer_reset();
        fake_voices_clear();
        fly_level(2000.0, 200.0);
        centre_x = 2000.0;
    }

    void TearDown() override
    {
        saucer_engine_voice = sound_stop_voice(saucer_engine_voice);
    }

    // The level the engine revs towards, worked out by hand from speed and height.
    static double target(double vx, double y, double vy)
    {
        return (std::fabs(vx) * 2.0 / 7.0 - (y - 410.0) / 410.0) * 1.5 + std::fabs(vy) * 0.4 + 1.0;
    }
};

TEST_F(EngineTest, VoiceStartsLoopingThenFollowsThePitch)
{
    saucer.vx = 3.5;
    saucer_engine_sound();
    ASSERT_EQ(fake_voices_plays().size(), 1u);
    EXPECT_EQ(fake_voices_plays()[0].sample, SFX_SAUCER2);
    EXPECT_EQ(fake_voices_plays()[0].loop, 1);
    // Revving up from rest: 0.03 in the first tick, pitch 1.03 of the recorded one.
    EXPECT_EQ(fake_voices_plays()[0].frequency, 1030);
    EXPECT_EQ(saucer_engine_voice, 5);

    saucer_engine_sound();
    EXPECT_EQ(fake_voices_plays().size(), 1u);
    const std::vector<int> frequencies = fake_voices_values_of(FAKE_SET_FREQUENCY);
    ASSERT_EQ(frequencies.size(), 1u);
    EXPECT_EQ(frequencies[0], static_cast<int>(kHumRate * 1.06f));
    EXPECT_EQ(fake_voice(5).playmode, PLAYMODE_LOOP);
    EXPECT_EQ(saucer_engine_voice, 5);

    // The voice was lost (taken by the library): the next tick starts a new one.
    fake_voices_end(5);
    saucer_engine_sound();
    EXPECT_EQ(fake_voices_plays().size(), 2u);
    EXPECT_EQ(saucer_engine_voice, 6);
}

TEST_F(EngineTest, RevRisesSlowlyToTheTargetAndDropsAtOnce)
{
    struct {
        double vx, y, vy;
    } const cases[] = {{3.5, 200.0, 0.0}, {0.0, 410.0, 0.0}, {-2.0, 100.0, 2.5}, {0.0, 300.0, -1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vx " << c.vx << " y " << c.y << " vy " << c.vy);
        saucer.engine_rev = 0.0f;
        saucer.vx = c.vx;
        saucer.y = c.y;
        saucer.vy = c.vy;
        double t = target(c.vx, c.y, c.vy);
        // Below the target it climbs 0.03 a tick, which may carry it just past ...
        int climbs = static_cast<int>(std::ceil(t / 0.03));
        for (int i = 1; i <= climbs; ++i) {
            saucer_engine_sound();
            EXPECT_NEAR(saucer.engine_rev, 0.03 * i, 1e-4) << "tick " << i;
        }
        EXPECT_GE(saucer.engine_rev, t - 1e-5);
        // ... and the next tick settles it on the target, where it stays.
        saucer_engine_sound();
        EXPECT_NEAR(saucer.engine_rev, t, 1e-5);
        saucer_engine_sound();
        EXPECT_NEAR(saucer.engine_rev, t, 1e-5);
    }
    // Settling on the ground line at rest: straight down to the idle level.
    saucer.engine_rev = 3.0f;
    saucer.vx = 0.0;
    saucer.vy = 0.0;
    saucer.y = 410.0;
    saucer_engine_sound();
    EXPECT_NEAR(saucer.engine_rev, 1.0, 1e-6);
}

TEST_F(EngineTest, LandedEngineIdlesDownWithinFiftyTicks)
{
    saucer.landed = kTrue;
    saucer.engine_rev = 1.0f;
    // Fifty steps of 0.02 bring it to 0, give or take the rounding of a float, which the
    // next step clears.
    for (int i = 0; i < 50; ++i)
        saucer_engine_sound();
    EXPECT_NEAR(saucer.engine_rev, 0.0f, 1e-5);
    EXPECT_GE(saucer.engine_rev, 0.0f);
    saucer_engine_sound();
    EXPECT_EQ(saucer.engine_rev, 0.0f);
    // Idling on the ground, the engine still hums at its recorded pitch.
    EXPECT_EQ(fake_voices_values_of(FAKE_SET_FREQUENCY).back(), kHumRate);
}

TEST_F(EngineTest, HitEngineWindsDownAndKeepsItsLastVoice)
{
    saucer.damage = 1;
    saucer_engine_sound();
    ASSERT_EQ(fake_voices_plays().size(), 1u);
    EXPECT_FLOAT_EQ(saucer.engine_pitch, 0.995f);

    for (int i = 1; i < 200; ++i)
        saucer_engine_sound();
    EXPECT_NEAR(saucer.engine_pitch, 0.0f, 1e-5);
    const int calls = fake_voices_count(FAKE_SET_FREQUENCY);
    for (int i = 0; i < 50; ++i)
        saucer_engine_sound();
    EXPECT_EQ(saucer.engine_pitch, 0.0f);
    // Silent: the voice is neither touched nor restarted, and the owner keeps its number.
    EXPECT_EQ(fake_voices_count(FAKE_SET_FREQUENCY), calls);
    EXPECT_EQ(fake_voices_plays().size(), 1u);
    EXPECT_EQ(saucer_engine_voice, 5);
}

TEST_F(EngineTest, GoneSaucerPlaysNoEngine)
{
    saucer.exit_phase = 3;
    for (int i = 0; i < 10; ++i)
        saucer_engine_sound();
    EXPECT_TRUE(fake_voices_plays().empty());
    EXPECT_EQ(saucer_engine_voice, kNoVoice);
}

// ---------------------------------------------------------------------------------------
// The auto-zoom. Each tick runs as the game does: the saucer's zoom step and focus reset,
// the enemies offering their positions, and the camera placed on the saucer for the frame.

class AutoZoomTest : public ::testing::Test {
protected:
    InputScript script{};

    void SetUp() override
    {
        test_allegro_start();
        settings_defaults();
        input_use_script(&script);
        saucer_reset();
        fly_level(2000.0, 200.0);
        zoom_set(0);
        camera_place(saucer.x);
        view_focus_reset();
    }

    void TearDown() override
    {
        input_use_script(nullptr);
        zoom_set(0);
    }

    // One tick with an enemy offering px (none when px is negative).
    void tick(double px)
    {
        saucer_auto_zoom();
        view_focus_reset();
        if (px >= 0)
            view_focus_on(px);
        camera_place(saucer.x);
    }
};

TEST_F(AutoZoomTest, FocusIsTheFarthestPointWithinReach)
{
    struct {
        const char* name;
        std::vector<double> offered;
        double focus_x;
        double focus_dist;
    } const cases[] = {
        {"nothing offered: the saucer itself", {}, 2000.0, 0.0},
        {"the farthest wins", {2300.0, 1500.0, 2100.0}, 1500.0, 500.0},
        {"a later point at the same distance replaces", {1500.0, 2500.0}, 2500.0, 500.0},
        {"exactly at the reach", {3408.0}, 3408.0, 1408.0},
        {"beyond the reach is ignored", {2100.0, 3408.5, 591.5}, 2100.0, 100.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_focus_reset();
        for (double px : c.offered)
            view_focus_on(px);
        EXPECT_DOUBLE_EQ(focus_x, c.focus_x);
        EXPECT_DOUBLE_EQ(focus_dist, c.focus_dist);
    }
}

TEST_F(AutoZoomTest, FocusIsKeptInsideTheWorld)
{
    saucer.x = 100.0;
    view_focus_reset();
    view_focus_on(-200.0);
    EXPECT_DOUBLE_EQ(focus_x, 0.0);
    EXPECT_DOUBLE_EQ(focus_dist, 300.0);
}

// One tick of the rate rules: an enemy 1000 units away and off screen, or nothing offered.
TEST_F(AutoZoomTest, RateRulesForOneTick)
{
    struct {
        const char* name;
        bool enemy;
        double zoom, rate, expected;
    } const cases[] = {
        {"out: accelerating", true, 1.0, 0.001, 0.0011},
        {"out: at the top speed", true, 1.5, 0.0025, 0.0025},
        {"out: easing, still shrinking", true, 1.75, -0.001, 0.0},
        {"out: easing, stopped", true, 1.75, 0.0, 0.0005},
        {"out: easing, slowing", true, 1.75, 0.002, 0.00199},
        {"out: far enough", true, 1.95, 0.002, 0.0},
        {"in: decelerating", false, 1.5, 0.001, 0.0009},
        {"in: at the top speed", false, 1.5, -0.0025, -0.0025},
        {"in: crawl from a standstill", false, 1.1, 0.0, -0.0005},
        {"in: crawl from slower", false, 1.1, -0.0003, -0.0005},
        {"in: slowing towards the crawl", false, 1.1, -0.002, -0.00199},
        {"in: still widening keeps its rate", false, 1.1, 0.001, 0.001},
        {"in: at 1", false, 1.0, -0.002, -0.002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zoom = c.zoom;
        zoom_apply();
        camera_place(saucer.x);
        zoom_rate = c.rate;
        view_focus_reset();
        if (c.enemy)
            view_focus_on(3000.0);
        saucer_auto_zoom();
        EXPECT_NEAR(zoom_rate, c.expected, 1e-12);
        EXPECT_NEAR(zoom, std::max(1.0, c.zoom + c.expected), 1e-12);
    }
}

TEST_F(AutoZoomTest, EnemyOffScreenWidensTheViewAndStopsAtOnePointNine)
{
    view_focus_on(3000.0);
    double peak_rate = zoom_rate;
    double previous_rate = zoom_rate;
    bool eased = false;
    for (int i = 0; i < 1000; ++i) {
        tick(3000.0);
        if (zoom < 1.7) {
            // Accelerating by 0.0001 a tick, up to 0.0025.
            if (previous_rate < 0.0025) {
                EXPECT_NEAR(zoom_rate - previous_rate, 0.0001, 1e-12) << "tick " << i;
            }
        } else if (zoom < 1.9) {
            eased = true;
            EXPECT_GE(zoom_rate, 0.0005 - 1e-12) << "tick " << i;
        }
        peak_rate = std::max(peak_rate, zoom_rate);
        previous_rate = zoom_rate;
    }
    EXPECT_TRUE(eased);
    EXPECT_GE(peak_rate, 0.0025);
    EXPECT_LT(peak_rate, 0.0026);
    EXPECT_DOUBLE_EQ(zoom_rate, 0.0);
    EXPECT_GE(zoom, 1.9);
    EXPECT_LT(zoom, 1.9 + 0.0026);
    // Still out of view at this zoom: the enemy is not what stopped it.
    EXPECT_GT(3000.0, scroll_x + view_w);
}

TEST_F(AutoZoomTest, EnemyComingIntoViewTurnsTheWideningAround)
{
    view_focus_on(3000.0);
    for (int i = 0; i < 200; ++i)
        tick(3000.0);
    ASSERT_GT(zoom, 1.19);
    ASSERT_GT(zoom_rate, 0.0);
    // The enemy comes close enough to be seen: the rate falls by 0.0001 a tick.
    tick(2200.0);
    for (int i = 0; i < 10; ++i) {
        double before = zoom_rate;
        tick(2200.0);
        EXPECT_NEAR(zoom_rate, before - 0.0001, 1e-12) << "tick " << i;
    }
}

TEST_F(AutoZoomTest, NothingOfferedNarrowsTheViewBackToOne)
{
    zoom = 1.9;
    zoom_apply();
    zoom_rate = 0.0;
    camera_place(saucer.x);
    view_focus_reset();
    int ticks = 0;
    while (zoom > 1.0 && ticks < 2000) {
        tick(-1.0);
        EXPECT_LT(zoom_rate, 0.0);
        EXPECT_GE(zoom_rate, -0.0026 - 1e-12);   // the last step may pass 0.0025
        ++ticks;
    }
    EXPECT_DOUBLE_EQ(zoom, 1.0);
    EXPECT_LT(ticks, 2000);
    // At 1 the rate is left as it is.
    double rate = zoom_rate;
    tick(-1.0);
    EXPECT_DOUBLE_EQ(zoom_rate, rate);
}

TEST_F(AutoZoomTest, EnemyExactlyAtTheReachIsTooFarToZoomFor)
{
    zoom = 1.5;
    zoom_apply();
    zoom_rate = 0.0;
    camera_place(saucer.x);
    tick(3408.0);
    ASSERT_DOUBLE_EQ(focus_x, 3408.0);
    tick(3408.0);
    EXPECT_LT(zoom_rate, 0.0);
    EXPECT_LT(zoom, 1.5);
}

TEST_F(AutoZoomTest, HitSaucerZoomsStraightBackIn)
{
    zoom = 3.0;
    zoom_apply();
    saucer.damage = 1;
    for (int i = 0; i < 40; ++i)
        tick(3000.0);
    EXPECT_DOUBLE_EQ(zoom_rate, -0.025);
    EXPECT_NEAR(zoom, 2.0, 1e-9);
    for (int i = 0; i < 39; ++i)
        tick(3000.0);
    EXPECT_NEAR(zoom, 1.025, 1e-9);
    // The last steps land on 1 (rounding may leave a hair above it for one tick).
    tick(3000.0);
    tick(3000.0);
    EXPECT_DOUBLE_EQ(zoom, 1.0);
}

TEST_F(AutoZoomTest, SettingOffLeavesTheZoomToTheKeys)
{
    settings[SET_AUTOZOOM].value = 0;
    zoom = 1.5;
    zoom_apply();
    zoom_rate = 0.001;
    view_focus_reset();
    view_focus_on(3000.0);
    EXPECT_DOUBLE_EQ(focus_x, 2000.0);
    for (int i = 0; i < 50; ++i)
        tick(3000.0);
    EXPECT_DOUBLE_EQ(zoom, 1.5);
    EXPECT_DOUBLE_EQ(zoom_rate, 0.001);
    settings[SET_AUTOZOOM].value = -1;
}

}  // namespace
