// The game screen: the order of one world tick, its keys, the camera, the zoom, the
// letterbox bars and the flashing scene colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/menus.h"
#include "gfx/pen.h"
#include "gfx/view.h"
#include "landscape/backdrop.h"
#include "saucer/saucer.h"
#include "saucer/shots.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/camera.h"
#include "sortie/game_screen.h"
#include "sortie/palette.h"
#include "sortie/rules.h"
#include "people/people.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"
#include "support/recording_filler.h"
#include "support/scenario.h"
#include "world/entity.h"
#include "world/kinds.h"

#include <allegro.h>

namespace {

std::vector<std::string> steps_seen;
// Each name game_tick_trace reports is appended in call order; the fixture's SetUp and the keys
// test clear the vector before a tick, so it holds just that tick's steps.
void record_step(const char* step) { steps_seen.push_back(step); }

// Each test starts on a newly entered game screen with default settings, the recording pen and no
// bitmap, so drawing yields recorded polygons in view units rather than pixels.
class GameScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        set_color_depth(32);
        steps_seen.clear();
        settings_defaults();
        draw_buffer = nullptr;   // view units straight into the recorded vertices
        recording_pen_start();
        // At an output scale of 1 the recorded vertices equal view units, which the rectangle
        // checks below compare against exactly (for example, a bar ending at 1440).
        view_set_output_scale(1.0, 1.0);
        // Entering comes last so the fresh game is set up under the settings just reset.
        state_switch(&game_screen);
    }
    void TearDown() override
    {
        // Leaving stops the engine voice, as LeavingStopsTheEngineVoice shows, while the fixture's
        // FakeVoiceLayer still exists.
        state_switch(&none_screen);
        // The trace hook and flash timer are globals that outlive the fixture; left set, they
        // would feed steps or a flash into later tests.
        game_tick_trace = nullptr;
        flash_timer = 0;
    }
    FakeVoiceLayer voices;
};

// ---- The tick ----

TEST_F(GameScreen, TickRunsItsFourteenStepsInOrder)
{
    game_tick_trace = record_step;
    game_tick();
    // The whole vector is compared, so adding, removing or reordering a traced step in game_tick
    // means editing this list too.
    const std::vector<std::string> order = {
        "saucer_update",  "tank_update",      "chopper_update", "emplacements_update", "jets_update",
        "person_called",  "pools_update",     "prisons_release", "clouds_update",      "flash_timer",
        "end_checks",     "home_base_update", "alert_cooldown", "message_step",
    };
    EXPECT_EQ(steps_seen, order);
}

// Raises the call flag from inside the pools' walk, as a person heading for the saucer does.
void calling_update(Entity*) { person_called = kTrue; }
// An entity kind whose update raises person_called, draws nothing and does nothing on expiry; it
// is reused below for the expiry test.
constexpr EntityKind calling_kind = {.update = calling_update, .draw = entity_draw_nothing, .expire = entity_no_op};

TEST_F(GameScreen, CallFlagIsClearedBeforeThePoolsRaiseItAgain)
{
    // With no entity to raise it, a flag left true from before must come back cleared, so the
    // clear runs every tick.
    person_called = kTrue;
    game_tick();
    EXPECT_EQ(person_called, 0) << "nobody called in this tick";

    Entity* e = entity_spawn(LAYER_MID);
    e->kind = &calling_kind;
    // A life of -1 rather than 0 (the next test shows 0 is expired in the tick), and no velocity,
    // so the entity just sits in the middle pool and is updated.
    e->life = -1;
    e->vx = e->vy = 0.0;
    game_tick();
    EXPECT_NE(person_called, 0) << "the pools run after the flag was cleared";
}

TEST_F(GameScreen, TickExpiresLifeZeroEntitiesAndMovesTheClouds)
{
    Entity* e = entity_spawn(LAYER_FRONT);
    e->kind = &calling_kind;
    e->life = 0;
    e->vx = e->vy = 0.0;
    double cloud_x = clouds[0].x;
    game_tick();
    // The only front entity had life 0, so one tick removes it and leaves the pool empty.
    EXPECT_EQ(front_pool.count, 0);
    // Only a strictly larger x is accepted, so the first cloud must drift rightwards within one
    // tick.
    EXPECT_GT(clouds[0].x, cloud_x);
}

