// Recorded games: the file keeps every tick the input layer handed out, replays hand them
// back in place of the keyboard, and a game replayed from its recording is the same game,
// tick for tick.
#include <gtest/gtest.h>

#include "record_fixture.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/scores.h"
#include "play/player.h"
#include "play/replay.h"
#include "record/digest.h"
#include "record/last_game.h"
#include "record/recording.h"
#include "record/recording_read.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "sortie/difficulty.h"
#include "support/allegro_start.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "world/rng.h"

#include <allegro.h>

namespace {

// One file per test and process: ctest runs the tests side by side.
const char* temp_path()
{
    static std::string path;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path = std::string(::testing::TempDir()) + "recording_" + std::to_string(getpid()) + "_" +
           test->name() + ".vrec";
    for (char& c : path)
        if (c == '/' && &c > &path[::testing::TempDir().size()])
            c = '_';
    return path.c_str();
}

std::vector<uint8_t> file_bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool same_tick(const TickInput& a, const TickInput& b)
{
    return a.buttons == b.buttons && a.key_value == b.key_value && a.key_code == b.key_code &&
           a.key_char == b.key_char && a.joy_first_button == b.joy_first_button && a.held == b.held &&
           a.frame_before == b.frame_before;
}

// One tick of scripted input: what is held, what is typed, the joystick, and whether a frame
// is drawn before it; repeated `times` ticks.
struct Step {
    std::vector<int> held;
    int typed_code, typed_char;
    unsigned joy_buttons;
    bool stick_left;
    bool frame;
    int times;
};

// Covers each field, a change of each, long runs (two-byte counts) and the key values that
// matter: Alt+Enter, a character above 127, and a joystick event that carries no key value.
const std::vector<Step> kSteps = {
    {.held = {}, .typed_code = 0, .typed_char = 0, .joy_buttons = 0, .stick_left = false, .frame = true, .times = 3},
    {.held = {KEY_LEFT, KEY_Z}, .typed_code = 0, .typed_char = 0, .joy_buttons = 0, .stick_left = false, .frame = true, .times = 300},
    {.held = {KEY_LEFT, KEY_Z}, .typed_code = 0, .typed_char = 0, .joy_buttons = 0, .stick_left = false, .frame = false, .times = 2},
    {.held = {KEY_D}, .typed_code = KEY_A, .typed_char = 'A', .joy_buttons = 0, .stick_left = false, .frame = false, .times = 1},
    {.held = {KEY_PGUP, KEY_UP}, .typed_code = 0, .typed_char = 0, .joy_buttons = 0, .stick_left = false, .frame = true, .times = 40},
    {.held = {KEY_BACKSPACE}, .typed_code = KEY_ENTER, .typed_char = 0, .joy_buttons = 0, .stick_left = false, .frame = true, .times = 1},
    {.held = {}, .typed_code = KEY_E, .typed_char = 0xe9, .joy_buttons = 0, .stick_left = false, .frame = false, .times = 1},
    {.held = {}, .typed_code = 0, .typed_char = 0, .joy_buttons = 1u << 3, .stick_left = false, .frame = true, .times = 5},
    {.held = {}, .typed_code = 0, .typed_char = 0, .joy_buttons = 0, .stick_left = true, .frame = true, .times = 200},
    {.held = {KEY_END}, .typed_code = KEY_ESC, .typed_char = 27, .joy_buttons = 0, .stick_left = false, .frame = false, .times = 1},
};

class RecordingFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        settings_defaults();
        settings[SET_JOY_ENABLED].value = 1;
        script = InputScript{};
        input_use_script(&script);
    }
    void TearDown() override
    {
        recording_stop();
        std::remove(temp_path());
        input_set_feed(nullptr);
        input_use_script(nullptr);
        settings_defaults();
        scores_defaults();
    }

    // Runs the steps through the input layer with the recorder on; returns each tick polled.
    std::vector<TickInput> record(const std::vector<Step>& steps)
    {
        tick_counter = 0;   // a session starts with the clock
        EXPECT_TRUE(recording_start(temp_path()));
        std::vector<TickInput> polled;
        for (const Step& s : steps) {
            for (int n = 0; n < s.times; ++n) {
                script = InputScript{};
                for (int k : s.held)
                    script.held[k] = true;
                if (s.typed_code && n == 0)
                    input_script_type(&script, s.typed_code, s.typed_char);
                script.joy_buttons = s.joy_buttons;
                script.stick_left = s.stick_left;
                if (s.frame) {
                    frame_clock = static_cast<uint32_t>(polled.size());   // a machine that keeps up
                    recording_frame_drawn();
                }
                input_poll();
                unsigned held = 0;
                for (int i = 0; i < kWatchedKeyCount; ++i)
                    held |= input_key_held(input_watched_key(i)) ? 1u << i : 0u;
                polled.push_back({.buttons = buttons, .key_value = key_value, .key_code = key_code,
                                  .key_char = key_char, .joy_first_button = joy_first_button,
                                  .held = held, .frame_before = s.frame, .clock_jump = 0});
            }
        }
        recording_stop();
        return polled;
    }

    InputScript script;
};

