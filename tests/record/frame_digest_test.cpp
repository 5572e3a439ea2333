// Recordings replay every picture: a run of two games, each with a look round the pause menu,
// a departure, the tally and initials typed on the high-score screen, is played live with
// both recorders on; its session recording and its last game, each replayed as a fresh
// program would, must draw every frame the live run drew, pixel for pixel.
#include <gtest/gtest.h>

#include "record_fixture.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "frontend/scores.h"
#include "frontend/title.h"
#include "landscape/home_base.h"
#include "play/replay.h"
#include "record/digest.h"
#include "record/last_game.h"
#include "record/recording.h"
#include "saucer/saucer.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/difficulty.h"
#include "sortie/game_screen.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"
#include "support/scenario.h"

#include <allegro.h>

namespace {

std::string temp_file(const char* name)
{
    return std::string(::testing::TempDir()) + "frames_" + std::to_string(getpid()) + "_" + name + ".vrec";
}

// A frame as the live run drew it: its digest and the ticks run before it.
struct Frame {
    uint64_t digest;
    int tick;
};

// The live run: every frame, and those drawn while the last game was being kept.
struct LiveRun {
    std::vector<Frame> frames;
    std::vector<Frame> last_game_frames;
    int ticks = 0;
    int departures = 0;
    int entries = 0;        // high-score rows given initials
    int paused_frames = 0;  // frames drawn with the pause menu open
};

// One tick of the live run, with a frame before every other one (frame skip 1).
void live_step(LiveRun& run)
{
    if (run.ticks % 2 == 0) {
        session_draw();
        const Frame f{.digest = frame_digest_last(), .tick = run.ticks};
        run.frames.push_back(f);
        if (game_recording_active())
            run.last_game_frames.push_back(f);
        if (menu_open && state_current() == &game_screen)
            run.paused_frames += 1;
    }
    scenario_tick();
    run.ticks += 1;
}

void type_and_wait(LiveRun& run, int scancode, int character, int wait)
{
    scenario_release_all();
    scenario_type(scancode, character);
    for (int i = 0; i <= wait; ++i)
        live_step(run);
}

template <typename Done>
bool wait_until(LiveRun& run, Done done, int limit)
{
    for (int i = 0; i < limit && !done(); ++i)
        live_step(run);
    return done();
}

// From the title: the intro cut short, "Play", a look round the pause menu, the debug rescue
// (the saucer departs), the tally, initials on the high-score screen, back to the title.
void play_one_game(LiveRun& run)
{
    for (int i = 0; i < 40; ++i)
        live_step(run);
    type_and_wait(run, KEY_SPACE, ' ', 20);
    type_and_wait(run, KEY_ENTER, 13, 60);
    ASSERT_EQ(state_current(), &game_screen);
    type_and_wait(run, KEY_ESC, 27, 30);
    // The machine stalls under the pause menu: the clock runs on and the loop drops the ticks
    // it could not catch up, so the menu's pulse jumps ahead of the ticks run.
    tick_counter += 37;
    for (int key : {KEY_DOWN, KEY_DOWN, KEY_UP, KEY_UP})
        type_and_wait(run, key, 0, 9);
    type_and_wait(run, KEY_ENTER, 13, 20);
    scenario_hold_keys({KEY_D});
    scenario_type(KEY_R, 'R');
    live_step(run);
    scenario_release_all();
    ASSERT_TRUE(wait_until(run, [] { return saucer.exit_phase > 2; }, 3000));
    run.departures += 1;
    ASSERT_TRUE(wait_until(run, [] { return state_current() == &scores_screen; }, 8000));
    ASSERT_TRUE(entry_active);
    run.entries += 1;
    for (int c : {'a', 'b', 'c'})
        type_and_wait(run, KEY_A + (c - 'a'), c, 15);
    type_and_wait(run, KEY_ENTER, 13, 30);
    ASSERT_TRUE(wait_until(run, [] { return state_current() == &title_screen; }, 1000));
}

// Tables of zeros, so that a game with a debug key (it scores nothing) still enters them by
// the people it saved.
RecordingHeader start_with_tables_of_zeros(uint32_t seed)
{
    settings_defaults();
    settings[SET_DIFFICULTY].value = DIFFICULTY_NORMAL;
    for (auto& table : score_table)
        for (ScoreEntry& e : table)
            e = ScoreEntry{.name = "ZZZ", .score = 0, .accuracy = 0, .saved = 0, .lost = 0};
    RecordingHeader h = recording_header_now();
    h.seed = seed;
    return h;
}

// Replays a recording from a fresh start; every frame's digest in order.
std::vector<uint64_t> replayed_frames(const char* path)
{
    Recording rec;
    std::string error;
    EXPECT_TRUE(recording_load(path, &rec, &error)) << error;
    session_start(rec.header, nullptr);
    frame_digests_start();
    std::vector<uint64_t> frames;
    for (const TickInput& t : rec.ticks) {
        const long before = frame_digests_count();
        session_play_tick(t);
        if (frame_digests_count() > before)
            frames.push_back(frame_digest_last());
    }
    frame_digests_stop();
    return frames;
}

// The first frame that differs, said with the live tick it was drawn after; empty when all agree.
std::string first_difference(const std::vector<Frame>& live, const std::vector<uint64_t>& replayed)
{
    if (live.size() != replayed.size())
        return "the live run drew " + std::to_string(live.size()) + " frames, the replay " +
               std::to_string(replayed.size());
    for (size_t i = 0; i < live.size(); ++i)
        if (live[i].digest != replayed[i])
            return "frame " + std::to_string(i) + " (live tick " + std::to_string(live[i].tick) + ") differs";
    return "";
}

// A small picture with a different colour in every pixel, in a bitmap of the given depth.
BITMAP* picture(int depth, int w, int h)
{
    BITMAP* b = create_bitmap_ex(depth, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            putpixel(b, x, y, makecol_depth(depth, 16 * x, 40 * y, 8 * (x + y)));
    return b;
}

// 13 pixels a row: one pass of the four lanes (8 pixels) and a tail of 5.
constexpr int kPictureW = 13;
constexpr int kPictureH = 5;

TEST(FrameDigest, EveryPixelCountsWhereverItIsInTheRow)
{
    test_allegro_start();
    BITMAP* b = picture(32, kPictureW, kPictureH);
    const uint64_t base = frame_digest(b);
    struct Case {
        int x, y;
        const char* where;
    };
    for (const Case& c : {Case{0, 0, "the first pixel"}, Case{7, 2, "the last pixel of the lanes"},
                          Case{8, 2, "the first pixel of the tail"}, Case{12, 4, "the last pixel"},
                          Case{3, 1, "a second pixel of a word"}}) {
        const int was = getpixel(b, c.x, c.y);
        putpixel(b, c.x, c.y, was ^ 1);
        EXPECT_NE(frame_digest(b), base) << c.where;
        putpixel(b, c.x, c.y, was);
    }
    EXPECT_EQ(frame_digest(b), base);
    destroy_bitmap(b);
}

// The window's buffer may hold a pixel in three bytes or four, or be a page inside a larger
// bitmap; the headless replayer's is a plain 32-bit bitmap. The same picture must agree.
TEST(FrameDigest, TheSamePictureAgreesInEveryLayoutThatHoldsIt)
{
    test_allegro_start();
    BITMAP* four = picture(32, kPictureW, kPictureH);
    BITMAP* three = picture(24, kPictureW, kPictureH);
    const uint64_t want = frame_digest(four);
    EXPECT_EQ(frame_digest(three), want);

    BITMAP* big = create_bitmap_ex(32, kPictureW + 6, kPictureH + 4);
    clear_to_color(big, makecol_depth(32, 255, 255, 255));
    BITMAP* page = create_sub_bitmap(big, 3, 2, kPictureW, kPictureH);
    blit(four, page, 0, 0, 0, 0, kPictureW, kPictureH);
    EXPECT_EQ(frame_digest(page), want);

    // The byte above a 32-bit pixel's colour is not part of the picture.
    reinterpret_cast<uint32_t*>(four->line[1])[4] |= 0xff000000u;
    EXPECT_EQ(frame_digest(four), want);

    // Pictures of two sizes differ, though every pixel is black.
    BITMAP* wide = create_bitmap_ex(32, 8, 2);
    BITMAP* tall = create_bitmap_ex(32, 2, 8);
    clear_to_color(wide, 0);
    clear_to_color(tall, 0);
    EXPECT_NE(frame_digest(wide), frame_digest(tall));

    for (BITMAP* b : {page, big, three, four, wide, tall})
        destroy_bitmap(b);
}

class ReplayedPictures : public ::testing::Test {
protected:
    // One live run for both tests, recorded from the program's start: two games, the second
    // kept as the last game, so that it starts with what the first left behind (the clocks
    // moved on, the vanishing burst's seed, the menus, the darts).
    static void SetUpTestSuite()
    {
        FakeVoiceLayer voices;
        session_path = temp_file("session");
        last_game_path = temp_file("last_game");
        // What a game played earlier in this process left behind, which a program started
        // afresh has not: the pad lit, as a game's first frame shows it.
        home_base.state = HOME_BASE_ACTIVE;
        ASSERT_TRUE(session_start(start_with_tables_of_zeros(2024), session_path.c_str()));
        frame_digests_start();
        live = LiveRun{};
        play_one_game(live);
        last_game_keep(last_game_path.c_str());
        play_one_game(live);
        for (int i = 0; i < 30; ++i)
            live_step(live);
        recording_stop();
        last_game_stop();
        frame_digests_stop();
    }
    static void TearDownTestSuite()
    {
        std::remove(session_path.c_str());
        std::remove(last_game_path.c_str());
        record_test_leave_harness();
    }
    void SetUp() override
    {
        ASSERT_EQ(live.departures, 2);
        ASSERT_EQ(live.entries, 2);
        ASSERT_GT(live.paused_frames, 40);
    }

    FakeVoiceLayer voices;
    static LiveRun live;
    static std::string session_path;
    static std::string last_game_path;
};

LiveRun ReplayedPictures::live;
std::string ReplayedPictures::session_path;
std::string ReplayedPictures::last_game_path;

// The whole run, replayed from the program's start in a process that has just played it.
TEST_F(ReplayedPictures, ASessionRecordingRedrawsEveryFrame)
{
    const std::vector<uint64_t> replayed = replayed_frames(session_path.c_str());
    EXPECT_EQ(first_difference(live.frames, replayed), "");
}

// The second game of the run, kept from "Play" on with what it took over from the first,
// replayed as a fresh program would.
TEST_F(ReplayedPictures, TheLastGameKeptRedrawsEveryFrame)
{
    ASSERT_GT(live.last_game_frames.size(), 1000u);
    const std::vector<uint64_t> replayed = replayed_frames(last_game_path.c_str());
    EXPECT_EQ(first_difference(live.last_game_frames, replayed), "");
}

}  // namespace