TEST_F(GameScreen, FlashTimerCountsDownOncePerTickAndStopsAtZero)
{
    flash_timer = 3;
    // From 3 the timer steps 2, 1, 0 and then stays at 0; it never goes negative.
    const int expected[] = {2, 1, 0, 0};
    for (int want : expected) {
        game_tick();
        EXPECT_EQ(flash_timer, want);
    }
}

TEST_F(GameScreen, EnterSetsUpAFreshGame)
{
    // Leaving first makes the next switch a real entry; each line that follows dirties one piece
    // of state that entering must reset.
    state_switch(&none_screen);
    zoom_set(0.5);
    flash_timer = 7;
    end_countdown = 30;
    game_clock = 99;
    menu_open = kTrue;
    game_initialised = 0;
    entity_spawn(LAYER_BACK);
    saucer.x = 100.0;

    state_switch(&game_screen);
    // Zoom 1 means a 640-unit-wide view, the same width the camera tests clamp against.
    EXPECT_EQ(zoom, 1.0);
    EXPECT_EQ(view_w, 640.0);
    EXPECT_EQ(flash_timer, 0);
    EXPECT_EQ(end_countdown, 0);
    EXPECT_EQ(game_clock, 0);
    EXPECT_EQ(menu_open, 0);
    EXPECT_NE(game_initialised, 0);
    EXPECT_EQ(back_pool.count, 0);
    // 4400 is the saucer's starting x, which SaucerAtTheStartSeesTheRightEndOfTheWorld relies on.
    EXPECT_EQ(saucer.x, 4400.0);
    EXPECT_EQ(saucers_left, 3);
}

TEST_F(GameScreen, LeavingStopsTheEngineVoice)
{
    saucer_engine_voice = 5;
    state_switch(&none_screen);
    // The engine voice handle 5 is handed to the voice layer's stop and then forgotten as
    // kNoVoice.
    EXPECT_EQ(saucer_engine_voice, kNoVoice);
    EXPECT_EQ(fake_voices_voices_of(FAKE_STOP), std::vector<int>{5});
}

// ---- Keys, through the real loop and scripted input ----

TEST(GameScreenKeys, KeysOfTheGameScreen)
{
    struct Case {
        const char* what;
        int scancode;
        int character;
        int menu;
        bool fps_toggled;
        bool pauses;        // the pause menu opens over the game
        bool world_moves;   // the world still ticks (the rest of the tick runs after opening)
    };
    // F only toggles the frame counter; ESC and TAB both open the pause menu. Under an open menu F
    // still toggles, but the world no longer ticks.
    const Case cases[] = {
        {.what = "F", .scancode = KEY_F, .character = 'f', .menu = 0, .fps_toggled = true, .pauses = false,
         .world_moves = true},
        {.what = "ESC", .scancode = KEY_ESC, .character = 27, .menu = 0, .fps_toggled = false, .pauses = true,
         .world_moves = true},
        {.what = "TAB", .scancode = KEY_TAB, .character = 9, .menu = 0, .fps_toggled = false, .pauses = true,
         .world_moves = true},
        {.what = "F under a menu", .scancode = KEY_F, .character = 'f', .menu = kTrue, .fps_toggled = true,
         .pauses = true, .world_moves = false},
        // Back to the root: the game resumes only at the menu's next run.
        {.what = "ESC under a menu", .scancode = KEY_ESC, .character = 27, .menu = kTrue, .fps_toggled = false,
         .pauses = true, .world_moves = false},
    };
    // A plain TEST has no fixture, so it owns its voice layer and resets the globals itself at the
    // end.
    FakeVoiceLayer voices;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenario_start();
        scenario_switch(&game_screen);
        if (c.menu)
            pause_menu_open();
        // Clearing after setup means only the scripted tick's steps and sounds are counted, not
        // those from opening the menu.
        steps_seen.clear();
        fake_voices_clear();
        game_tick_trace = record_step;
        scenario_type(c.scancode, c.character);
        scenario_tick();
        game_tick_trace = nullptr;
        EXPECT_EQ(show_fps != 0, c.fps_toggled);
        EXPECT_EQ(menu_open != 0, c.pauses);
        // None of these keys asks to quit, not even ESC under a menu.
        EXPECT_EQ(quit_requested, 0);
        EXPECT_EQ(!steps_seen.empty(), c.world_moves);
        // Opening the menu plays the select sound; a key on an open menu is the menu's.
        EXPECT_EQ(fake_voices_play_count(SFX_MENUBIP6), c.pauses && !c.menu ? 1 : 0);
        scenario_switch(&none_screen);
    }
    // These globals are not reset by switching screens, so the test restores them for whatever
    // runs next.
    draw_buffer = nullptr;
    menu_open = 0;
    quit_requested = 0;
    show_fps = 0;
}

