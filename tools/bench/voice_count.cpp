// The counting voice layer: the library's voice allocation rules over a fixed set of
// hardware voices, with each sound's length worked out from its sample and playback rate.
#include "voice_count.h"

#include "shell/shell.h"
#include "sound/sound_voices.h"

#include <algorithm>

#include <allegro.h>

namespace {

// The library's own limit on voice numbers handed out to callers.
constexpr int kVirtualVoices = 256;
constexpr int kMaxHardwareVoices = 256;
constexpr int kRelativePitch = 1000;   // play's frequency 1000: the recorded rate
constexpr int kPriorityCeiling = 256;  // priorities run 0..255

struct SimVoice {
    const SAMPLE* sample;   // null: free for a new number
    int hardware;           // index of the hardware voice it sounds on, -1 once stopped or taken
    bool loop;
    int priority;
    int hz;                 // playback rate
    int64_t started;        // tick of the start: the oldest is taken first among equals
    int64_t ends;           // tick at which a one-shot has played out
    bool counted_wanted;    // still counted in the voices a spare-rich mixer would be sounding
};

struct Model {
    int hardware_voices;
    int hardware_owner[kMaxHardwareVoices];   // virtual voice on each hardware voice, or -1
    SimVoice voices[kVirtualVoices];
    int64_t now;
    int wanted;
    VoiceCounts counts;
};

Model model;
const SoundVoices* previous = nullptr;

int64_t play_length(const SimVoice& v)
{
    if (v.hz <= 0)
        return 0;
    // Ticks: samples / rate seconds, rounded up so that a short blip lasts one tick.
    const int64_t len = static_cast<int64_t>(v.sample->len);
    return (len * kTicksPerSecond + v.hz - 1) / v.hz;
}

bool played_out(const SimVoice& v) { return !v.loop && model.now >= v.ends; }

bool sounding(const SimVoice& v) { return v.sample && v.hardware >= 0 && !played_out(v); }

void wanted_drop(SimVoice& v)
{
    if (v.counted_wanted) {
        v.counted_wanted = false;
        model.wanted -= 1;
    }
}

void hardware_release(SimVoice& v)
{
    if (v.hardware >= 0)
        model.hardware_owner[v.hardware] = -1;
    v.hardware = -1;
}

// A hardware voice for a sound of `priority`: a free one, one whose one-shot has played out,
// or else the one sounding at the lowest priority no higher than the newcomer's, oldest first.
int hardware_take(int priority, bool new_is_loop)
{
    for (int h = 0; h < model.hardware_voices; ++h) {
        const int owner = model.hardware_owner[h];
        if (owner < 0 || !sounding(model.voices[owner]))
            return h;
    }
    int best = -1;
    int64_t best_score = -1;
    for (int h = 0; h < model.hardware_voices; ++h) {
        const SimVoice& v = model.voices[model.hardware_owner[h]];
        if (v.priority > priority)
            continue;
        const int64_t score = (kPriorityCeiling - v.priority) * (int64_t{1} << 40) + (model.now - v.started);
        if (score > best_score) {
            best_score = score;
            best = h;
        }
    }
    if (best < 0)
        return -1;
    SimVoice& victim = model.voices[model.hardware_owner[best]];
    VoiceCounts& c = model.counts;
    if (new_is_loop)
        (victim.loop ? c.loop_took_loop : c.loop_took_one_shot) += 1;
    else
        (victim.loop ? c.one_shot_took_loop : c.one_shot_took_one_shot) += 1;
    hardware_release(victim);
    if (victim.loop)
        wanted_drop(victim);   // its owner starts it again, which counts it anew
    return best;
}

// A voice number: a free one, else one whose sound has stopped or played out.
int virtual_take()
{
    for (int n = 0; n < kVirtualVoices; ++n)
        if (!model.voices[n].sample)
            return n;
    for (int n = 0; n < kVirtualVoices; ++n) {
        SimVoice& v = model.voices[n];
        if (!sounding(v)) {
            hardware_release(v);
            wanted_drop(v);
            return n;
        }
    }
    return -1;
}

bool valid(int voice) { return voice >= 0 && voice < kVirtualVoices && model.voices[voice].sample; }

void peaks_update()
{
    int sounding_now = 0;
    int loops_now = 0;
    for (int h = 0; h < model.hardware_voices; ++h) {
        const int owner = model.hardware_owner[h];
        if (owner >= 0 && sounding(model.voices[owner])) {
            sounding_now += 1;
            loops_now += model.voices[owner].loop ? 1 : 0;
        }
    }
    VoiceCounts& c = model.counts;
    c.peak_sounding = std::max(c.peak_sounding, sounding_now);
    c.peak_loops = std::max(c.peak_loops, loops_now);
    c.peak_wanted = std::max(c.peak_wanted, model.wanted);
}

int sim_play(const SAMPLE* sample, int, int, int frequency, int loop)
{
    VoiceCounts& c = model.counts;
    c.plays += 1;
    c.loop_plays += loop ? 1 : 0;
    const int hardware = hardware_take(sample->priority, loop != 0);
    const int n = hardware >= 0 ? virtual_take() : -1;
    if (n < 0) {
        c.refused += 1;
        return -1;
    }
    SimVoice& v = model.voices[n];
    v = SimVoice{.sample = sample, .hardware = hardware, .loop = loop != 0, .priority = sample->priority,
                 .hz = sample->freq * frequency / kRelativePitch, .started = model.now, .ends = 0,
                 .counted_wanted = true};
    v.ends = model.now + play_length(v);
    model.hardware_owner[hardware] = n;
    model.wanted += 1;
    peaks_update();
    return n;
}

SAMPLE* sim_check(int voice)
{
    if (!valid(voice) || !sounding(model.voices[voice]))
        return nullptr;
    return const_cast<SAMPLE*>(model.voices[voice].sample);
}

void sim_ignore(int, int) {}

void sim_set_frequency(int voice, int hz)
{
    if (!valid(voice))
        return;
    SimVoice& v = model.voices[voice];
    v.hz = hz;
    if (!v.loop)
        v.ends = model.now + play_length(v);
}

void sim_set_playmode(int voice, int playmode)
{
    if (!valid(voice))
        return;
    SimVoice& v = model.voices[voice];
    const bool loop = (playmode & PLAYMODE_LOOP) != 0;
    if (v.loop && !loop)
        v.ends = model.now + play_length(v);   // at most one more pass
    v.loop = loop;
}

void sim_stop(int voice)
{
    if (!valid(voice))
        return;
    hardware_release(model.voices[voice]);
    wanted_drop(model.voices[voice]);
}

void sim_deallocate(int voice)
{
    if (!valid(voice))
        return;
    sim_stop(voice);
    model.voices[voice].sample = nullptr;
}

void sim_set_priority(int voice, int priority)
{
    if (valid(voice))
        model.voices[voice].priority = priority;
}

int sim_sample_frequency(const SAMPLE* sample) { return sample->freq; }

// The frame reached since the start at its rate, as the mixer would; -1 once it no longer sounds.
int sim_position(int voice)
{
    if (!valid(voice) || !sounding(model.voices[voice]))
        return -1;
    const SimVoice& v = model.voices[voice];
    int64_t frame = (model.now - v.started) * v.hz / kTicksPerSecond;
    if (v.loop && v.sample->len > 0)
        frame %= static_cast<int64_t>(v.sample->len);
    return static_cast<int>(frame);
}

constexpr SoundVoices kCountingVoices = {
    .play = sim_play,
    .check = sim_check,
    .set_pan = sim_ignore,
    .set_frequency = sim_set_frequency,
    .set_volume = sim_ignore,
    .set_playmode = sim_set_playmode,
    .stop = sim_stop,
    .deallocate = sim_deallocate,
    .set_priority = sim_set_priority,
    .sample_frequency = sim_sample_frequency,
    .position = sim_position,
};

}  // namespace

void voice_count_install(int hardware_voices)
{
    model = Model{};
    model.hardware_voices = std::clamp(hardware_voices, 1, kMaxHardwareVoices);
    std::fill(std::begin(model.hardware_owner), std::end(model.hardware_owner), -1);
    for (SimVoice& v : model.voices)
        v.hardware = -1;
    model.counts.hardware_voices = model.hardware_voices;
    previous = sound_use_voices(&kCountingVoices);
}

void voice_count_uninstall() { sound_use_voices(previous); }

void voice_count_tick()
{
    model.now += 1;
    // A one-shot that has played out no longer counts as wanted either.
    for (SimVoice& v : model.voices)
        if (v.sample && v.counted_wanted && played_out(v))
            wanted_drop(v);
}

VoiceCounts voice_count_read() { return model.counts; }
