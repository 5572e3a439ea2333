// Recordings from anyone: a file with valid check values and hostile content either plays
// through the real screens to a sound world or is refused, by the game and the replayer alike;
// the load's work is bounded by the file's size, whatever count it claims; and text from a
// file is escaped before it is printed.
#include <gtest/gtest.h>

#include "record_fixture.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "play/replay.h"
#include "record/hostile_recordings.h"
#include "record/recording.h"
#include "record/recording_read.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/fake_voices.h"
#include "support/scenario.h"
#include "support/world_checks.h"

namespace {

// The longest of these files once kept the load counting for minutes; a load bounded by the
// file's size takes milliseconds. The alarm ends the binary, failing it, long before the spin
// would.
constexpr unsigned kLoadAlarmSeconds = 60;
// Enough to go through the title's intro, "Play" and a fight, or the game's first seconds.
constexpr uint32_t kPlayMost = 500;
// As many ticks as the replayer holds in memory.
constexpr uint32_t kReplayerHolds = 1u << 26;

class HostileRecordings : public ::testing::Test {
protected:
    void SetUp() override { scenario_start(); }
    void TearDown() override
    {
        record_test_leave_harness();
    }
    FakeVoiceLayer voices;
};

bool has_control_byte(const char* line)
{
    for (const char* c = line; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) >= 0x7f)
            return true;
    return false;
}

TEST_F(HostileRecordings, EachPlaysToASoundWorldOrIsRefusedByTheGameAndTheReplayer)
{
    const std::vector<HostileRecording> table = hostile_recordings();
    for (const HostileRecording& r : table) {
        SCOPED_TRACE(r.name);
        alarm(kLoadAlarmSeconds);
        CheckedRecording file;
        const RecordingProblem problem = recording_decode(r.bytes.data(), r.bytes.size(), &file);
        alarm(0);
        ASSERT_EQ(problem, r.want);

        Recording rec;
        std::string error;
        const bool parsed = recording_parse(r.bytes, &rec, &error);
        if (problem != RECORDING_OK) {
            EXPECT_FALSE(parsed);
            EXPECT_FALSE(error.empty());
            // The harness refuses the same start on its own, whoever hands it over.
            if (problem == RECORDING_BAD_SETTING || problem == RECORDING_IMPOSSIBLE_START) {
                EXPECT_FALSE(session_start(file.header, nullptr));
            }
            continue;
        }
        EXPECT_EQ(parsed, file.header.ticks <= kReplayerHolds) << error;
        const uint32_t expected = file.header.ticks < kPlayMost ? file.header.ticks : kPlayMost;
        ASSERT_EQ(hostile_play(file, kPlayMost), expected);
        EXPECT_EQ(world_broken(), "");
    }
}

// A refused file is named in one line that says what is wrong, with the setting and its value
// when it is a setting, and nothing from the file or its name reaches the terminal raw.
TEST_F(HostileRecordings, TheLineNamesWhatIsWrongWithEverythingFromOutsideEscaped)
{
    RecordingHeader h = hostile::start_up_header();
    h.settings[SET_DIFFICULTY] = 100000000;
    const std::vector<uint8_t> bad_setting = hostile::file_of(h, hostile::body_of(hostile::ordinary_ticks()));
    std::strcpy(h.version, "\x1b]0;owned\x07\x1b[2J");
    h.settings[SET_DIFFICULTY] = 1;
    const std::vector<uint8_t> other_game = hostile::file_of(h, hostile::body_of(hostile::ordinary_ticks()));

    struct Case {
        const std::vector<uint8_t>* bytes;
        const char* path;
        const char* says;
    };
    const Case cases[] = {
        {.bytes = &bad_setting, .path = "plain.vrec",
         .says = "vorplex: plain.vrec holds a setting this game does not take (difficulty 100000000)"},
        {.bytes = &other_game, .path = "plain.vrec",
         .says = "vorplex: plain.vrec was recorded by another version of the game "
                 "(\\x1b]0;owned\\x07\\x1b[2J; this is " VORPLEX_VERSION ")"},
        {.bytes = &bad_setting, .path = "\x1b[31mred\\\xc3\xa9.vrec",
         .says = "vorplex: \\x1b[31mred\\x5c\\xc3\\xa9.vrec holds a setting"},
    };
    for (const Case& c : cases) {
        CheckedRecording file;
        const RecordingProblem problem = recording_decode(c.bytes->data(), c.bytes->size(), &file);
        char line[1024];
        recording_problem_line(line, sizeof line, c.path, problem, file);
        EXPECT_EQ(std::string(line).rfind(c.says, 0), 0u) << line;
        EXPECT_FALSE(has_control_byte(line)) << line;
    }
}

}  // namespace