// ---- Camera and zoom ----

TEST_F(GameScreen, CameraCentresOnXClampedToTheWorld)
{
    struct Case {
        double zoom_f;   // zoom_set argument
        double x;
        double scroll, centre;
    };
    // With a 640-wide view, x 2000 gives scroll 2000 - 320 = 1680. At x 100 the scroll clamps to 0
    // (centre 320), and at x 4400 or 4480 to 4480 - 640 = 3840 (centre 4160). At zoom 7 the
    // 4480-wide view covers the whole world, so the scroll is 0 and the centre 2240 wherever x is.
    const Case cases[] = {
        {.zoom_f = 0.0, .x = 2000.0, .scroll = 1680.0, .centre = 2000.0},
        {.zoom_f = 0.0, .x = 100.0, .scroll = 0.0, .centre = 320.0},
        {.zoom_f = 0.0, .x = 4400.0, .scroll = 3840.0, .centre = 4160.0},
        {.zoom_f = 0.0, .x = 4480.0, .scroll = 3840.0, .centre = 4160.0},
        {.zoom_f = 1.0, .x = 100.0, .scroll = 0.0, .centre = 2240.0},
        {.zoom_f = 1.0, .x = 4400.0, .scroll = 0.0, .centre = 2240.0},
    };
    for (const Case& c : cases) {
        zoom_set(c.zoom_f);
        camera_place(c.x);
        EXPECT_DOUBLE_EQ(scroll_x, c.scroll) << "x " << c.x << " zoom " << zoom;
        EXPECT_DOUBLE_EQ(centre_x, c.centre) << "x " << c.x << " zoom " << zoom;
    }
}

TEST_F(GameScreen, FrameLeadsTheSaucerByFortyTicksButNoMoreThan160)
{
    struct Case {
        double x, vx;
        double centre;
    };
    // The centre is x + 40·vx, the lead capped at ±160. vx 5 gives 200, capped to 2160; vx 2 gives
    // 2080. At x 100 with vx -3 the lead gives -20, and the camera clamp then puts the centre at
    // 320.
    const Case cases[] = {
        {.x = 2000.0, .vx = 5.0, .centre = 2160.0},
        {.x = 2000.0, .vx = -5.0, .centre = 1840.0},
        {.x = 2000.0, .vx = 2.0, .centre = 2080.0},
        {.x = 2000.0, .vx = 0.0, .centre = 2000.0},
        {.x = 100.0, .vx = -3.0, .centre = 320.0},   // clamped at the left end
    };
    for (const Case& c : cases) {
        saucer.x = c.x;
        saucer.vx = c.vx;
        // draw places the camera from the saucer's x and vx, at the zoom 1 the fixture's entry
        // left.
        game_screen.draw();
        EXPECT_DOUBLE_EQ(centre_x, c.centre) << "vx " << c.vx;
    }
}

TEST_F(GameScreen, SaucerAtTheStartSeesTheRightEndOfTheWorld)
{
    game_screen.draw();
    // The start x of 4400 lies in the last half view, so the clamp pins the view's right edge to
    // the world's end at 4480.
    EXPECT_DOUBLE_EQ(scroll_x, 3840.0);
    EXPECT_DOUBLE_EQ(scroll_x + view_w, 4480.0);
}

