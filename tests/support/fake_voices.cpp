// The recording fake of the voice layer: a call log, per-voice state and fake sample slots.
#include "support/fake_voices.h"

#include <gtest/gtest.h>

#include <map>

#include "gfx/view.h"
#include "shell/settings.h"
#include "sound/sound_voices.h"

#include <allegro.h>

namespace {

// The rate of a fake sample nobody set: a common recording rate for effects.
constexpr int kDefaultRate = 22050;
// Not 0, so a voice is never mistaken for the bank's "no sample loaded" answer.
constexpr int kDefaultFirstVoice = 1;
// The answer to a refused play: it is logged and stored in the play record like a voice number,
// but no entry is made in the voice map for it.
constexpr int kRefused = -1;

// Everything below is reset by fake_voices_install; the log and voices also by fake_voices_clear.
SAMPLE samples[SFX_COUNT];
// Each vector owns the frames that the matching samples[s].data points at, so it must stay
// unchanged while that sample is in use; install resets the SAMPLE, leaving data null, before
// clearing its vector.
std::vector<uint16_t> waves[SFX_COUNT];   // the data of samples given a wave, as the library keeps it
// A std::map, so operator[] in any setter creates a default entry (all settings -1, not alive, no
// sample) for a number the bank touches without having played it.
std::map<int, FakeVoice> voices;
std::vector<FakeVoiceCall> calls;
std::vector<FakePlay> plays;
// Where fake_voices_clear restarts the numbering.
int first_voice = kDefaultFirstVoice;
// Only accepted plays use up a number: after fake_voices_number_from(5), a play, a refused play
// and another play answer 5, -1 and 6.
int next_voice = kDefaultFirstVoice;
bool refusing = false;

// What was in place before the fake, put back by fake_voices_uninstall.
bool installed = false;
const SoundVoices* previous_layer = nullptr;
SAMPLE* previous_slots[SFX_COUNT] = {};

// Matches by address, not contents, so a SAMPLE that is not one of this file's array answers
// SFX_COUNT even if its fields are equal.
Sample slot_of(const SAMPLE* sample)
{
    for (int s = 0; s < SFX_COUNT; ++s)
        if (sample == &samples[s])
            return static_cast<Sample>(s);
    return SFX_COUNT;
}

// One field of every logged call of one kind, in order.
std::vector<int> field_of_calls(FakeVoiceOp op, int FakeVoiceCall::*field)
{
    std::vector<int> out;
    // Keeps the log's order; the pointer-to-member picks either the voice or the value column of
    // each matching call.
    for (const FakeVoiceCall& c : calls)
        if (c.op == op)
            out.push_back(c.*field);
    return out;
}

void log_call(FakeVoiceOp op, int voice, int value)
{
    calls.push_back({.op = op, .voice = voice, .value = value});
}

// Every play is logged and recorded, refused ones too, so play counts include plays that got -1.
int fake_play(const SAMPLE* sample, int volume, int pan, int frequency, int loop)
{
    const Sample slot = slot_of(sample);
    const int voice = refusing ? kRefused : next_voice++;
    log_call(FAKE_PLAY, voice, 0);
    plays.push_back(
        {.sample = slot, .volume = volume, .pan = pan, .frequency = frequency, .loop = loop, .voice = voice});
    if (voice != kRefused) {
        // A reused number (for instance after the numbering was moved back) is wiped first, so no
        // pan, volume or stop state carries over from the voice that had it before.
        FakeVoice& v = voices[voice];
        v = FakeVoice{};
        v.sample = slot;
        v.alive = true;
    }
    return voice;
}

// Answers null for a number never seen, a voice that is stopped, freed or ended, or one with no
// fake sample (SFX_COUNT), such as an entry made only by a setter.
SAMPLE* fake_check(int voice)
{
    log_call(FAKE_CHECK, voice, 0);
    auto found = voices.find(voice);
    if (found == voices.end() || !found->second.alive || found->second.sample == SFX_COUNT)
        return nullptr;
    return &samples[found->second.sample];
}

void fake_set_pan(int voice, int pan)
{
    log_call(FAKE_SET_PAN, voice, pan);
    voices[voice].pan = pan;
    // Counts pan calls per voice; the bank sets the pan once per refresh, so this is how a test
    // counts refreshes.
    voices[voice].refreshes += 1;
}

void fake_set_frequency(int voice, int frequency)
{
    log_call(FAKE_SET_FREQUENCY, voice, frequency);
    voices[voice].frequency = frequency;
}

void fake_set_volume(int voice, int volume)
{
    log_call(FAKE_SET_VOLUME, voice, volume);
    voices[voice].volume = volume;
}

void fake_set_playmode(int voice, int playmode)
{
    log_call(FAKE_SET_PLAYMODE, voice, playmode);
    voices[voice].playmode = playmode;
}

// The entry stays in the map after this, so fake_voice still shows its last settings, with stopped
// set to tell it from a test's fake_voices_end.
void fake_stop(int voice)
{
    log_call(FAKE_STOP, voice, 0);
    voices[voice].stopped = true;
    voices[voice].alive = false;
}

void fake_deallocate(int voice)
{
    log_call(FAKE_DEALLOCATE, voice, 0);
    voices[voice].freed = true;
    voices[voice].alive = false;
}

void fake_set_priority(int voice, int priority)
{
    log_call(FAKE_SET_PRIORITY, voice, priority);
    voices[voice].priority = priority;
}

// Logged with voice -1 because only a sample is passed; freq is read at call time, so a later
// fake_voices_set_rate changes the answer.
int fake_sample_frequency(const SAMPLE* sample)
{
    log_call(FAKE_SAMPLE_FREQUENCY, -1, 0);
    return sample->freq;
}

// A dead or unknown voice answers -1; a live one answers whatever the test last set, 0 by default.
int fake_position(int voice)
{
    log_call(FAKE_POSITION, voice, 0);
    auto found = voices.find(voice);
    if (found == voices.end() || !found->second.alive)
        return -1;
    return found->second.position;
}

// Has static storage, so the address handed to sound_use_voices stays valid while it is installed.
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
    .position = fake_position,
};

}  // namespace

