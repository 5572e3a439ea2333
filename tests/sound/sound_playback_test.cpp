// Positional loudness and pan, one-shot and flat playback, and the life of a
// looping voice, checked against a fake voice layer instead of a sound card.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "gfx/view.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "sound/sound_voices.h"
#include "support/allegro_start.h"

#include <allegro.h>

namespace {

// ---- the fake voice layer ----------------------------------------------------

struct PlayCall {
    const SAMPLE* sample;
    int volume, pan, frequency, loop;
};

// A running voice as the fake library sees it.
struct FakeVoice {
    SAMPLE* sample = nullptr;   // null once it has ended or been freed
    int pan = -1, frequency = -1, volume = -1, playmode = -1, priority = -1;
    int refreshes = 0;          // set_pan calls: one per refresh
};

struct FakeLayer {
    std::vector<PlayCall> plays;
    std::map<int, FakeVoice> voices;
    std::vector<int> stopped;
    std::vector<int> freed;
    int next_voice = 3;      // not 0, so a voice is never mistaken for the empty-sample result
    int play_result = 0;     // 0: hand out voices; otherwise returned as is (e.g. -1: none free)
    int calls = 0;           // every call into the layer
};

FakeLayer fake;

int fake_play(const SAMPLE* sample, int volume, int pan, int frequency, int loop)
{
    fake.calls += 1;
    fake.plays.push_back({sample, volume, pan, frequency, loop});
    if (fake.play_result != 0)
        return fake.play_result;
    const int voice = fake.next_voice++;
    fake.voices[voice].sample = const_cast<SAMPLE*>(sample);
    return voice;
}

SAMPLE* fake_check(int voice)
{
    fake.calls += 1;
    auto found = fake.voices.find(voice);
    return found == fake.voices.end() ? nullptr : found->second.sample;
}

void fake_set_pan(int voice, int pan)
{
    fake.calls += 1;
    fake.voices[voice].pan = pan;
    fake.voices[voice].refreshes += 1;
}

void fake_set_frequency(int voice, int frequency)
{
    fake.calls += 1;
    fake.voices[voice].frequency = frequency;
}

void fake_set_volume(int voice, int volume)
{
    fake.calls += 1;
    fake.voices[voice].volume = volume;
}

void fake_set_playmode(int voice, int playmode)
{
    fake.calls += 1;
    fake.voices[voice].playmode = playmode;
}

void fake_stop(int voice)
{
    fake.calls += 1;
    fake.stopped.push_back(voice);
}

void fake_deallocate(int voice)
{
    fake.calls += 1;
    fake.freed.push_back(voice);
    fake.voices[voice].sample = nullptr;
}

void fake_set_priority(int voice, int priority)
{
    fake.calls += 1;
    fake.voices[voice].priority = priority;
}

int fake_sample_frequency(const SAMPLE* sample)
{
    return sample->freq;
}

constexpr SoundVoices kFakeLayer = {
    .play = fake_play,
    .check = fake_check,
    .set_pan = fake_set_pan,
    .set_frequency = fake_set_frequency,
    .set_volume = fake_set_volume,
    .set_playmode = fake_set_playmode,
    .stop = fake_stop,
    .deallocate = fake_deallocate,
    .set_priority = fake_set_priority,
    .sample_frequency = fake_sample_frequency,
};

// Recorded at 16000 Hz, so a refresh that assumed some other rate shows.
constexpr int kRecordedRate = 16000;

// The fake layer in place, two real (tiny) samples in their slots, the
// listener at x 1000 and the sound setting at full.
class SoundPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        fake = FakeLayer{};
        previous_layer = sound_use_voices(&kFakeLayer);
        engine = create_sample(16, 0, kRecordedRate, 64);
        blast = create_sample(16, 0, kRecordedRate, 64);
        previous_engine = sound_put_sample(SFX_SAUCER2, engine);
        previous_blast = sound_put_sample(SFX_EXPL1, blast);
        previous_empty = sound_put_sample(SFX_BONUS, nullptr);
        saved_level = settings[SET_SOUND].value;
        settings[SET_SOUND].value = 100;
        saved_centre = centre_x;
        centre_x = 1000.0;
    }

    void TearDown() override
    {
        sound_put_sample(SFX_SAUCER2, previous_engine);
        sound_put_sample(SFX_EXPL1, previous_blast);
        sound_put_sample(SFX_BONUS, previous_empty);
        destroy_sample(engine);
        destroy_sample(blast);
        sound_use_voices(previous_layer);
        settings[SET_SOUND].value = saved_level;
        centre_x = saved_centre;
    }

    SAMPLE* engine = nullptr;
    SAMPLE* blast = nullptr;