TEST_F(GameScreen, ZoomKeepsToOneToSevenAndSizesTheView)
{
    struct Case {
        const char* what;
        void (*change)();
        double zoom, view_w, view_h, band_top;
    };
    // zoom is seven times the zoom_set fraction, kept to 1..7; zoom_add adds to zoom and
    // zoom_scale multiplies it, both clamped. The view is 640·zoom by 480·zoom and band_top is
    // 240·(zoom - 1): 4/7 gives 4, halved to 2, so 1280 x 960 with the band at 240.
    const Case cases[] = {
        {.what = "set 0", .change = [] { zoom_set(0.0); }, .zoom = 1, .view_w = 640, .view_h = 480, .band_top = 0},
        {.what = "set 1", .change = [] { zoom_set(1.0); }, .zoom = 7, .view_w = 4480, .view_h = 3360,
         .band_top = 1440},
        {.what = "add past 7", .change = [] { zoom_set(0.5); zoom_add(10.0); }, .zoom = 7, .view_w = 4480,
         .view_h = 3360, .band_top = 1440},
        {.what = "add below 1", .change = [] { zoom_set(0.5); zoom_add(-10.0); }, .zoom = 1, .view_w = 640,
         .view_h = 480, .band_top = 0},
        {.what = "scale", .change = [] { zoom_set(4.0 / 7.0); zoom_scale(0.5); }, .zoom = 2, .view_w = 1280,
         .view_h = 960, .band_top = 240},
    };
    for (const Case& c : cases) {
        c.change();
        game_screen.draw();
        EXPECT_NEAR(zoom, c.zoom, 1e-12) << c.what;
        EXPECT_NEAR(view_w, c.view_w, 1e-9) << c.what;
        EXPECT_NEAR(view_h, c.view_h, 1e-9) << c.what;
        EXPECT_NEAR(band_top, c.band_top, 1e-9) << c.what;
    }
}

TEST_F(GameScreen, ZoomFitsTheOutputScaleToTheDrawBuffer)
{
    BITMAP* buffer = create_bitmap(1280, 960);
    draw_buffer = buffer;
    // The output scale is the buffer's size over the view's. At zoom 1, 1280 / 640 gives 2; after
    // adding 1, zoom 2 gives 1280 / 1280 = 1.
    zoom_set(0.0);
    EXPECT_DOUBLE_EQ(pen.out_x, 2.0);
    EXPECT_DOUBLE_EQ(pen.out_y, 2.0);
    zoom_add(1.0);
    EXPECT_DOUBLE_EQ(pen.out_x, 1.0);
    EXPECT_DOUBLE_EQ(pen.out_y, 1.0);
    draw_buffer = nullptr;
    destroy_bitmap(buffer);
}

// ---- Colours ----

TEST_F(GameScreen, SceneColourFlashesMagentaAndOrangeInSixTickCycles)
{
    struct Case {
        int timer;
        int entry;
    };
    // A zero timer leaves the asked-for entry 13. Otherwise the cases fit timer % 6 of 3 to 5
    // giving entry 10 and 0 to 2 giving entry 7: 10 % 6 = 4 gives 10, while 8 % 6 = 2 gives 7.
    const Case cases[] = {
        {.timer = 0, .entry = 13}, {.timer = 10, .entry = 10}, {.timer = 9, .entry = 10},
        {.timer = 8, .entry = 7},  {.timer = 6, .entry = 7},   {.timer = 5, .entry = 10},
        {.timer = 3, .entry = 10}, {.timer = 2, .entry = 7},   {.timer = 1, .entry = 7},
    };
    for (const Case& c : cases) {
        flash_timer = c.timer;
        scene_colour(13);
        EXPECT_EQ(pen.colour, palette[c.entry]) << "flash_timer " << c.timer;
    }
}

// Index of the recorded polygon that is exactly the rectangle (x0, y0)-(x1, y1), or -1.
int find_rect(double x0, double y0, double x1, double y1)
{
    // Only the first and third corners of four-point polygons are compared, and the first match
    // wins.
    for (int i = 0; i < recorded_poly_count(); ++i) {
        const PolyBuffer& p = recorded_poly(i).poly;
        if (p.count == 4 && p.points[0].x == x0 && p.points[0].y == y0 && p.points[2].x == x1 &&
            p.points[2].y == y1)
            return i;
    }
    return -1;
}

