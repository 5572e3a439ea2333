// The mix's headroom: how loud a sound may start (or a running voice be kept) so that, added to
// every voice already sounding, neither output channel goes past full scale.
//
// Sounds that start in one instant add up sample for sample: when the game catches up after a
// stall, the ticks it runs at once start their explosions together, and several copies of one
// sample started at one position only add amplitude. The bank knows each sample's loudness
// over time (its envelope, learnt from the sample's data) and where each of its
// voices stands, so it can foresee the sum and start a new sound only as loud as the room left.
#pragma once

#include "sound/sound.h"

struct SoundVoices;

// The library's mixer plays a voice at volume 255 and a hard pan at the sample's own full scale
// on that channel, and a centred one at half of it on each channel (a volume per voice of 1).
constexpr int kVolumePerVoice = 1;
// The loudest the sum of the voices may reach on a channel, as a share of full scale: 1.5 dB
// under it, so that what the envelopes cannot foresee (a pitch that runs a little faster than
// expected) still leaves the mix clean.
constexpr float kMixCeiling = 0.84f;

// A slot was filled anew: its envelope is learnt again at the next ask.
void headroom_forget(Sample sample);

// The bank started `voice` playing `sample` (speed: its playback rate over its recorded one).
void headroom_started(int voice, Sample sample, int volume, int pan, float speed, int loop);
// The bank changed a running voice's volume, pan, speed or play mode.
void headroom_changed(int voice, int volume, int pan, float speed, int loop);

// A sound asking for room: `sample` at `pan` and `speed`, playing once or looping, either a new
// start (voice kNoVoice) or a running voice kept going (its own share is then not counted, and
// it goes on from where the mixer has reached). A slot's envelope is learnt from its sample's
// data the first time it is asked for; an empty slot, or a sample without data, counts as silent.
struct HeadroomAsk {
    Sample sample;
    int wanted;   // the volume it would have without the rule, 0..255
    int pan;
    float speed;
    int loop;
    int voice;
};

// The volume, at most `wanted`, at which the sound fits into the mix without a channel of the
// sum passing the ceiling, heard against every other live voice of the bank.
int headroom_volume(const SoundVoices& voices, const HeadroomAsk& ask);
