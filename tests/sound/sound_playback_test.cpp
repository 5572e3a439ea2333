// Positional loudness and pan, one-shot and flat playback, and the life of a
// looping voice, checked against a fake voice layer instead of a sound card.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/view.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "sound/sound_voices.h"
#include "support/fake_voices.h"

#include <allegro.h>

namespace {

// Recorded at 16000 Hz, so a refresh that assumed some other rate shows.
constexpr int kRecordedRate = 16000;

// The fake voice layer in place, voices numbered from 3 (never 0, the empty-sample answer),
// the engine and blast samples at kRecordedRate, the bonus slot empty, the listener at
// x 1000 and the sound setting at full.
class SoundPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake_voices_number_from(3);
        fake_voices_set_rate(SFX_SAUCER2, kRecordedRate);
        fake_voices_set_rate(SFX_EXPL1, kRecordedRate);
        sound_put_sample(SFX_BONUS, nullptr);   // the fake puts its own back on uninstall
    }

private:
    FakeVoiceLayer voices;
    FullSoundAt listener{1000.0};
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
    ASSERT_EQ(fake_voices_plays().size(), 1u);
    EXPECT_EQ(voice, 3);
    const FakePlay& call = fake_voices_plays()[0];
    EXPECT_EQ(call.sample, SFX_EXPL1);
    EXPECT_EQ(call.volume, 88);
    EXPECT_EQ(call.pan, 16);
    EXPECT_EQ(call.frequency, 1150);
    EXPECT_EQ(call.loop, 0);

    sound_play_at(SFX_EXPL1, 1.0f, 1000.0, 1000, -1);
    EXPECT_NE(fake_voices_last_play().loop, 0);
}

TEST_F(SoundPlayback, PlayAtOutOfEarshotOrWithoutASampleStartsNothing)
{
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0 + 2240.0, 1000, 0), -1);
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0 - 3000.0, 1000, 0), -1);
    EXPECT_EQ(sound_play_at(SFX_BONUS, 1.0f, 1000.0, 1000, 0), 0);
    EXPECT_EQ(sound_play_at(SFX_BONUS, 1.0f, 9000.0, 1000, 0), 0);
    EXPECT_TRUE(fake_voices_plays().empty());
}

TEST_F(SoundPlayback, PlayAtWithTheSettingAtZeroStillUsesAVoice)
{
    settings[SET_SOUND].value = 0;
    EXPECT_EQ(sound_play_at(SFX_EXPL1, 1.0f, 1000.0, 1000, 0), 3);
    ASSERT_EQ(fake_voices_plays().size(), 1u);
    EXPECT_EQ(fake_voices_plays()[0].volume, 0);
}

TEST_F(SoundPlayback, NoFreeVoiceIsPassedBack)
{
    fake_voices_refuse_plays(true);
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
        fake_voices_clear();
        EXPECT_GE(sound_play_ui(SFX_EXPL1), 0);
        ASSERT_EQ(fake_voices_plays().size(), 1u);
        const FakePlay& call = fake_voices_plays()[0];
        EXPECT_EQ(call.volume, c.volume) << "setting " << c.level;
        EXPECT_EQ(call.pan, 128);
        EXPECT_EQ(call.frequency, 1000);
        EXPECT_EQ(call.loop, 0);
    }
    fake_voices_clear();
    EXPECT_EQ(sound_play_ui(SFX_BONUS), 0);
    EXPECT_TRUE(fake_voices_plays().empty());
}

// ---- looping voices ----------------------------------------------------------

TEST_F(SoundPlayback, LoopingVoiceFollowsItsSourceAndIsReleasedOutOfEarshot)
{
    // Comes into earshot: started at pitch x 1000, looping.
    int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.5f, -1);
    ASSERT_EQ(fake_voices_plays().size(), 1u);
    EXPECT_EQ(fake_voices_plays()[0].frequency, 1500);
    EXPECT_NE(fake_voices_plays()[0].loop, 0);
    EXPECT_EQ(fake_voices_plays()[0].volume, 255);
    ASSERT_GE(voice, 0);

    // Moves and changes pitch: the same voice is refreshed, nothing new is started.
    settings[SET_SOUND].value = 70;
    EXPECT_EQ(sound_loop_update(voice, SFX_SAUCER2, 1.0f, -120.0, 0.5f, -1), voice);
    EXPECT_EQ(fake_voices_plays().size(), 1u);
    const FakeVoice& live = fake_voice(voice);
    EXPECT_EQ(live.pan, 16);
    EXPECT_EQ(live.frequency, kRecordedRate / 2);   // in Hz: the sample's own rate x pitch
    EXPECT_EQ(live.volume, 89);
    EXPECT_EQ(live.playmode, PLAYMODE_LOOP);

    // Leaves earshot: released, and the owner is told to forget it.
    EXPECT_EQ(sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0 + 2240.0, 1.0f, -1), -1);
    EXPECT_EQ(fake_voices_voices_of(FAKE_DEALLOCATE), std::vector<int>{voice});
    EXPECT_EQ(fake_voices_plays().size(), 1u);

    // Stays out of earshot: nothing happens.
    EXPECT_EQ(sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0 + 3000.0, 1.0f, -1), -1);
    EXPECT_EQ(fake_voices_plays().size(), 1u);

    // Returns: started again on a new voice.
    const int again = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1500.0, 1.0f, -1);
    EXPECT_EQ(fake_voices_plays().size(), 2u);
    EXPECT_GE(again, 0);
    EXPECT_NE(again, voice);
}