TEST_F(RecordingFile, HoldsEveryTickTheInputLayerHandedOut)
{
    rng_seed = 0xdeadbeef;
    settings[SET_DIFFICULTY].value = DIFFICULTY_HARD;
    settings[SET_AUTOZOOM].value = 0;
    ScoreEntry entry = {.name = "XYZ", .score = 123456, .accuracy = 77, .saved = 9, .lost = 2};
    score_insert(entry);
    const RecordingHeader before = recording_header_now();

    const std::vector<TickInput> polled = record(kSteps);
    Recording rec;
    std::string error;
    ASSERT_TRUE(recording_load(temp_path(), &rec, &error)) << error;

    EXPECT_EQ(rec.header.seed, 0xdeadbeefu);
    for (int i = 0; i < SET_COUNT; ++i)
        EXPECT_EQ(rec.header.settings[i], before.settings[i]) << "setting " << i;
    EXPECT_EQ(0, std::memcmp(rec.header.scores, before.scores, kScoresFileBytes));
    ASSERT_EQ(rec.ticks.size(), polled.size());
    for (size_t t = 0; t < polled.size(); ++t)
        ASSERT_TRUE(same_tick(rec.ticks[t], polled[t])) << "tick " << t;
    // A run of alike ticks takes a few bytes, not one per tick.
    CheckedRecording file;
    const std::vector<uint8_t> bytes = file_bytes(temp_path());
    ASSERT_EQ(recording_decode(bytes.data(), bytes.size(), &file), RECORDING_OK);
    EXPECT_LT(file.body_bytes, 100u);
}

// Every way a file can be wrong is named, and nothing of it plays: cut anywhere, any byte of
// the header or the ticks changed, another format, another game, bytes beyond its end.
TEST_F(RecordingFile, AnythingButAWholeRecordingOfThisGameIsRefused)
{
    record(kSteps);
    const std::vector<uint8_t> good = file_bytes(temp_path());
    CheckedRecording file;
    ASSERT_EQ(recording_decode(good.data(), good.size(), &file), RECORDING_OK);
    const size_t header_bytes = good.size() - file.body_bytes;

    auto problem_of = [](const std::vector<uint8_t>& bytes) {
        CheckedRecording f;
        return recording_decode(bytes.data(), bytes.size(), &f);
    };
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const RecordingProblem p = problem_of({good.begin(), good.begin() + static_cast<long>(cut)});
        const RecordingProblem want = cut == 0 ? RECORDING_EMPTY
                                      : cut < 4 ? RECORDING_NOT_ONE
                                      : cut < header_bytes ? RECORDING_HEADER_CUT
                                                           : RECORDING_BODY_CUT;
        ASSERT_EQ(p, want) << "cut at " << cut;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> bytes = good;
        bytes[at] ^= 0x20;
        const RecordingProblem p = problem_of(bytes);
        if (at < 4)
            ASSERT_EQ(p, RECORDING_NOT_ONE) << at;
        else if (at < 6)
            ASSERT_EQ(p, RECORDING_OTHER_FORMAT) << at;
        else if (at < header_bytes)
            ASSERT_EQ(p, RECORDING_HEADER_DAMAGED) << at;
        else
            ASSERT_EQ(p, RECORDING_BODY_DAMAGED) << at;
    }
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(problem_of(longer), RECORDING_BODY_DAMAGED);

    // Another game's recording is whole and checked, and still refused.
    Recording rec;
    std::string error;
    ASSERT_TRUE(recording_parse(good, &rec, &error)) << error;
    RecordingHeader other = rec.header;
    std::strcpy(other.version, "0.9.0");
    uint8_t head[kRecordingHeaderMax];
    const size_t n = recording_header_encode(other, head);
    std::vector<uint8_t> from_other(head, head + n);
    from_other.insert(from_other.end(), good.begin() + static_cast<long>(header_bytes), good.end());
    EXPECT_EQ(problem_of(from_other), RECORDING_OTHER_GAME);
    EXPECT_FALSE(recording_parse(from_other, &rec, &error));
    EXPECT_NE(error.find("0.9.0"), std::string::npos) << error;
}

