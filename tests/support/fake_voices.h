// A recording fake of the sound bank's voice layer, so playback can be checked without a
// sound card. While installed it answers every call the bank makes, keeps a log of them with
// their arguments, and keeps the state of each voice it handed out.
//
// Installing it also fills all forty sample slots with fake samples of its own (recorded at
// 22050 Hz unless a test sets another rate); uninstalling puts back the previous voice layer
// and the previous contents of every slot. Voices are numbered from 1 unless a test picks
// another first number, and stay alive until the bank stops or frees them or a test ends
// them. Only one fake can be installed at a time.
//
// Use:
//   FakeVoiceLayer fake;                          // installed for the guard's lifetime
//   fake_voices_set_rate(SFX_SAUCER2, 16000);     // the rate sample_frequency reports
//   int v = sound_play_at(SFX_EXPL1, 1.0f, centre_x, 1000, 0);
//   EXPECT_EQ(fake_voices_play_count(SFX_EXPL1), 1);
//   EXPECT_EQ(fake_voices_last_play().voice, v);
//   EXPECT_EQ(fake_voice(v).pan, -1);             // never set after the start
//   fake_voices_end(v);                           // its single pass has finished
//   sound_voice_priority(v, 192);
//   EXPECT_EQ(fake_voice(v).priority, 192);
//   EXPECT_EQ(fake_voices_voices_of(FAKE_SET_PRIORITY), std::vector<int>{v});
//   fake_voices_clear();                          // empty log, voices forgotten
//
// A test class can hold a FakeVoiceLayer member: it is installed before SetUp and removed
// after TearDown.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/sound.h"

struct SAMPLE;

// Each entry point of the voice layer.
enum FakeVoiceOp {
    FAKE_PLAY,
    FAKE_CHECK,
    FAKE_SET_PAN,
    FAKE_SET_FREQUENCY,
    FAKE_SET_VOLUME,
    FAKE_SET_PLAYMODE,
    FAKE_STOP,
    FAKE_DEALLOCATE,
    FAKE_SET_PRIORITY,
    FAKE_SAMPLE_FREQUENCY,
    FAKE_POSITION,
    FAKE_OP_COUNT
};

// One call into the layer, in the order they came.
struct FakeVoiceCall {
    FakeVoiceOp op;
    int voice;   // the voice acted on; for a play, the voice handed out; -1 for sample_frequency
    int value;   // the value set (pan, Hz, volume, playmode, priority); 0 where none is passed
};

// One started sample.
struct FakePlay {
    Sample sample;   // the slot it came from; SFX_COUNT for a sample that is not the fake's
    int volume, pan, frequency, loop;
    int voice;       // what the layer answered: a voice, or -1 when plays are refused
};

// A voice as the fake library sees it. Every setting is -1 until the bank sets it.
struct FakeVoice {
    Sample sample = SFX_COUNT;   // the sample it plays (SFX_COUNT: never started)
    bool alive = false;          // check answers its sample only while alive
    bool stopped = false;
    bool freed = false;
    int pan = -1, frequency = -1, volume = -1, playmode = -1, priority = -1;
    int refreshes = 0;           // set_pan calls: the bank sets the pan once per refresh
    int position = 0;            // the frame the mixer has reached (a test moves it on)
};

// Installs the fake with an empty log; the destructor uninstalls it.
class FakeVoiceLayer {
public:
    FakeVoiceLayer();
    ~FakeVoiceLayer();
    FakeVoiceLayer(const FakeVoiceLayer&) = delete;
    FakeVoiceLayer& operator=(const FakeVoiceLayer&) = delete;
};

void fake_voices_install();
void fake_voices_uninstall();

// Empties the log and forgets every voice; numbering starts again from the first number.
// Rates, the first number and refusal stay as set.
void fake_voices_clear();
// The number the next play hands out, and where fake_voices_clear starts again.
void fake_voices_number_from(int first_voice);
// While set, every play is logged and answered -1, as when the library has no free voice.
void fake_voices_refuse_plays(bool refuse);
// The recorded rate of a slot's fake sample, in Hz.
void fake_voices_set_rate(Sample sample, int hz);
// Gives a slot's fake sample these 16-bit mono frames (by default it has none, and the mix's
// headroom hears it as silence).
void fake_voices_set_wave(Sample sample, const std::vector<int16_t>& mono);
// The mixer has reached this frame of the voice's sample.
void fake_voices_set_position(int voice, int frame);
// The fake sample in a slot (what the bank hands to the layer for it).
SAMPLE* fake_voices_sample(Sample sample);

// The voice's sample has finished: check answers null from now on.
void fake_voices_end(int voice);
// The library gave the voice number to another sound: a fresh voice playing `sample`.
void fake_voices_hand_over(int voice, Sample sample);

const std::vector<FakeVoiceCall>& fake_voices_log();
int fake_voices_call_count();                       // every call into the layer
int fake_voices_count(FakeVoiceOp op);
std::vector<int> fake_voices_voices_of(FakeVoiceOp op);   // the voice of each such call
std::vector<int> fake_voices_values_of(FakeVoiceOp op);   // the value of each such call

const std::vector<FakePlay>& fake_voices_plays();
int fake_voices_play_count(Sample sample);
const FakePlay& fake_voices_last_play();   // fails the test when nothing was played
// The state of a voice; all -1 and not alive for a number never touched.
const FakeVoice& fake_voice(int voice);

// The sound setting at full and the listener at x, for as long as it lives; both put back after.
class FullSoundAt {
public:
    explicit FullSoundAt(double x);
    ~FullSoundAt();
    FullSoundAt(const FullSoundAt&) = delete;
    FullSoundAt& operator=(const FullSoundAt&) = delete;

private:
    int saved_level;
    double saved_centre;
};