FakeVoiceLayer::FakeVoiceLayer() { fake_voices_install(); }

FakeVoiceLayer::~FakeVoiceLayer() { fake_voices_uninstall(); }

void fake_voices_install()
{
    // A second install fails the test and changes nothing, so the saved previous layer and slots
    // are not overwritten by the fake's own.
    if (installed) {
        ADD_FAILURE() << "the fake voice layer is already installed";
        return;
    }
    installed = true;
    // These are set before fake_voices_clear because clear copies first_voice into next_voice.
    first_voice = kDefaultFirstVoice;
    refusing = false;
    fake_voices_clear();
    previous_layer = sound_use_voices(&kFakeLayer);
    for (int s = 0; s < SFX_COUNT; ++s) {
        samples[s] = SAMPLE{};
        samples[s].freq = kDefaultRate;
        waves[s].clear();
        // sound_put_sample hands back the slot's earlier sample, which uninstall puts back.
        previous_slots[s] = sound_put_sample(static_cast<Sample>(s), &samples[s]);
    }
}

void fake_voices_uninstall()
{
    // Without an install there is nothing saved to restore.
    if (!installed)
        return;
    installed = false;
    for (int s = 0; s < SFX_COUNT; ++s)
        sound_put_sample(static_cast<Sample>(s), previous_slots[s]);
    sound_use_voices(previous_layer);
}

void fake_voices_clear()
{
    voices.clear();
    calls.clear();
    plays.clear();
    next_voice = first_voice;
}

void fake_voices_number_from(int first)
{
    first_voice = first;
    next_voice = first;
}

void fake_voices_refuse_plays(bool refuse)
{
    refusing = refuse;
}

void fake_voices_set_rate(Sample sample, int hz)
{
    samples[sample].freq = hz;
}

void fake_voices_set_wave(Sample sample, const std::vector<int16_t>& mono)
{
    std::vector<uint16_t>& data = waves[sample];
    data.clear();
    for (int16_t v : mono)
        data.push_back(static_cast<uint16_t>(v ^ 0x8000));   // the library's samples are unsigned
    samples[sample].bits = 16;
    samples[sample].stereo = 0;
    // One frame per mono value, so len counts frames.
    samples[sample].len = data.size();
    samples[sample].data = data.empty() ? nullptr : data.data();
    sound_put_sample(sample, &samples[sample]);   // the bank learns the new wave afresh
}

void fake_voices_set_position(int voice, int frame)
{
    // Makes an entry if the number is new, but position only answers this value while the voice is
    // alive.
    voices[voice].position = frame;
}

SAMPLE* fake_voices_sample(Sample sample)
{
    return &samples[sample];
}

void fake_voices_end(int voice)
{
    // Only alive changes; stopped and freed stay false, which sets this apart from a stop or free
    // by the bank.
    voices[voice].alive = false;
}

void fake_voices_hand_over(int voice, Sample sample)
{
    FakeVoice& v = voices[voice];
    // Replaces all earlier state and logs no call, since the bank did not make one.
    v = FakeVoice{};
    v.sample = sample;
    v.alive = true;
}

const std::vector<FakeVoiceCall>& fake_voices_log()
{
    return calls;
}

int fake_voices_call_count()
{
    return static_cast<int>(calls.size());
}

int fake_voices_count(FakeVoiceOp op)
{
    return static_cast<int>(fake_voices_voices_of(op).size());
}

std::vector<int> fake_voices_voices_of(FakeVoiceOp op)
{
    return field_of_calls(op, &FakeVoiceCall::voice);
}

std::vector<int> fake_voices_values_of(FakeVoiceOp op)
{
    return field_of_calls(op, &FakeVoiceCall::value);
}

const std::vector<FakePlay>& fake_voices_plays()
{
    return plays;
}

int fake_voices_play_count(Sample sample)
{
    int n = 0;
    for (const FakePlay& p : plays)
        n += p.sample == sample;
    return n;
}

const FakePlay& fake_voices_last_play()
{
    // Returned with a test failure when nothing was played, so callers still get a reference to
    // valid storage.
    static const FakePlay kNone = {.sample = SFX_COUNT, .volume = -1, .pan = -1, .frequency = -1, .loop = -1,
                                   .voice = -1};
    if (plays.empty()) {
        ADD_FAILURE() << "nothing was played";
        return kNone;
    }
    return plays.back();
}

const FakeVoice& fake_voice(int voice)
{
    static const FakeVoice kUntouched{};
    auto found = voices.find(voice);
    // Uses find rather than operator[], so asking about a number does not create a voice.
    return found == voices.end() ? kUntouched : found->second;
}

// The old level and listener position are saved in the initializer list, before the body
// overwrites them.
FullSoundAt::FullSoundAt(double x) : saved_level(settings[SET_SOUND].value), saved_centre(centre_x)
{
    settings[SET_SOUND].value = 100;
    centre_x = x;
}

FullSoundAt::~FullSoundAt()
{
    settings[SET_SOUND].value = saved_level;
    centre_x = saved_centre;
}