TEST_F(RecordingFile, AFileThatCannotBeMadeLeavesTheGameUnrecorded)
{
    EXPECT_FALSE(recording_start("/nonexistent-dir/game.vrec"));
    EXPECT_FALSE(recording_active());
    script.held[KEY_D] = true;
    input_poll();
    script.held[KEY_D] = false;
    EXPECT_FALSE(input_key_held(KEY_D));   // live, as for any player who asked for nothing
}

TEST_F(RecordingFile, WhileRecordingTheWatchedKeysAnswerWhatThePollSaw)
{
    ASSERT_TRUE(recording_start(temp_path()));
    script.held[KEY_D] = true;
    script.held[KEY_LEFT] = true;
    input_poll();
    script.held[KEY_D] = false;    // let go between the poll and the saucer's tick
    script.held[KEY_LEFT] = false;
    EXPECT_TRUE(input_key_held(KEY_D));
    EXPECT_FALSE(input_key_held(KEY_LEFT));   // not watched: live
    recording_stop();
    EXPECT_FALSE(input_key_held(KEY_D));
}

TEST_F(RecordingFile, AFeedTakesThePlaceOfEverySource)
{
    TickInput given = {.buttons = BUTTON_FIRE_DOWN | BUTTON_UP, .key_value = KEY_TAB << 8 | 9, .key_code = KEY_TAB,
                       .key_char = 9, .joy_first_button = 4, .held = 1u << 1, .frame_before = false, .clock_jump = 0};
    static TickInput fed;
    fed = given;
    input_set_feed([](TickInput* t) {
        *t = fed;
        return true;
    });
    script.held[KEY_LEFT] = true;
    script.held[KEY_D] = true;
    input_script_type(&script, KEY_ESC, 27);
    EXPECT_EQ(input_poll(), BUTTON_FIRE_DOWN | BUTTON_UP);
    EXPECT_EQ(key_value, given.key_value);
    EXPECT_EQ(key_code, KEY_TAB);
    EXPECT_EQ(key_char, 9);
    EXPECT_EQ(joy_first_button, 4);
    EXPECT_TRUE(input_key_held(input_watched_key(1)));
    EXPECT_FALSE(input_key_held(KEY_D));      // held on the keyboard, not in the tick
    EXPECT_FALSE(input_key_held(KEY_LEFT));   // only the tick counts
    // A feed that has run out hands out empty ticks.
    input_set_feed([](TickInput*) { return false; });
    EXPECT_EQ(input_poll(), 0);
    EXPECT_EQ(key_code, 0);
    EXPECT_EQ(joy_first_button, 4);
    input_set_feed(nullptr);
    EXPECT_EQ(input_poll(), BUTTON_LEFT);
}

