// The mix's headroom: each sample's envelope, the bank's voices, and the room a new sound has.
#include "sound/sound_headroom.h"

#include "sound/sound_voices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <allegro.h>

namespace {

// An envelope step: a hundredth of a second of the sample at its recorded pitch.
constexpr int kBlocksPerSecond = 100;
// The longest stretch a sample's envelope covers (the longest effect lasts 2 s); the last step
// of a longer sample holds the loudest of all that lies beyond it, and is heard to its end.
constexpr int kEnvelopeBlocks = 400;
// A new sound's whole length is checked, up to this many steps ahead.
constexpr int kStartHorizon = 200;
// A running loop's refresh only needs the next moments: it is checked again every tick.
constexpr int kRefreshHorizon = 20;
// A voice that plays now starts its newcomers at the mixer's next pass, by when it has moved
// on: each step is heard at the loudest of the next few, so that a late start is foreseen.
constexpr int kHoldBlocks = 4;
// Voice numbers the library hands out stay below this.
constexpr int kTrackedVoices = 64;
constexpr float kMaxVolume = 255.0f;

struct Envelope {
    // The sample it was learnt from: a slot filled again is learnt again.
    const SAMPLE* handle = nullptr;
    const void* data = nullptr;
    unsigned long len = 0;
    int blocks = 0;            // 0: nothing known, the sample counts as silent
    int frames_per_block = 1;
    bool cut = false;          // the sample runs on past the last step
    float held[kEnvelopeBlocks] = {};   // peak share of full scale from each step a little on
};

// One per slot, learnt the first time the slot's sample is asked for.
Envelope envelopes[SFX_COUNT];

// What the bank last told the voice; a record is trusted only while the voice still plays
// the sample (the library reuses numbers).
struct TrackedVoice {
    Sample sample = SFX_COUNT;
    int volume = 0;
    int pan = 0;
    float speed = 1.0f;
    int loop = 0;
};

TrackedVoice tracked[kTrackedVoices];

bool tracked_number(int voice) { return voice >= 0 && voice < kTrackedVoices; }

// The sample's value at index i as a share of full scale; the library keeps samples unsigned.
float amplitude(const SAMPLE* s, unsigned long i)
{
    if (s->bits == 8) {
        const auto* d = static_cast<const uint8_t*>(s->data);
        return std::fabs(static_cast<float>(d[i]) - 128.0f) / 128.0f;
    }
    const auto* d = static_cast<const uint16_t*>(s->data);
    return std::fabs(static_cast<float>(d[i]) - 32768.0f) / 32768.0f;
}

// Level of the envelope at a (fractional) step; a loop wraps, a single pass ends in silence.
float level_at(const Envelope& e, float step, int loop)
{
    int b = static_cast<int>(step);
    if (b < 0)
        b = 0;
    if (b >= e.blocks) {
        if (e.cut)
            return e.held[e.blocks - 1];
        if (!loop)
            return 0.0f;
        b %= e.blocks;
    }
    return e.held[b];
}

// Left and right gains of a pan, as the library's mixer applies them.
float left_gain(int pan) { return static_cast<float>(255 - pan) / kMaxVolume; }
float right_gain(int pan) { return static_cast<float>(pan) / kMaxVolume; }

void learn(Envelope& e, const SAMPLE* handle)
{
    e = Envelope{};
    e.handle = handle;
    if (!handle || !handle->data || handle->len == 0 || handle->freq <= 0)
        return;
    e.data = handle->data;
    e.len = handle->len;
    e.frames_per_block = std::max(1, handle->freq / kBlocksPerSecond);
    const unsigned long per_frame = handle->stereo ? 2 : 1;
    const unsigned long frames = handle->len;
    float raw[kEnvelopeBlocks] = {};
    for (unsigned long f = 0; f < frames; ++f) {
        const int b = std::min<int>(static_cast<int>(f / e.frames_per_block), kEnvelopeBlocks - 1);
        for (unsigned long c = 0; c < per_frame; ++c)
            raw[b] = std::max(raw[b], amplitude(handle, f * per_frame + c));
    }
    const int steps = static_cast<int>((frames + e.frames_per_block - 1) / e.frames_per_block);
    e.blocks = std::min(steps, kEnvelopeBlocks);
    e.cut = steps > kEnvelopeBlocks;
    for (int b = 0; b < e.blocks; ++b)
        for (int h = b; h <= b + kHoldBlocks && h < e.blocks; ++h)
            e.held[b] = std::max(e.held[b], raw[h]);
}

const Envelope& envelope_of(Sample sample)
{
    Envelope& e = envelopes[sample];
    const SAMPLE* handle = sound_sample(sample);
    if (e.handle != handle || (handle && (e.data != handle->data || e.len != handle->len)))
        learn(e, handle);
    return e;
}

bool no_louder_on_either_side(const TrackedVoice& now, int volume, int pan)
{
    return volume * (255 - pan) <= now.volume * (255 - now.pan) && volume * pan <= now.volume * now.pan;
}

}  // namespace