TEST_F(GameScreen, LetterboxColoursByModeAndScreen)
{
    struct Case {
        bool on_game_screen;
        int mode;
        int flash;
        int top, bottom;   // palette entries
    };
    // Off the game screen the bars take entries 11 and 13 whatever the mode or flash. On it, a
    // flash overrides both bars of modes 1 and 2, following the same six-tick cycle (8 gives 7, 4
    // gives 10), but never mode 0's entry 0.
    const Case cases[] = {
        {.on_game_screen = true, .mode = 0, .flash = 0, .top = 0, .bottom = 0},
        {.on_game_screen = true, .mode = 1, .flash = 0, .top = 12, .bottom = 14},
        {.on_game_screen = true, .mode = 2, .flash = 0, .top = 11, .bottom = 13},
        {.on_game_screen = true, .mode = 0, .flash = 8, .top = 0, .bottom = 0},
        {.on_game_screen = true, .mode = 1, .flash = 8, .top = 7, .bottom = 7},
        {.on_game_screen = true, .mode = 2, .flash = 4, .top = 10, .bottom = 10},
        {.on_game_screen = false, .mode = 0, .flash = 0, .top = 11, .bottom = 13},
        {.on_game_screen = false, .mode = 1, .flash = 8, .top = 11, .bottom = 13},
        {.on_game_screen = false, .mode = 2, .flash = 4, .top = 11, .bottom = 13},
    };
    zoom_set(1.0);
    band_top = 1440.0;
    for (const Case& c : cases) {
        state_switch(c.on_game_screen ? &game_screen : &none_screen);
        // Entering the game screen resets zoom to 1, so zoom 7 is set again after each switch.
        zoom_set(1.0);
        flash_timer = c.flash;
        recording_filler_clear();
        letterbox_draw(c.mode);
        ASSERT_EQ(recorded_poly_count(), 2);
        std::string what = (c.on_game_screen ? "game screen, mode " : "elsewhere, mode ") + std::to_string(c.mode) +
                           ", flash " + std::to_string(c.flash);
        EXPECT_EQ(recorded_poly(0).colour, palette[c.top]) << what;
        EXPECT_EQ(recorded_poly(1).colour, palette[c.bottom]) << what;
        EXPECT_EQ(find_rect(0, 0, 4480, 1440), 0) << what;
        // The low bar starts at band_top + 480 = 1920 and ends one past view_h 3360.
        EXPECT_EQ(find_rect(0, 1920, 4480, 3361), 1) << what;
    }
}

// A bar of no height must not be handed to the filler at all: the library would fill one row.
TEST_F(GameScreen, LetterboxDrawsOnlyBarsWithHeight)
{
    struct Case {
        double zoom_fraction;   // zoom_set argument
        int bars;
        double top_bottom;      // -1: no top bar
        double low_top, low_bottom;
    };
    // At zoom 1 band_top is 0, so only the low bar is drawn, 480 to 481. At zoom 2 the top bar is
    // 0 to 240 and the low bar 720 (240 + 480) to 961.
    const Case cases[] = {
        {.zoom_fraction = 0.0, .bars = 1, .top_bottom = -1, .low_top = 480, .low_bottom = 481},
        {.zoom_fraction = 2.0 / 7.0, .bars = 2, .top_bottom = 240, .low_top = 720, .low_bottom = 961},
    };
    for (const Case& c : cases) {
        zoom_set(c.zoom_fraction);
        band_top = 240.0 * (zoom - 1.0);
        recording_filler_clear();
        letterbox_draw(LETTERBOX_ON);
        ASSERT_EQ(recorded_poly_count(), c.bars) << "zoom " << zoom;
        if (c.top_bottom >= 0) {
            EXPECT_EQ(find_rect(0, 0, view_w, c.top_bottom), 0) << "zoom " << zoom;
        }
        // The low bar is the last polygon, at index 0 when it stands alone.
        EXPECT_EQ(find_rect(0, c.low_top, view_w, c.low_bottom), c.bars - 1) << "zoom " << zoom;
    }
}

TEST_F(GameScreen, BlackBarsCoverTheWorldOtherBarsLieUnderIt)
{
    struct Case {
        int mode;
        bool bars_after_sky;
    };
    // Only the black mode draws its bars after the band's sky rectangle (1440 to 1920), covering
    // the world; the other modes draw them first, underneath.
    const Case cases[] = {
        {.mode = LETTERBOX_ON, .bars_after_sky = true},
        {.mode = LETTERBOX_TINTED, .bars_after_sky = false},
        {.mode = LETTERBOX_OFF, .bars_after_sky = false},
    };
    for (const Case& c : cases) {
        settings[SET_LETTERBOX].value = c.mode;
        zoom_set(1.0);
        recording_filler_clear();
        game_screen.draw();
        int bar = find_rect(0, 0, 4480, 1440);
        int sky = find_rect(0, 1440, 4480, 1920);
        ASSERT_GE(bar, 0) << "mode " << c.mode;
        ASSERT_GE(sky, 0) << "mode " << c.mode;
        EXPECT_EQ(bar > sky, c.bars_after_sky) << "mode " << c.mode;
    }
    // The shared settings table is put back to the mode 0 value so later tests start from it.
    settings[SET_LETTERBOX].value = 0;
}