private:
    const SoundVoices* previous_layer = nullptr;
    SAMPLE* previous_engine = nullptr;
    SAMPLE* previous_blast = nullptr;
    SAMPLE* previous_empty = nullptr;
    int saved_level = 0;
    double saved_centre = 0.0;
};

// ---- loudness and pan -------------------------------------------------------

TEST(SoundMix, LoudnessAndPanByDistance)
{
    struct Case {
        const char* what;
        double source_x;   // the listener stands at 1000
        float volume;
        int level;         // the sound setting
        int audible;
        int pan;
        int start_volume;
        int refresh_volume;
    };
    const Case cases[] = {
        {"at the listener", 1000, 1.0f, 100, -1, 128, 255, 255},
        {"at the listener, setting 50", 1000, 1.0f, 50, -1, 128, 127, 127},
        {"at the listener, setting 0", 1000, 1.0f, 0, -1, 128, 0, 0},
        {"at the listener, volume 0.75", 1000, 0.75f, 100, -1, 128, 191, 191},
        // falloff 0.5 and 128 - 127 * 0.875
        {"1120 to the left", -120, 1.0f, 100, -1, 16, 127, 127},
        {"1120 to the right", 2120, 1.0f, 100, -1, 239, 127, 127},
        // the start volume truncates f * 255 before the setting scales it; a refresh does not
        {"1120 to the left, setting 70", -120, 1.0f, 70, -1, 16, 88, 89},
        {"1280 to the left", -280, 1.0f, 100, -1, 1, 109, 109},
        {"2000 to the left", -1000, 1.0f, 100, -1, 1, 27, 27},
        {"1280 to the right", 2280, 1.0f, 100, -1, 255, 109, 109},
        {"2000 to the right", 3000, 1.0f, 100, -1, 255, 27, 27},
        // the distance is truncated toward zero, so just short of 2240 is still heard
        {"2239.9 to the left", 1000 - 2239.9, 1.0f, 100, -1, 1, 0, 0},
        {"2239.9 to the right", 1000 + 2239.9, 1.0f, 100, -1, 255, 0, 0},
        {"2240 to the left", -1240, 1.0f, 100, 0, 128, 0, 0},
        {"2240 to the right", 3240, 1.0f, 100, 0, 128, 0, 0},
        {"4000 to the right", 5000, 1.0f, 100, 0, 128, 0, 0},
        {"volume above 1 is held to 255", 1000, 2.0f, 100, -1, 128, 255, 255},
    };
    for (const Case& c : cases) {
        const SoundMix mix = sound_mix(1000.0, c.source_x, c.volume, c.level);
        EXPECT_EQ(mix.audible, c.audible) << c.what;
        if (!c.audible)
            continue;
        EXPECT_EQ(mix.pan, c.pan) << c.what;
        EXPECT_EQ(mix.start_volume, c.start_volume) << c.what;
        EXPECT_EQ(mix.refresh_volume, c.refresh_volume) << c.what;
    }
}

// ---- one-shots -------------------------------------------------------------

