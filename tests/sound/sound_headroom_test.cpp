// The mix's headroom: sounds started together, or over one another, are started only as loud as
// the room left on each channel, so that their sum never passes the ceiling. Checked by mixing
// what the bank asked of the fake voices the way the library's mixer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gfx/view.h"
#include "shell/settings.h"
#include "sound/sound.h"
#include "sound/sound_headroom.h"
#include "support/fake_voices.h"

namespace {

constexpr int kRate = 22050;
constexpr double kListener = 1000.0;
constexpr double kFarLeft = kListener - 1280.0;    // pan 1, at 0.43 of full volume
constexpr double kFarRight = kListener + 1280.0;   // pan 255

// A blast: a full-scale attack that dies away linearly over a tenth of a second, its samples
// alternating in sign so that copies started together add up sample for sample.
std::vector<int16_t> blast(double peak)
{
    const int n = kRate / 10;
    std::vector<int16_t> w(n);
    for (int i = 0; i < n; ++i)
        w[i] = static_cast<int16_t>(std::lround((i % 2 ? -1.0 : 1.0) * peak * 32767.0 * (1.0 - double(i) / n)));
    return w;
}

// A steady hum, for a looping engine.
std::vector<int16_t> hum(double peak)
{
    std::vector<int16_t> w(kRate / 2);
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = static_cast<int16_t>(std::lround((i % 2 ? -1.0 : 1.0) * peak * 32767.0));
    return w;
}

// One voice as the mixer hears it: its wave from `at` (frames of the output, at the recorded rate).
struct Heard {
    const std::vector<int16_t>* wave;
    int volume, pan, at;
};

// The loudest either channel of the voices' sum reaches, as a share of full scale.
double mixed_peak(const std::vector<Heard>& heard)
{
    int end = 0;
    for (const Heard& h : heard)
        end = std::max(end, h.at + static_cast<int>(h.wave->size()));
    double peak = 0.0;
    for (int t = 0; t < end; ++t) {
        double left = 0.0, right = 0.0;
        for (const Heard& h : heard) {
            const int i = t - h.at;
            if (i < 0 || i >= static_cast<int>(h.wave->size()))
                continue;
            const double x = (*h.wave)[i] / 32768.0 * h.volume / 255.0;
            left += x * (255 - h.pan) / 255.0;
            right += x * h.pan / 255.0;
        }
        peak = std::max({peak, std::fabs(left), std::fabs(right)});
    }
    return peak;
}

// The plays the bank made of one sample, each heard from `at`.
std::vector<Heard> heard_plays(const std::vector<int16_t>& wave, int at = 0)
{
    std::vector<Heard> heard;
    for (const FakePlay& p : fake_voices_plays())
        heard.push_back({.wave = &wave, .volume = p.volume, .pan = p.pan, .at = at});
    return heard;
}

// The fake voices with waves in the blast and engine slots, the listener at 1000, sound at full.
class SoundHeadroom : public ::testing::Test {
protected:
    void give(Sample sample, const std::vector<int16_t>& wave) { fake_voices_set_wave(sample, wave); }

    // The saucer's engine hums at half of full scale; EXPL1 is a loud blast.
    void give_engine_and_blast()
    {
        give(SFX_SAUCER2, engine);
        give(SFX_EXPL1, loud);
    }

    // Every blast played, and the engine's voice as it plays now in place of its first play.
    std::vector<Heard> heard_with_engine(int loop)
    {
        std::vector<Heard> heard = heard_plays(loud);
        heard[0] = {&engine, fake_voice(loop).volume, fake_voice(loop).pan, 0};
        return heard;
    }

