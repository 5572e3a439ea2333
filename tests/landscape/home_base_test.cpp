// The home base: its state following the landed saucer, the beam's window and the alert it
// raises, the warning beep, the beam's sound and sparks, and the pad with its lights.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/effects.h"
#include "gfx/pen.h"
#include "landscape/home_base.h"
#include "people/people_fixture.h"
#include "saucer/saucer_fixture.h"
#include "sortie/palette.h"
#include "support/recording_filler.h"

namespace {

// update advances game_clock after each home_base_update, so the first update of a run sees the
// starting clock value.
class HomeBaseTest : public PeopleWorld {
protected:
    static void update(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            home_base_update();
            game_clock += 1;
        }
    }
};

TEST_F(HomeBaseTest, StateFollowsTheLandedSaucer)
{
    struct Case {
        const char* name;
        bool landed;
        double x;
        int lifting;
        int before;
        int state;
    };
    // The pad is at x 4224. Landed 100 to 200 from it on either side gives active; nearer than 100
    // gives blocked; beyond 200 gives idle. The left 100 bound counts as active, as the right one
    // does. Airborne with people rising keeps the state, and airborne with nobody rising gives
    // idle.
    const Case cases[] = {
        {"200 left: active", true, 4024, 0, HOME_BASE_IDLE, HOME_BASE_ACTIVE},
        {"a hair further: idle", true, 4023.9, 0, HOME_BASE_ACTIVE, HOME_BASE_IDLE},
        {"100 left: active", true, 4124, 0, HOME_BASE_IDLE, HOME_BASE_ACTIVE},
        {"a hair nearer: blocked", true, 4124.1, 0, HOME_BASE_IDLE, HOME_BASE_BLOCKED},
        {"on the pad: blocked", true, 4224, 0, HOME_BASE_IDLE, HOME_BASE_BLOCKED},
        {"just short of 100 right: blocked", true, 4323.9, 0, HOME_BASE_IDLE, HOME_BASE_BLOCKED},
        {"100 right: active", true, 4324, 0, HOME_BASE_IDLE, HOME_BASE_ACTIVE},
        {"the start position: active", true, 4400, 0, HOME_BASE_IDLE, HOME_BASE_ACTIVE},
        {"200 right: active", true, 4424, 0, HOME_BASE_IDLE, HOME_BASE_ACTIVE},
        {"past 200 right: idle", true, 4424.1, 0, HOME_BASE_ACTIVE, HOME_BASE_IDLE},
        {"landed on the pad while people rise: blocked", true, 4224, 1, HOME_BASE_ACTIVE, HOME_BASE_BLOCKED},
        {"in the air, nobody rising: idle", false, 4400, 0, HOME_BASE_ACTIVE, HOME_BASE_IDLE},
        {"in the air while people rise: stays active", false, 1000, 1, HOME_BASE_ACTIVE, HOME_BASE_ACTIVE},
        {"in the air while people rise: stays blocked", false, 1000, 1, HOME_BASE_BLOCKED, HOME_BASE_BLOCKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        land_saucer_at(c.x);
        saucer.landed = c.landed ? kTrue : 0;
        people_lifting = c.lifting;
        home_base.state = c.before;
        update();
        EXPECT_EQ(home_base.state, c.state);
    }
    // These globals are shared with later tests, and updates in the loop may have started the beam
    // voice.
    people_lifting = 0;
    home_base_stop_beam();
}

TEST_F(HomeBaseTest, TheBeamTakesPeopleStrictlyWithin50OfThePadWhileActive)
{
    struct Case {
        int state;
        double x;
        int lifted;
    };
    // The beam reaches strictly less than 50 either side of 4224, so 4174 and 4274 miss, and it
    // takes nobody unless the state is active.
    const Case cases[] = {
        {.state = HOME_BASE_ACTIVE, .x = 4174, .lifted = 0},
        {.state = HOME_BASE_ACTIVE, .x = 4174.1, .lifted = kTrue},
        {.state = HOME_BASE_ACTIVE, .x = 4273.9, .lifted = kTrue},
        {.state = HOME_BASE_ACTIVE, .x = 4274, .lifted = 0},
        {.state = HOME_BASE_BLOCKED, .x = 4224, .lifted = 0},
        {.state = HOME_BASE_IDLE, .x = 4224, .lifted = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " x " << c.x);
        home_base.state = c.state;
        // The alert is cleared before each case, so a raised level can only come from this call.
        alert_level = 0;
        alert_cooldown = 0;
        EXPECT_EQ(home_base_beam_test(c.x), c.lifted);
        EXPECT_EQ(alert_level, c.lifted ? 1 : 0);
    }
}

TEST_F(HomeBaseTest, OnlyTheFirstPersonOfAGroupRaisesTheAlert)
{
    home_base.state = HOME_BASE_ACTIVE;
    // Seven is an arbitrary mid-count: the first person of a group resets it to kHitsPerAlert and
    // starts the cooldown.
    hits_until_alert = 7;
    EXPECT_EQ(home_base_beam_test(4224), kTrue);
    EXPECT_EQ(alert_level, 1);
    EXPECT_EQ(hits_until_alert, kHitsPerAlert);
    EXPECT_EQ(alert_cooldown, kAlertCooldownTicks);

    // The next one, with the first still rising, changes nothing even without a cooldown.
    people_lifting = 1;
    alert_cooldown = 0;
    hits_until_alert = 7;
    EXPECT_EQ(home_base_beam_test(4224), kTrue);
    EXPECT_EQ(alert_level, 1);
    EXPECT_EQ(hits_until_alert, 7);
    people_lifting = 0;
}

TEST_F(HomeBaseTest, ASaucerOnThePadBeepsEvery128Ticks)
{
    struct Case {
        double x;
        int beeps;   // over 256 ticks from clock 0
    };
    // 4224 and 4124.1 are blocked positions; 4124 is active and must stay silent.
    const Case cases[] = {{.x = 4224, .beeps = 2}, {.x = 4124.1, .beeps = 2}, {.x = 4124, .beeps = 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        fake_voices_clear();
        land_saucer_at(c.x);
        // Starting the clock at 0 puts the beeps on ticks 0 and 128.
        game_clock = 0;
        std::vector<int> beep_ticks;
        for (int t = 0; t < 256; ++t) {
            const int before = fake_voices_play_count(SFX_ERROR);
            update();
            if (fake_voices_play_count(SFX_ERROR) != before)
                beep_ticks.push_back(t);
        }
        EXPECT_EQ(static_cast<int>(beep_ticks.size()), c.beeps);
        if (c.beeps == 2) {
            EXPECT_EQ(beep_ticks, (std::vector<int>{0, 128}));
            const FakePlay& p = fake_voices_last_play();
            // The beep is mixed as a sound at the pad heard from centre_x, played at frequency
            // 1000 and not looped.
            EXPECT_EQ(p.volume, sound_mix(centre_x, kHomeBaseX, 1.0f, 100).start_volume);
            EXPECT_EQ(p.frequency, 1000);
            EXPECT_EQ(p.loop, 0);
        }
    }
}

TEST_F(HomeBaseTest, TheBeamSoundsAndSparksWhilePeopleRiseEvenAfterTakeOff)
{
    // The listener is placed at the pad, and the saucer lands 150 left of it, an active position.
    centre_x = kHomeBaseX;
    land_saucer_at(4074);
    people_lifting = 1;
    update();
    ASSERT_EQ(fake_voices_play_count(SFX_TRANS3), 1);
    const int voice = home_base.beam_voice;
    EXPECT_EQ(fake_voices_last_play().voice, voice);
    EXPECT_NE(fake_voices_last_play().loop, 0);
    // One spark per update while people rise, appearing at y 404 within 70 of the pad's x.
    ASSERT_EQ(count_kind(front_pool, beam_spark_kind), 1);
    const Entity* spark = front_pool.active_tail;
    EXPECT_EQ(spark->y, 404.0);
    EXPECT_LE(std::fabs(spark->x - kHomeBaseX), 70.0);

    // The saucer lifts off; the people go on rising and the beam with them.
    saucer.landed = 0;
    // Airborne with people still rising keeps the state active, and three more updates add three
    // more sparks.
    update(3);
    EXPECT_EQ(home_base.state, HOME_BASE_ACTIVE);
    EXPECT_EQ(home_base.beam_voice, voice);
    EXPECT_EQ(fake_voices_play_count(SFX_TRANS3), 1) << "the same voice is kept";
    EXPECT_FALSE(fake_voice(voice).stopped);
    EXPECT_EQ(count_kind(front_pool, beam_spark_kind), 4);

    // The last one is saved.
    people_lifting = 0;
    // With nobody rising the base goes idle, stops the looped voice and clears the handle. No
    // spark is added on this tick, so the count stays at 4.
    update();
    EXPECT_EQ(home_base.state, HOME_BASE_IDLE);
    EXPECT_EQ(home_base.beam_voice, kNoVoice);
    EXPECT_TRUE(fake_voice(voice).stopped);
    EXPECT_EQ(count_kind(front_pool, beam_spark_kind), 4);
}

// The pad drawn with its centre at view x 320 and its top at view y 409.
class HomeBaseDraw : public PeopleWorld {
protected:
    // Scrolling to kHomeBaseX - 320 puts the pad's centre at view x 320; with band_top 10 its top
    // lands at view y 409.
    void SetUp() override
    {
        PeopleWorld::SetUp();
        palette_build();
        recording_pen_start();
        scroll_x = kHomeBaseX - 320;
        band_top = 10;
    }

    void TearDown() override
    {
        people_lifting = 0;
        PeopleWorld::TearDown();
    }

    static void draw(int state, int lifting, int t)
    {
        home_base.state = state;
        people_lifting = lifting;
        game_clock = t;
        recording_filler_clear();
        home_base_draw();
    }

    static void expect_vertex(int poly, int i, double x, double y)
    {
        EXPECT_NEAR(recorded_poly(poly).poly.points[i].x, x, 0.002) << "poly " << poly << " vertex " << i;
        EXPECT_NEAR(recorded_poly(poly).poly.points[i].y, y, 0.002) << "poly " << poly << " vertex " << i;
    }
};

TEST_F(HomeBaseDraw, TheOuterPadIsABlackWedgeAndTheInnerOneThreeQuartersOfIt)
{
    draw(HOME_BASE_IDLE, 0, 0);
    ASSERT_EQ(recorded_poly_count(), 2);
    EXPECT_EQ(recorded_poly(0).colour, palette[0]);
    ASSERT_EQ(recorded_poly(0).poly.count, 3u);
    // The outer wedge is 200 wide and 20 deep. The inner one is three quarters of that: its half
    // width is 75, from 245 to 395; it sits 2 lower at 411 and reaches down to 411 + 15 = 426.
    expect_vertex(0, 0, 220, 409);
    expect_vertex(0, 1, 320, 429);
    expect_vertex(0, 2, 420, 409);
    ASSERT_EQ(recorded_poly(1).poly.count, 3u);
    expect_vertex(1, 0, 245, 411);
    expect_vertex(1, 1, 320, 426);
    expect_vertex(1, 2, 395, 411);
    EXPECT_EQ(pen_scale(), 1.0) << "the step scale is given back";
}

TEST_F(HomeBaseDraw, TheInnerPadColourShowsTheState)
{
    struct Case {
        const char* name;
        int state, lifting, t;
        int colour;
    };
    // Blocked shows dull red while bit 6 of the clock is set (64 to 127) and flickers otherwise.
    // Waiting pulses with the clock. While lifting the colour changes with the clock and goes
    // black on ticks 5 and 7 of each 8, as 101 and 7 show.
    const Case cases[] = {
        {"idle: dark", HOME_BASE_IDLE, 0, 0, makecol(4, 8, 16)},
        {"blocked, bit 6 set: dull red", HOME_BASE_BLOCKED, 0, 64, makecol(48, 0, 0)},
        {"blocked, bit 6 set to the end", HOME_BASE_BLOCKED, 0, 127, makecol(48, 0, 0)},
        {"blocked, bit 6 clear: flicker", HOME_BASE_BLOCKED, 0, 3, makecol(95, 0, 0)},
        {"blocked, bit 6 clear again", HOME_BASE_BLOCKED, 0, 135, makecol(99, 0, 0)},
        {"waiting: pulse at 90 degrees", HOME_BASE_ACTIVE, 0, 90, makecol(16, 80, 31)},
        {"waiting: pulse at 180 degrees", HOME_BASE_ACTIVE, 0, 180, makecol(16, 31, 28)},
        {"lifting", HOME_BASE_ACTIVE, 1, 100, makecol(119, 59, 182)},
        {"lifting, early", HOME_BASE_ACTIVE, 2, 12, makecol(45, 94, 68)},
        {"lifting: black on tick 5 of 8", HOME_BASE_ACTIVE, 1, 101, palette[0]},
        {"lifting: black on tick 7 of 8", HOME_BASE_ACTIVE, 1, 7, palette[0]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        draw(c.state, c.lifting, c.t);
        ASSERT_GE(recorded_poly_count(), 2);
        EXPECT_EQ(recorded_poly(1).colour, c.colour);
    }
}

TEST_F(HomeBaseDraw, TheLiftLightIsKeptForTheBeamSparks)
{
    draw(HOME_BASE_ACTIVE, 1, 100);
    // home_base_light keeps the lift colour's components as doubles; the draw colour at tick 100
    // is these values cut to whole numbers.
    EXPECT_NEAR(home_base_light[0], 119.00555, 1e-3);
    EXPECT_NEAR(home_base_light[1], 59.78371, 1e-3);
    EXPECT_NEAR(home_base_light[2], 182.35082, 1e-3);
    draw(HOME_BASE_ACTIVE, 1, 101);
    // On tick 101 the pad is drawn black, yet the kept red still follows |sin(0.0113446 x t)| x 96
    // + 32.
    EXPECT_NEAR(home_base_light[0], std::fabs(std::sin(0.011344640139444445 * 101)) * 96 + 32, 1e-3)
        << "kept up to date on the dark ticks too";
}

TEST_F(HomeBaseDraw, TheRunningLightGoesRoundThePadWhileActive)
{
    struct Case {
        int state, t;
        bool shown;
        double x = 0, y = 0;   // the light's centre
    };
    // Ticks 0 to 9 light the left corner, 10 to 19 the tip and 20 to 29 the right corner; 30 and
    // 31 are dark, and by 42 the light is on the tip again. Blocked and idle show no light.
    const Case cases[] = {
        {.state = HOME_BASE_ACTIVE, .t = 0, .shown = true, .x = 220, .y = 409},
        {.state = HOME_BASE_ACTIVE, .t = 9, .shown = true, .x = 220, .y = 409},
        {.state = HOME_BASE_ACTIVE, .t = 10, .shown = true, .x = 320, .y = 429},
        {.state = HOME_BASE_ACTIVE, .t = 20, .shown = true, .x = 420, .y = 409},
        {.state = HOME_BASE_ACTIVE, .t = 29, .shown = true, .x = 420, .y = 409},
        {.state = HOME_BASE_ACTIVE, .t = 30, .shown = false},
        {.state = HOME_BASE_ACTIVE, .t = 31, .shown = false},
        {.state = HOME_BASE_ACTIVE, .t = 42, .shown = true, .x = 320, .y = 429},
        {.state = HOME_BASE_BLOCKED, .t = 0, .shown = false},
        {.state = HOME_BASE_IDLE, .t = 0, .shown = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " t " << c.t);
        draw(c.state, 0, c.t);
        ASSERT_EQ(recorded_poly_count(), c.shown ? 3 : 2);
        if (!c.shown)
            continue;
        const RecordedPoly& light = recorded_poly(2);
        EXPECT_EQ(light.colour, palette[1]);
        ASSERT_EQ(light.poly.count, 5u) << "four sides, the first corner repeated";
        double cx = 0, cy = 0;
        for (int i = 0; i < 4; ++i) {
            cx += light.poly.points[i].x / 4;
            cy += light.poly.points[i].y / 4;
            // Every corner of the light lies 4 from its centre.
            EXPECT_NEAR(std::hypot(light.poly.points[i].x - c.x, light.poly.points[i].y - c.y), 4, 0.002);
        }
        EXPECT_NEAR(cx, c.x, 0.002);
        EXPECT_NEAR(cy, c.y, 0.002);
    }
}

TEST_F(HomeBaseDraw, NothingIsDrawnWithThePadFarOutsideTheView)
{
    struct Case {
        double vx;   // the pad's centre in the view
        bool drawn;
    };
    // The pad's half width, 100, the running light on its corner, 4, and two pixels (two units
    // here) for the rounding of a vertex onto the view's first column.
    const Case cases[] = {
        {.vx = -106, .drawn = true},
        {.vx = -106.1, .drawn = false},
        {.vx = 746, .drawn = true},
        {.vx = 746.1, .drawn = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vx);
        // The pad is moved by scrolling, so the pad's own position stays fixed.
        scroll_x = kHomeBaseX - c.vx;
        draw(HOME_BASE_IDLE, 0, 0);
        EXPECT_EQ(recorded_poly_count(), c.drawn ? 2 : 0);
    }
}

}  // namespace
