// The demo player draws the frames the recording drew, before the ticks they came before, and
// no others: a frame places the camera, which the next tick's auto-zoom reads.
#include <gtest/gtest.h>

#include "record_fixture.h"

#include "play/replay.h"
#include "record/demo.h"
#include "record/recording.h"
#include "shell/command_line.h"
#include "shell/input.h"
#include "shell/loop.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/fake_voices.h"
#include "support/scenario.h"

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include <allegro.h>

namespace {

const char* temp_path() { return record_temp_path("demo"); }

std::vector<uint32_t> frames_at;   // tick_counter at each frame the demo drew
void note_frame() { frames_at.push_back(tick_counter.load()); }

class Demo : public ::testing::Test {
protected:
    void TearDown() override
    {
        loop_watch_frames(nullptr);
        recording_stop();
        if (window) {
            screen = nullptr;
            destroy_bitmap(window);
        }
        record_test_tear_down(temp_path());
    }
    FakeVoiceLayer voices;
    BITMAP* window = nullptr;   // stands for the game's window, which a demo presents to
};

TEST_F(Demo, DrawsTheRecordedFramesBeforeTheirTicksAndNoOthers)
{
    settings_defaults();
    RecordingHeader header = recording_header_now();
    header.seed = 4242;
    ASSERT_TRUE(session_start(header, temp_path()));
    // Frames as a machine keeps up: every tick for a while, then every other, then a pause
    // (the title's keys start a game meanwhile), then one now and then.
    std::vector<uint32_t> drawn_before;
    constexpr uint32_t kTicks = 900;
    for (uint32_t t = 0; t < kTicks; ++t) {
        const bool frame = t < 100 || (t < 300 && t % 2 == 0) || (t >= 500 && t % 7 == 3);
        if (frame) {
            session_draw();
            drawn_before.push_back(t);
        }
        if (t == 320)
            scenario_type(KEY_A, 'a');
        if (t == 360)
            scenario_type(KEY_ENTER, 13);
        scenario_tick();
    }
    recording_stop();

    // Played as --timedemo plays it: read, its settings, its first screen, then every tick.
    scenario_start();
    ASSERT_TRUE(demo_load(temp_path()));
    demo_use_recorded_settings();
    demo_enter_first_screen();
    window = create_bitmap(kScenarioWidth, kScenarioHeight);
    screen = window;
    tick_counter = 0;
    frames_at.clear();
    loop_watch_frames(note_frame);
    EXPECT_EQ(demo_run(true), kExitNormal);
    EXPECT_EQ(frames_at.size(), drawn_before.size()) << "frames drawn, against the recording's";
    EXPECT_EQ(frames_at, drawn_before);
    EXPECT_EQ(tick_counter.load(), kTicks);
}

}  // namespace