// ---- Painting order ----

// Each pooled object notes its layer and how many polygons were filled before it.
struct Painted {
    int layer;
    int polys_before;
};
std::vector<Painted> painted;
// ival[0] carries the layer set at spawn, and the recorded count shows where in the frame's
// polygon order this object was drawn.
void note_painting(Entity* e, double, double) { painted.push_back({e->ival[0], recorded_poly_count()}); }
constexpr EntityKind painting_kind = {.update = entity_no_op, .draw = note_painting, .expire = entity_no_op};

// Index of the first recorded polygon of a colour, or -1.
int first_poly_of(int colour)
{
    for (int i = 0; i < recorded_poly_count(); ++i) {
        if (recorded_poly(i).colour == colour)
            return i;
    }
    return -1;
}

TEST_F(GameScreen, BackAndMiddlePoolsGoUnderTheSaucerAndTheFrontPoolOverItsShots)
{
    // The layers are spawned front first, so the back-to-front result must come from the drawing
    // order, not from spawn order.
    for (int layer : {LAYER_FRONT, LAYER_MID, LAYER_BACK}) {
        Entity* e = entity_spawn(layer);
        e->kind = &painting_kind;
        e->ival[0] = layer;
    }
    // A shot of age 0 placed 60 units left of the saucer is drawn in the band, giving the test a
    // shot polygon to place.
    shots[0] = Shot{.gun = 1, .x = saucer.x - 60, .y = 300, .vx = 0, .vy = 0, .life = 50, .heading = -90, .age = 0};
    painted.clear();
    recording_filler_clear();
    entities_draw();

    ASSERT_EQ(painted.size(), 3u);
    EXPECT_EQ(painted[0].layer, LAYER_BACK);
    EXPECT_EQ(painted[1].layer, LAYER_MID);
    EXPECT_EQ(painted[2].layer, LAYER_FRONT);
    // The dome's first polygon marks where the saucer starts in the recorded order.
    const int saucer_first = first_poly_of(palette[kPaletteSaucerDome]);
    const int shot = first_poly_of(palette[40]);   // a new shot is green
    ASSERT_GE(saucer_first, 0);
    ASSERT_GE(shot, 0);
    EXPECT_LE(painted[1].polys_before, saucer_first) << "the middle pool goes under the saucer";
    EXPECT_LT(saucer_first, shot) << "the shots go over the saucer";
    EXPECT_GT(painted[2].polys_before, shot) << "the front pool goes over the shots";
}

// The whole frame through the library: bars, sky and ground at the pixels they cover.
TEST(GameScreenFrame, ZoomedOutFrameShowsBarsAroundTheBand)
{
    struct Case {
        int mode;
        Rgb top, bottom;
    };
    // In the tinted mode the bars are darker versions of the band's own sky and ground colours,
    // which the off mode shows unchanged.
    const Case cases[] = {
        {.mode = LETTERBOX_ON, .top = {0, 0, 0}, .bottom = {0, 0, 0}},
        {.mode = LETTERBOX_TINTED, .top = {0, 100, 205}, .bottom = {157, 105, 70}},
        {.mode = LETTERBOX_OFF, .top = {0, 128, 255}, .bottom = {177, 135, 90}},
    };
    FakeVoiceLayer voices;
    for (const Case& c : cases) {
        // Each case starts a new scenario so the letterbox setting is read by a fresh game and
        // bitmap.
        scenario_start();
        settings[SET_LETTERBOX].value = c.mode;
        scenario_switch(&game_screen);
        // A fraction of 1 gives zoom 7: 3360 view units over 480 rows is 1/7, so the band's 1440
        // to 1920 lands near rows 206 to 274.
        zoom_set(1.0);
        scenario_draw();
        // At zoom 7 in a 640 x 480 buffer the band covers rows 206 to 274.
        EXPECT_EQ(scenario_pixel(320, 100), c.top) << "mode " << c.mode;
        EXPECT_EQ(scenario_pixel(320, 400), c.bottom) << "mode " << c.mode;
        EXPECT_EQ(scenario_pixel(5, 210), (Rgb{0, 128, 255})) << "mode " << c.mode;
        EXPECT_EQ(scenario_pixel(5, 272), (Rgb{177, 135, 90})) << "mode " << c.mode;
        scenario_switch(&none_screen);
    }
    // The settings and bitmap pointer are globals the next fixture must not inherit.
    settings_defaults();
    draw_buffer = nullptr;
}

