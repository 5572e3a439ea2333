// The radar's enemy blips: armed installations on the ground line, the chopper once out of
// its hangar, active jets (mirrored while they face left) and the tank, each in its colour,
// at its place on the strip and turned as the enemy is.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/chopper.h"
#include "enemies/emplacements.h"
#include "enemies/jets.h"
#include "enemies/tank.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "hud_fixture.h"
#include "saucer/saucer.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/messages.h"
#include "sortie/palette.h"
#include "support/recording_filler.h"

namespace {

constexpr int kGreen = 2, kYellow = 6, kBlue = 4, kRed = 5, kCyan = 9;
constexpr double kScale = 640.0 / 3000.0;   // the HUD's pen scale at zoom 1

class RadarEnemies : public ::testing::Test {
protected:
    void SetUp() override
    {
        hud_test_start();
        view_w = 640.0;
        view_h = 480.0;
        pen_set_scale(kScale);
        saucer = Saucer{};
        saucers_left = 1;   // no spare icons
        game_clock = 0;     // the saucer's blip is off
        emplacements_reset();
        chopper = Chopper{};
        for (Jet& jet : jets)
            jet = Jet{};
        tank = Tank{};
    }
    void TearDown() override
    {
        emplacements_reset();
        chopper = Chopper{};
        for (Jet& jet : jets)
            jet = Jet{};
        tank = Tank{};
        saucers_left = 0;
        settings_defaults();
    }
};

// The triangle the radar should draw for a blip: the same pen moves, recorded on their own.
PolyBuffer reference_blip(double x, double y, double heading, double radius, bool mirrored)
{
    recording_filler_clear();
    pen_set_mirror_x(mirrored ? -1 : 0);
    pen_move_to(x, y);
    pen_set_heading(heading);
    draw_ngon(radius, 3);
    pen_set_mirror_x(0);
    PolyBuffer poly = recorded_poly(0).poly;
    recording_filler_clear();
    return poly;
}

void expect_same_triangle(const PolyBuffer& drawn, const PolyBuffer& want)
{
    ASSERT_EQ(drawn.count, want.count);
    for (unsigned i = 0; i < want.count; ++i) {
        EXPECT_NEAR(drawn.points[i].x, want.points[i].x, 1e-6) << "vertex " << i;
        EXPECT_NEAR(drawn.points[i].y, want.points[i].y, 1e-6) << "vertex " << i;
    }
}

TEST_F(RadarEnemies, EachEnemyIsABlipInItsColourAtItsPlace)
{
    struct Case {
        const char* what;
        void (*place)();
        int colour;
        double x, y, heading, radius;
        bool mirrored;
    };
    const Case cases[] = {
        {"an armed gun: yellow on the ground line, turned with its turret",
         [] {
             Emplacement& e = emplacement_create(gun_kind, 1120.0);
             e.state = EMPLACEMENT_ARMED;
             e.angle = 20.0;
         },
         kYellow, 160.0, 456.0, 110.0, 20.0, false},
        {"an armed SAM site: green",
         [] {
             Emplacement& e = emplacement_create(sam_kind, 3360.0);
             e.state = EMPLACEMENT_ARMED;
             e.angle = -10.0;
         },
         kGreen, 480.0, 456.0, 80.0, 20.0, false},
        {"the chopper out of its hangar: red, at its height",
         [] {
             chopper.active = -1;
             chopper.left_hangar = 1;
             chopper.x = 2240.0;
             chopper.y = 240.0;
             chopper.tilt = 12.0;
         },
         kRed, 320.0, 448.0, -78.0, 30.0, false},
        {"a jet flying right: blue",
         [] {
             jets[1].active = -1;
             jets[1].dir = 1;
             jets[1].x = 1120.0;
             jets[1].y = 0.0;
             jets[1].pitch = 15.0;
         },
         kBlue, 160.0, 440.0, 165.0, 30.0, false},
        // Its height over the band is divided by 480 and then by 30, to the last bit: the
        // pen's rounding of this height tells that from a multiplication by 1/30.
        {"a jet just below the top of the band",
         [] {
             jets[1].active = -1;
             jets[1].dir = 1;
             jets[1].x = 1120.0;
             jets[1].y = 1.515;
             jets[1].pitch = 15.0;
         },
         kBlue, 160.0, (0.95 - (480.0 - 1.515) / 480.0 / 30.0) * 480.0, 165.0, 30.0, false},
        {"a jet flying left: blue, mirrored",
         [] {
             jets[2].active = -1;
             jets[2].dir = -1;
             jets[2].x = 4480.0;
             jets[2].y = 480.0;
             jets[2].pitch = -5.0;
         },
         kBlue, 640.0, 456.0, 185.0, 30.0, true},
        {"the tank: cyan on the ground line, pointing right",
         [] {
             tank.active = -1;
             tank.x = 2240.0;
         },
         kCyan, 320.0, 456.0, 90.0, 30.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.place();
        recording_filler_clear();
        radar_draw();
        ASSERT_EQ(recorded_poly_count(), 1);
        const RecordedPoly drawn = recorded_poly(0);
        EXPECT_EQ(drawn.colour, palette[c.colour]);
        expect_same_triangle(drawn.poly, reference_blip(c.x, c.y, c.heading, c.radius, c.mirrored));
    }
}

TEST_F(RadarEnemies, SleepingEnemiesAreNotShown)
{
    Emplacement& dormant = emplacement_create(gun_kind, 800.0);
    dormant.state = EMPLACEMENT_DORMANT;
    Emplacement& rising = emplacement_create(sam_kind, 1000.0);
    rising.state = EMPLACEMENT_RISING;
    Emplacement& wreck = emplacement_create(gun_kind, 1200.0);
    wreck.state = EMPLACEMENT_DESTROYED;
    chopper.active = -1;   // launched but still in its hangar
    chopper.left_hangar = 0;
    jets[0].dir = 1;       // never woken
    recording_filler_clear();
    radar_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
}

TEST_F(RadarEnemies, WithTheRadarOffNoBlipIsDrawn)
{
    tank.active = -1;
    tank.x = 100.0;
    settings[SET_RADAR].value = 0;
    recording_filler_clear();
    radar_draw();
    EXPECT_EQ(recorded_poly_count(), 0);
}

}  // namespace