TEST_F(SoundPlayback, LoopingVoiceWhoseSampleEndedIsRestartedOnANewVoice)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, 0);
    ASSERT_GE(voice, 0);
    fake_voices_end(voice);   // its single pass has finished
    const int next = sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, -1);
    EXPECT_EQ(fake_voices_plays().size(), 2u);
    EXPECT_GE(next, 0);
    EXPECT_NE(next, voice);
    EXPECT_EQ(fake_voice(voice).refreshes, 0);
}

TEST_F(SoundPlayback, LoopZeroLetsTheCurrentPassEnd)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, -1);
    EXPECT_EQ(sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, 0), voice);
    EXPECT_EQ(fake_voice(voice).playmode, PLAYMODE_PLAY);
    EXPECT_TRUE(fake_voices_voices_of(FAKE_STOP).empty());
    EXPECT_TRUE(fake_voices_voices_of(FAKE_DEALLOCATE).empty());
}

TEST_F(SoundPlayback, AVoiceNumberHandedToAnotherSoundIsLeftAlone)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 1.0f, 0);
    // The engine's pass ended and the library gave the number to an explosion.
    fake_voices_hand_over(voice, SFX_EXPL1);
    const int next = sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 2.0f, -1);
    EXPECT_NE(next, voice);
    EXPECT_EQ(fake_voices_plays().size(), 2u);
    EXPECT_EQ(fake_voices_last_play().sample, SFX_SAUCER2);
    const FakeVoice& other = fake_voice(voice);
    EXPECT_EQ(other.refreshes, 0);
    EXPECT_EQ(other.playmode, -1);
    EXPECT_EQ(other.frequency, -1);
}

TEST_F(SoundPlayback, LoopPitchNeverGoesBelowOne)
{
    const int voice = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, 1000.0, 0.0001f, -1);
    EXPECT_EQ(fake_voices_last_play().frequency, 1);
    sound_loop_update(voice, SFX_SAUCER2, 1.0f, 1000.0, 0.00001f, -1);
    EXPECT_EQ(fake_voice(voice).frequency, 1);
}

TEST_F(SoundPlayback, LoopWithoutASampleDoesNothing)
{
    EXPECT_EQ(sound_loop_update(kNoVoice, SFX_BONUS, 1.0f, 1000.0, 1.0f, -1), 0);
    EXPECT_EQ(sound_loop_update(5, SFX_BONUS, 1.0f, 1000.0, 1.0f, -1), 0);
    EXPECT_EQ(fake_voices_call_count(), 0);
}

// ---- stopping and priority ---------------------------------------------------

TEST_F(SoundPlayback, StopVoiceStopsAndFreesOnlyARealVoice)
{
    EXPECT_EQ(sound_stop_voice(kNoVoice), -1);
    EXPECT_EQ(fake_voices_call_count(), 0);

    EXPECT_EQ(sound_stop_voice(0), -1);
    EXPECT_EQ(sound_stop_voice(7), -1);
    EXPECT_EQ(fake_voices_voices_of(FAKE_STOP), (std::vector<int>{0, 7}));
    EXPECT_EQ(fake_voices_voices_of(FAKE_DEALLOCATE), (std::vector<int>{0, 7}));
}

TEST_F(SoundPlayback, PriorityIsRaisedOnlyOnAStartedVoice)
{
    sound_voice_priority(kNoVoice, 192);
    EXPECT_EQ(fake_voices_call_count(), 0);
    sound_voice_priority(4, 192);
    EXPECT_EQ(fake_voice(4).priority, 192);
}

}  // namespace