TEST_F(SoundPlayback, PlayAtStartsTheSampleWithItsMixAndReturnsTheVoice)
{
    settings[SET_SOUND].value = 70;
    const int voice = sound_play_at(SFX_EXPL1, 1.0f, -120.0, 1150, 0);
    ASSERT_EQ(fake.plays.size(), 1u);
    EXPECT_EQ(voice, 3);
    const PlayCall& call = fake.plays[0];
    EXPECT_EQ(call.sample, blast);
    EXPECT_EQ(call.volume, 88);
    EXPECT_EQ(call.pan, 16);
    EXPECT_EQ(call.frequency, 1150);
    EXPECT_EQ(call.loop, 0);

    sound_play_at(SFX_EXPL1, 1.0f, 1000.0, 1000, -1);
    EXPECT_NE(fake.plays.back().loop, 0);
}

TEST_F(SoundPlayback, PlayAtOutOfEarshotOrWithoutASampleStartsNothing)
{
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0 + 2240.0, 1000, 0), -1);
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0 - 3000.0, 1000, 0), -1);
    EXPECT_EQ(sound_play_at(SFX_BONUS, 1.0f, 1000.0, 1000, 0), 0);
    EXPECT_EQ(sound_play_at(SFX_BONUS, 1.0f, 9000.0, 1000, 0), 0);
    EXPECT_TRUE(fake.plays.empty());
}

TEST_F(SoundPlayback, PlayAtWithTheSettingAtZeroStillUsesAVoice)
{
    settings[SET_SOUND].value = 0;
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0, 1000, 0), 3);
    ASSERT_EQ(fake.plays.size(), 1u);
    EXPECT_EQ(fake.plays[0].volume, 0);
}

TEST_F(SoundPlayback, NoFreeVoiceIsPassedBack)
{
    fake.play_result = -1;
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0, 1000, 0), -1);
    EXPECT_EQ(sound_play_ui(SFX_EXPL1), -1);
}

TEST_F(SoundPlayback, PlayUiIsFlatAtTheSettingsVolume)
{
    struct Case {
        int level, volume;
    };
    const Case cases[] = {{100, 255}, {50, 127}, {1, 2}, {0, 0}};
    for (const Case& c : cases) {
        settings[SET_SOUND].value = c.level;
        centre_x = 4000.0;   // the listener does not matter
        fake.plays.clear();
        EXPECT_GE(sound_play_ui(SFX_EXPL1), 0);
        ASSERT_EQ(fake.plays.size(), 1u);
        const PlayCall& call = fake.plays[0];
        EXPECT_EQ(call.volume, c.volume) << "setting " << c.level;
        EXPECT_EQ(call.pan, 128);
        EXPECT_EQ(call.frequency, 1000);
        EXPECT_EQ(call.loop, 0);
    }
    fake.plays.clear();
    EXPECT_EQ(sound_play_ui(SFX_BONUS), 0);
    EXPECT_TRUE(fake.plays.empty());
}

// ---- looping voices ----------------------------------------------------------

TEST_F(SoundPlayback, LoopingVoiceFollowsItsSourceAndIsReleasedOutOfEarshot)
{
    // Comes into earshot: started at pitch x 1000, looping.
    int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.5f, -1);
    ASSERT_EQ(fake.plays.size(), 1u);
    EXPECT_EQ(fake.plays[0].frequency, 1500);
    EXPECT_NE(fake.plays[0].loop, 0);
    EXPECT_EQ(fake.plays[0].volume, 255);
    ASSERT_GE(voice, 0);

    // Moves and changes pitch: the same voice is refreshed, nothing new is started.
    settings[SET_SOUND].value = 70;
    EXPECT_EQ(sound_loop_update(voice, SFX_SAUCER2, 1.0f, -120.0, 0.5f, -1), voice);
    EXPECT_EQ(fake.plays.size(), 1u);
    const FakeVoice& live = fake.voices[voice];
    EXPECT_EQ(live.pan, 16);
    EXPECT_EQ(live.frequency, kRecordedRate / 2);   // in Hz: the sample's own rate x pitch
    EXPECT_EQ(live.volume, 89);
    EXPECT_EQ(live.playmode, PLAYMODE_LOOP);

    // Leaves earshot: released, and the owner is told to forget it.
    EXPECT_EQ(sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0 + 2240.0, 1.0f, -1), -1);
    EXPECT_EQ(fake.freed, std::vector<int>{voice});
    EXPECT_EQ(fake.plays.size(), 1u);

    // Stays out of earshot: nothing happens.
    EXPECT_EQ(sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0 + 3000.0, 1.0f, -1), -1);
    EXPECT_EQ(fake.plays.size(), 1u);

    // Returns: started again on a new voice.
    const int again = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1500.0, 1.0f, -1);
    EXPECT_EQ(fake.plays.size(), 2u);
    EXPECT_GE(again, 0);
    EXPECT_NE(again, voice);
}