void headroom_forget(Sample sample)
{
    if (sample >= 0 && sample < SFX_COUNT)
        envelopes[sample] = Envelope{};
}

void headroom_started(int voice, Sample sample, int volume, int pan, float speed, int loop)
{
    if (tracked_number(voice))
        tracked[voice] = {.sample = sample, .volume = volume, .pan = pan, .speed = speed, .loop = loop};
}

void headroom_changed(int voice, int volume, int pan, float speed, int loop)
{
    if (!tracked_number(voice) || tracked[voice].sample == SFX_COUNT)
        return;
    TrackedVoice& t = tracked[voice];
    t.volume = volume;
    t.pan = pan;
    t.speed = speed;
    t.loop = loop;
}

int headroom_volume(const SoundVoices& voices, const HeadroomAsk& ask)
{
    if (ask.sample < 0 || ask.sample >= SFX_COUNT || ask.wanted <= 0)
        return ask.wanted;
    // Every start made since was fitted beside this voice as it plays now: a refresh that asks
    // no more of either channel than that still fits.
    if (tracked_number(ask.voice) && tracked[ask.voice].sample == ask.sample &&
        no_louder_on_either_side(tracked[ask.voice], ask.wanted, ask.pan))
        return ask.wanted;
    const Envelope& mine = envelope_of(ask.sample);
    if (mine.blocks == 0)
        return ask.wanted;
    // A new single pass is checked to its end, a running voice only over the next moments.
    float my_step = 0.0f;
    int horizon = kStartHorizon;
    if (ask.voice != kNoVoice) {
        my_step = static_cast<float>(voices.position(ask.voice)) / static_cast<float>(mine.frames_per_block);
        horizon = kRefreshHorizon;
    }
    else if (!ask.loop && ask.speed > 0.0f)
        horizon = std::min(horizon, static_cast<int>(static_cast<float>(mine.blocks) / ask.speed) + 1);

    // What the others will sum to on each channel over the coming steps.
    float left[kStartHorizon] = {};
    float right[kStartHorizon] = {};
    for (int v = 0; v < kTrackedVoices; ++v) {
        const TrackedVoice& t = tracked[v];
        if (v == ask.voice || t.sample == SFX_COUNT || t.volume <= 0)
            continue;
        // Silent samples first: the library is asked only about voices that can add up.
        const Envelope& e = envelope_of(t.sample);
        if (e.blocks == 0)
            continue;
        if (voices.check(v) != e.handle)
            continue;
        const int position = voices.position(v);
        if (position < 0)
            continue;
        const float step = static_cast<float>(position) / static_cast<float>(e.frames_per_block);
        const float l = t.volume / kMaxVolume * left_gain(t.pan);
        const float r = t.volume / kMaxVolume * right_gain(t.pan);
        for (int k = 0; k < horizon; ++k) {
            const float level = level_at(e, step + static_cast<float>(k) * t.speed, t.loop);
            left[k] += level * l;
            right[k] += level * r;
        }
    }

    // The loudest this sound may be at any step without a channel passing the ceiling.
    float allowed = static_cast<float>(ask.wanted) / kMaxVolume;
    const float gl = left_gain(ask.pan);
    const float gr = right_gain(ask.pan);
    for (int k = 0; k < horizon; ++k) {
        const float level = level_at(mine, my_step + static_cast<float>(k) * ask.speed, ask.loop);
        if (level <= 0.0f)
            continue;
        if (gl > 0.0f)
            allowed = std::min(allowed, (kMixCeiling - left[k]) / (level * gl));
        if (gr > 0.0f)
            allowed = std::min(allowed, (kMixCeiling - right[k]) / (level * gr));
    }
    if (allowed <= 0.0f)
        return 0;
    return std::min(ask.wanted, static_cast<int>(allowed * kMaxVolume));
}