    const std::vector<int16_t> engine = hum(0.5);
    const std::vector<int16_t> loud = blast(0.9);

private:
    FakeVoiceLayer voices;
    FullSoundAt listener{kListener};
};

TEST_F(SoundHeadroom, CopiesStartedInOneInstantNeverSumPastTheCeiling)
{
    struct Case {
        const char* what;
        double peak;        // of the wave, as a share of full scale
        double source_x;
        int copies;
        int full_copies;    // how many of them still start at the volume they asked for
    };
    const Case cases[] = {
        // Centred, each channel gets half: one full copy at 0.45, the second only the rest.
        {"ten loud blasts at the listener", 0.9, kListener, 10, 1},
        // Hard left at 0.43 volume: the left channel holds two, the right none of it.
        {"ten loud blasts far to the left", 0.9, kFarLeft, 10, 2},
        // 0.1 x 0.5 a copy: sixteen fit whole.
        {"sixteen quiet blips at the listener", 0.1, kListener, 16, 16},
    };
    for (const Case& c : cases) {
        fake_voices_clear();
        const std::vector<int16_t> wave = blast(c.peak);
        give(SFX_EXPL1, wave);
        for (int i = 0; i < c.copies; ++i)
            sound_play_at(SFX_EXPL1, 1.0f, c.source_x, 1000, 0);
        const SoundMix mix = sound_mix(kListener, c.source_x, 1.0f, 100);

        const std::vector<Heard> heard = heard_plays(wave);
        EXPECT_LE(mixed_peak(heard), kMixCeiling) << c.what;
        int full = 0;
        for (const FakePlay& p : fake_voices_plays())
            full += p.volume == mix.start_volume;
        EXPECT_EQ(full, c.full_copies) << c.what;
        // A copy with no room left would add nothing audible: it takes no voice.
        EXPECT_LE(fake_voices_plays().size(), static_cast<size_t>(c.full_copies + 1)) << c.what;
    }
}

TEST_F(SoundHeadroom, RoomComesBackAsTheFirstSoundDiesAwayOrEnds)
{
    const std::vector<int16_t> wave = blast(0.9);
    give(SFX_EXPL1, wave);
    sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    ASSERT_EQ(fake_voices_plays().size(), 2u);
    const int volume_together = fake_voices_plays().back().volume;

    // Three quarters through, the first is at a quarter of its peak: the next one fits whole.
    fake_voices_clear();
    const int again = sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    const int late = static_cast<int>(wave.size()) * 3 / 4;
    fake_voices_set_position(again, late);
    sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    EXPECT_GT(fake_voices_plays().back().volume, volume_together);
    EXPECT_LE(mixed_peak({{&wave, fake_voices_plays()[0].volume, 128, -late},
                          {&wave, fake_voices_plays()[1].volume, 128, 0}}),
              kMixCeiling);

    // Once it has ended it takes no room at all, nor does its number once the library has
    // given it to a sound of another sample (which is silent here).
    fake_voices_clear();
    const int ended = sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    fake_voices_end(ended);
    sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    EXPECT_EQ(fake_voices_plays().back().volume, 255);

    fake_voices_clear();
    const int handed = sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    fake_voices_hand_over(handed, SFX_GUN);
    sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    EXPECT_EQ(fake_voices_plays().back().volume, 255);
}

TEST_F(SoundHeadroom, ASoundLongerThanItsEnvelopeCountsToItsEnd)
{
    // Six seconds of a steady roar, longer than the stretch an envelope covers; four and a
    // half seconds in it is as loud as at the start.
    const std::vector<int16_t> roar = hum(0.9);
    std::vector<int16_t> long_roar;
    for (int i = 0; i < 12; ++i)
        long_roar.insert(long_roar.end(), roar.begin(), roar.end());
    give(SFX_EXPL1, long_roar);
    const int first = sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    fake_voices_set_position(first, kRate * 9 / 2);
    sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    EXPECT_LE(mixed_peak({{&long_roar, 255, 128, 0}, {&long_roar, fake_voices_plays().back().volume, 128, 0}}),
              kMixCeiling);
}

TEST_F(SoundHeadroom, OneChannelFullLeavesTheOtherSideAlone)
{
    const std::vector<int16_t> wave = blast(0.9);
    give(SFX_EXPL1, wave);
    for (int i = 0; i < 4; ++i)
        sound_play_at(SFX_EXPL1, 1.0f, kFarLeft, 1000, 0);
    const SoundMix right = sound_mix(kListener, kFarRight, 1.0f, 100);
    sound_play_at(SFX_EXPL1, 1.0f, kFarRight, 1000, 0);
    EXPECT_EQ(fake_voices_last_play().pan, 255);
    EXPECT_EQ(fake_voices_last_play().volume, right.start_volume);
    EXPECT_LE(mixed_peak(heard_plays(wave)), kMixCeiling);
}

TEST_F(SoundHeadroom, ARunningLoopIsHeldToTheRoomTheOthersLeaveAndComesBack)
{
    give_engine_and_blast();
    // The engine starts at half volume; two blasts fill what is left of the room; then the
    // engine comes closer and would be at full volume.
    const int loop = sound_loop_update(kNoVoice, SFX_SAUCER2, 0.5f, kListener, 1.0f, -1);
    ASSERT_EQ(fake_voices_last_play().volume, 127);
    const int blast_a = sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);
    const int blast_b = sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0);

    sound_loop_update(loop, SFX_SAUCER2, 1.0f, kListener, 1.0f, -1);
    EXPECT_LT(fake_voice(loop).volume, 140);
    EXPECT_LE(mixed_peak(heard_with_engine(loop)), kMixCeiling);

    fake_voices_end(blast_a);
    if (blast_b >= 0)
        fake_voices_end(blast_b);
    sound_loop_update(loop, SFX_SAUCER2, 1.0f, kListener, 1.0f, -1);
    EXPECT_EQ(fake_voice(loop).volume, 255);
}

TEST_F(SoundHeadroom, ALoopPannedTowardsAFullChannelIsHeld)
{
    // Centred, the engine gives each channel half of its level; blasts on the left then fill
    // that channel. Panned hard left, at a lower volume, it would give the left channel more.
    give_engine_and_blast();
    const int loop = sound_loop_update(kNoVoice, SFX_SAUCER2, 1.0f, kListener, 1.0f, -1);
    for (int i = 0; i < 3; ++i)
        sound_play_at(SFX_EXPL1, 1.0f, kFarLeft, 1000, 0);

    const SoundMix wanted = sound_mix(kListener, kFarLeft, 2.0f, 100);
    sound_loop_update(loop, SFX_SAUCER2, 2.0f, kFarLeft, 1.0f, -1);
    EXPECT_LT(fake_voice(loop).volume, wanted.refresh_volume);
    EXPECT_LE(mixed_peak(heard_with_engine(loop)), kMixCeiling);
}

TEST_F(SoundHeadroom, ALoneSoundPlaysAtItsSettingsVolume)
{
    // Each step of the setting is louder, and a sound alone in the mix is never held back.
    const std::vector<int16_t> wave = blast(0.9);
    give(SFX_EXPL1, wave);
    int previous = -1;
    for (int level : {0, 10, 50, 90, 100}) {
        fake_voices_clear();
        settings[SET_SOUND].value = level;
        EXPECT_GE(sound_play_at(SFX_EXPL1, 1.0f, kListener, 1000, 0), 0) << level;
        EXPECT_EQ(fake_voices_last_play().volume, sound_mix(kListener, kListener, 1.0f, level).start_volume) << level;
        EXPECT_GT(fake_voices_last_play().volume, previous) << level;
        previous = fake_voices_last_play().volume;
    }
}

}  // namespace