// The rows where the band meets the bars, in the default black-bar mode. At zoom 1 there is
// no top bar, so the first row shows the world exactly as with the bars off.
TEST(GameScreenFrame, BlackBarsEndExactlyAtTheBand)
{
    struct Case {
        double zoom;
        int last_top_bar_row;   // -1: none
        int first_low_bar_row;  // 480: below the buffer
    };
    // The library fills both the first and the last row of a polygon, so a bar ending at the
    // band's top edge (band_top view units, 120 rows at zoom 2) covers that row too.
    const Case cases[] = {
        {.zoom = 1.0, .last_top_bar_row = -1, .first_low_bar_row = 480},
        {.zoom = 2.0, .last_top_bar_row = 120, .first_low_bar_row = 360},
        {.zoom = 3.0, .last_top_bar_row = 160, .first_low_bar_row = 320},
    };
    const Rgb black = {0, 0, 0};
    const Rgb ground = {177, 135, 90};
    FakeVoiceLayer voices;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        // Indexed by the mode's value; each mode gets its own first row and the pixel just below
        // the top bar.
        std::vector<Rgb> first_row[LETTERBOX_COUNT];
        Rgb below_top_bar[LETTERBOX_COUNT] = {};
        // Bars off is drawn first, then black bars, so the bitmap checks after the loop read the
        // black-bar frame.
        for (int mode : {LETTERBOX_OFF, LETTERBOX_ON}) {
            scenario_start();
            settings[SET_LETTERBOX].value = mode;
            scenario_switch(&game_screen);
            zoom_set(c.zoom / 7.0);
            scenario_draw();
            for (int x = 0; x < kScenarioWidth; ++x)
                first_row[mode].push_back(scenario_pixel(x, 0));
            // At zoom 1 this reads row 0, which the zoom-1 branch below does not use.
            below_top_bar[mode] = scenario_pixel(5, c.last_top_bar_row + 1);
            scenario_switch(&none_screen);   // the bitmap keeps the frame, black bars last
        }
        if (c.last_top_bar_row < 0) {
            // Without a top bar, row 0 must match the bars-off frame pixel for pixel and contain
            // no black at all.
            EXPECT_EQ(first_row[LETTERBOX_ON], first_row[LETTERBOX_OFF]);
            for (int x = 0; x < kScenarioWidth; ++x) {
                ASSERT_NE(first_row[LETTERBOX_ON][x], black) << "x " << x;
            }
        } else {
            EXPECT_EQ(scenario_pixel(5, 0), black);
            EXPECT_EQ(scenario_pixel(5, c.last_top_bar_row), black);
            // The row below the bar shows the band as it is without bars (sky, or a cloud
            // where the landscape's random clouds happen to drift).
            EXPECT_EQ(below_top_bar[LETTERBOX_ON], below_top_bar[LETTERBOX_OFF]);
            EXPECT_NE(below_top_bar[LETTERBOX_ON], black);
        }
        // At zoom 2 the band ends at 720 view units, row 360, so row 359 is ground; at zoom 1 the
        // last row, 479, is.
        EXPECT_EQ(scenario_pixel(5, c.first_low_bar_row - 1), ground);
        // At zoom 1 the low bar starts at row 480, below the buffer, so there is nothing to check.
        if (c.first_low_bar_row < kScenarioHeight) {
            EXPECT_EQ(scenario_pixel(5, c.first_low_bar_row), black);
            EXPECT_EQ(scenario_pixel(5, kScenarioHeight - 1), black);
        }
    }
    settings_defaults();
    draw_buffer = nullptr;
}

}  // namespace
