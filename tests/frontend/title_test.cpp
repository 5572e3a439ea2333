// The title screen: the intro, the menu phase, the idle cycle through the four tables, KEY_H
// and KEY_F, and what moves behind it.
#include "frontend_fixture.h"

#include <cmath>

#include "frontend/title.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "shell/input.h"
#include "sortie/game_screen.h"

#include <allegro.h>

namespace {

class Title : public FrontEnd {
protected:
    void SetUp() override
    {
        FrontEnd::SetUp();
        title.score_page = 0;
        scenario_switch(&title_screen);
    }

    // Ticks with no key until the intro is over; returns how many it took.
    static int run_intro()
    {
        return scenario_tick_until([] { return title.phase != 0; }, 1000);
    }
};

}  // namespace

TEST_F(Title, EnterBuildsAWorldAndOpensTheTitleMenuOverItsRoot)
{
    EXPECT_EQ(menu_head, &title_menu);
    EXPECT_EQ(title_menu.parent, &title_root);
    EXPECT_EQ(title.phase, 0);
    EXPECT_EQ(title.logo_size, 0.0);
    EXPECT_EQ(title.logo_spin, 0.0);
    EXPECT_EQ(title.cam_x, 320.0);
    EXPECT_EQ(title.idle_ticks, 0);
    EXPECT_EQ(menu_open, 0);
    EXPECT_EQ(game_clock, 0);
}

TEST_F(Title, TheIntroTakes160TicksAndEndsWithTheNameUpright)
{
    scenario_tick(80);
    EXPECT_EQ(title.phase, 0);
    EXPECT_NEAR(title.logo_size, 4.0, 1e-9);
    EXPECT_NEAR(title.logo_spin, 360.0, 1e-9);
    EXPECT_EQ(run_intro(), 80);
    EXPECT_EQ(title.phase, -1);
    EXPECT_EQ(title.logo_size, 8.0);
    EXPECT_EQ(title.logo_spin, 0.0);
    EXPECT_EQ(title.idle_ticks, 0);
}

TEST_F(Title, AnyKeyEndsTheIntroAtOnceWithoutReachingTheMenu)
{
    struct Case {
        const char* what;
        int scancode, character;
        bool fps;
    };
    const Case cases[] = {
        {"down", KEY_DOWN, 0, false},
        {"enter", KEY_ENTER, 13, false},
        {"F also toggles the counter", KEY_F, 'f', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        scenario_tick(10);
        press(c.scancode, c.character);
        EXPECT_EQ(title.phase, -1);
        EXPECT_EQ(title.logo_size, 8.0);
        EXPECT_EQ(title_menu.selected, 0);
        EXPECT_EQ(state_current(), &title_screen);
        EXPECT_EQ(show_fps != 0, c.fps);
        EXPECT_TRUE(fake_voices_plays().empty());
        show_fps = 0;
    }
}

TEST_F(Title, TheMenuPhaseRunsTheMenuAndTheLogoBreathes)
{
    run_intro();
    press(KEY_DOWN);
    EXPECT_EQ(title_menu.selected, 1);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP1), 1);
    EXPECT_EQ(title.logo_wobble, 1);
    EXPECT_EQ(title.logo_size, 8.75);   // 7 + 1.75 cos 0, from the wobble before the tick
    scenario_tick(99);
    EXPECT_NEAR(title.logo_size, 7.0 + 1.75 * std::cos(0.03 * 99), 1e-12);
}

TEST_F(Title, IdleCycleShowsEachDifficultyInTurn)
{
    run_intro();
    int shown[4];
    for (int& page : shown) {
        scenario_tick(700);
        EXPECT_EQ(title.idle_ticks, 700);   // the title view still
        scenario_tick();
        EXPECT_EQ(title.idle_ticks, 701);   // a table from here
        page = title.score_page;
        scenario_tick(499);
        EXPECT_EQ(title.idle_ticks, 1200);
        scenario_tick();
        EXPECT_EQ(title.idle_ticks, 0);     // back to the title, the next table's turn
    }
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1], 1);
    EXPECT_EQ(shown[2], 2);
    EXPECT_EQ(shown[3], 3);
    EXPECT_EQ(title.score_page, 0);
}

TEST_F(Title, KeyHShowsTheNextTableAndAnyKeyLeavesIt)
{
    run_intro();
    press(KEY_H, 'h');
    EXPECT_EQ(title.score_page, 1);
    EXPECT_GT(title.idle_ticks, 700);
    EXPECT_EQ(title_menu.selected, 0);   // the key was consumed
    press(KEY_H, 'h');
    EXPECT_EQ(title.score_page, 2);
    EXPECT_GT(title.idle_ticks, 700);

    // Any key returns to the title view; the menu does not see it; the next table shown is
    // again a new difficulty.
    press(KEY_DOWN);
    EXPECT_LE(title.idle_ticks, 1);
    EXPECT_EQ(title.score_page, 3);
    EXPECT_EQ(title_menu.selected, 0);
    scenario_tick(701);
    EXPECT_GT(title.idle_ticks, 700);
    EXPECT_EQ(title.score_page, 3);
}

TEST_F(Title, OnlyTheCloudsMoveAndOnlyWhileNoTableIsShown)
{
    run_intro();
    const double cloud_x = clouds[0].x;
    scenario_tick(10);
    EXPECT_NE(clouds[0].x, cloud_x);
    press(KEY_H, 'h');
    const double still = clouds[0].x;
    const double dart_x = darts[0].x;
    scenario_tick(10);
    EXPECT_EQ(clouds[0].x, still);
    EXPECT_NE(darts[0].x, dart_x);
}

TEST_F(Title, TheViewSweepsAndTheZoomBreathes)
{
    run_intro();
    scenario_tick(40);
    const double g = game_clock - 1;   // the clock as the last update saw it
    EXPECT_NEAR(title.cam_x, 2240.0 + 1120.0 * std::cos(0.0125 * g), 1e-9);
    EXPECT_NEAR(title.zoom, 0.3 + 0.1 * std::sin(0.025 * g), 1e-12);
    scenario_draw();
    EXPECT_NEAR(zoom, 7.0 * title.zoom, 1e-12);
}

TEST_F(Title, EscOnTheMenuEndsTheProgramAtTheNextRun)
{
    run_intro();
    press(KEY_ESC, 27);
    EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP2), 1);
    EXPECT_EQ(menu_head, &title_root);
    scenario_draw();   // the same frame's draw reaches the root
    EXPECT_NE(quit_requested, 0);
}

TEST_F(Title, TheNameIsDrawnInTheUpperPartAndTheTableCoversTheScreen)
{
    run_intro();
    scenario_draw();
    // Sky and clouds are blue-dominated; the name's colour is not blue enough to pass as them
    // at every tick, so count pixels whose colour is neither sky, cloud nor black.
    auto logo_pixels = [] {
        int n = 0;
        for (int y = 40; y < 200; y += 2)
            for (int x = 100; x < 540; x += 2) {
                const Rgb p = scenario_pixel(x, y);
                const bool backdrop = p == Rgb{0, 128, 255} || p == Rgb{136, 195, 255} ||
                                      p == Rgb{102, 178, 255} || p == Rgb{68, 161, 255} || p == Rgb{0, 0, 0};
                n += backdrop ? 0 : 1;
            }
        return n;
    };
    EXPECT_GT(logo_pixels(), 300);

    press(KEY_H, 'h');
    scenario_draw();
    EXPECT_EQ(scenario_pixel(2, 2), (Rgb{0, 0, 64}));   // the tables' dark blue
}