TEST_F(SoundPlayback, LoopingVoiceWhoseSampleEndedIsRestartedOnANewVoice)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, 0);
    ASSERT_GE(voice, 0);
    fake.voices[voice].sample = nullptr;   // its single pass has finished
    const int next = sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, -1);
    EXPECT_EQ(fake.plays.size(), 2u);
    EXPECT_GE(next, 0);
    EXPECT_NE(next, voice);
    EXPECT_EQ(fake.voices[voice].refreshes, 0);
}

TEST_F(SoundPlayback, LoopZeroLetsTheCurrentPassEnd)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, -1);
    EXPECT_EQ(sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, 0), voice);
    EXPECT_EQ(fake.voices[voice].playmode, PLAYMODE_PLAY);
    EXPECT_TRUE(fake.stopped.empty());
    EXPECT_TRUE(fake.freed.empty());
}

TEST_F(SoundPlayback, AVoiceNumberHandedToAnotherSoundIsLeftAlone)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, 0);
    // The engine's pass ended and the library gave the number to an explosion.
    fake.voices[voice] = FakeVoice{};
    fake.voices[voice].sample = blast;
    const int next = sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 2.0f, -1);
    EXPECT_NE(next, voice);
    EXPECT_EQ(fake.plays.size(), 2u);
    EXPECT_EQ(fake.plays.back().sample, engine);
    const FakeVoice& other = fake.voices[voice];
    EXPECT_EQ(other.refreshes, 0);
    EXPECT_EQ(other.playmode, -1);
    EXPECT_EQ(other.frequency, -1);
}

TEST_F(SoundPlayback, LoopPitchNeverGoesBelowOne)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 0.0001f, -1);
    EXPECT_EQ(fake.plays.back().frequency, 1);
    sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 0.00001f, -1);
    EXPECT_EQ(fake.voices[voice].frequency, 1);
}

TEST_F(SoundPlayback, LoopWithoutASampleDoesNothing)
{
    EXPECT_EQ(sound_loop_update(kNoVoice, SFX_BONUS, 1.0f, 1000.0, 1.0f, -1), 0);
    EXPECT_EQ(sound_loop_update(5, SFX_BONUS, 1.0f, 1000.0, 1.0f, -1), 0);
    EXPECT_EQ(fake.calls, 0);
}

// ---- stopping and priority ---------------------------------------------------

TEST_F(SoundPlayback, StopVoiceStopsAndFreesOnlyARealVoice)
{
    EXPECT_EQ(sound_stop_voice(kNoVoice), -1);
    EXPECT_EQ(fake.calls, 0);

    EXPECT_EQ(sound_stop_voice(0), -1);
    EXPECT_EQ(sound_stop_voice(7), -1);
    EXPECT_EQ(fake.stopped, (std::vector<int>{0, 7}));
    EXPECT_EQ(fake.freed, (std::vector<int>{0, 7}));
}

TEST_F(SoundPlayback, PriorityIsRaisedOnlyOnAStartedVoice)
{
    sound_voice_priority(kNoVoice, 192);
    EXPECT_EQ(fake.calls, 0);
    sound_voice_priority(4, 192);
    EXPECT_EQ(fake.voices[4].priority, 192);
}

}  // namespace