// A session played by the random player with the recorder on, and its replay: the world
// digest after every tick must agree, from the title through the game and back.
class ReplayedSession : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override
    {
        recording_stop();
        std::remove(temp_path());
        record_test_leave_harness();
    }
    FakeVoiceLayer voices;
};

TEST_P(ReplayedSession, GivesTheSameWorldAfterEveryTick)
{
    const int difficulty = GetParam();
    constexpr int kTicks = 4000;
    settings_defaults();
    scores_defaults();
    RecordingHeader header = recording_header_now();
    // First a session on another difficulty, unrecorded: what a run keeps from one game to
    // the next must not leak into the recorded one or its replay.
    header.seed = 77;
    session_start(header, nullptr);
    Player player;
    player_start(&player, 5, (difficulty + 1) % 4);
    for (int t = 0; t < kTicks; ++t) {
        player_act(&player);
        scenario_tick();
    }

    header.seed = 1000u + static_cast<uint32_t>(difficulty);
    ASSERT_TRUE(session_start(header, temp_path()));
    poly_digest_install(false);
    player_start(&player, 31 + difficulty, difficulty);
    uint32_t frames = 99;
    std::vector<uint64_t> played;
    for (int t = 0; t < kTicks; ++t) {
        if (rng_int(&frames, 0, 2) == 0)   // frames come as the machine keeps up
            session_draw();
        player_act(&player);
        scenario_tick();
        played.push_back(world_digest());
    }
    recording_stop();
    const uint64_t played_polys = poly_digest();

    Recording rec;
    std::string error;
    ASSERT_TRUE(recording_load(temp_path(), &rec, &error)) << error;
    ASSERT_EQ(rec.ticks.size(), static_cast<size_t>(kTicks));
    session_start(rec.header, nullptr);
    poly_digest_install(false);
    for (int t = 0; t < kTicks; ++t) {
        session_play_tick(rec.ticks[t]);
        ASSERT_EQ(world_digest(), played[t]) << "the replay parts at tick " << t;
    }
    EXPECT_EQ(poly_digest(), played_polys);
}

// The last game, kept from "Play" on while a session is played, plays back from a fresh start
// to the same world after every tick as the game played, whatever the run did before it (here
// a whole session on another difficulty, and the title's minutes before "Play").
TEST_P(ReplayedSession, TheLastGameKeptPlaysBackTheSame)
{
    const int difficulty = GetParam();
    settings_defaults();
    scores_defaults();
    RecordingHeader header = recording_header_now();
    header.seed = 500u + static_cast<uint32_t>(difficulty);
    session_start(header, nullptr);
    Player player;
    player_start(&player, 9, (difficulty + 2) % 4);
    for (int t = 0; t < 6000 && !player_done(player); ++t) {
        player_act(&player);
        scenario_tick();
    }

    last_game_keep(temp_path());
    player_start(&player, 70 + difficulty, difficulty);
    uint32_t frames = 5;
    std::vector<uint64_t> played;
    bool began = false;
    for (int t = 0; t < 12000; ++t) {
        if (rng_int(&frames, 0, 2) == 0)
            session_draw();
        const bool recorded = game_recording_active();
        player_act(&player);
        scenario_tick();
        if (recorded)
            played.push_back(world_digest());
        began = began || recorded;
        if (began && !game_recording_active())
            break;   // over, and written
    }
    last_game_write_now();   // a game still going is written as the shutdown would
    last_game_stop();
    ASSERT_GT(played.size(), 500u);

    Recording rec;
    std::string error;
    ASSERT_TRUE(recording_load(temp_path(), &rec, &error)) << error;
    EXPECT_TRUE(rec.header.flags & RECORDING_FROM_GAME);
    ASSERT_EQ(rec.ticks.size(), played.size());
    session_start(rec.header, nullptr);
    for (size_t t = 0; t < played.size(); ++t) {
        session_play_tick(rec.ticks[t]);
        ASSERT_EQ(world_digest(), played[t]) << "the replay parts at tick " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, ReplayedSession,
                         ::testing::Values(DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD,
                                           DIFFICULTY_IMPOSSIBLE));

}  // namespace
