// The voice layer the sound bank plays through: the library's sample player by
// default, replaceable by a fake so playback can be checked without a sound card.
#pragma once
#include "sound/sound.h"

struct SAMPLE;

// One slot per library call the bank makes; playmode takes the library's PLAYMODE_ value.
struct SoundVoices {
    int (*play)(const SAMPLE* sample, int volume, int pan, int frequency, int loop);
    SAMPLE* (*check)(int voice);   // the sample on a live voice, or null once it has ended
    void (*set_pan)(int voice, int pan);
    void (*set_frequency)(int voice, int frequency);
    void (*set_volume)(int voice, int volume);
    void (*set_playmode)(int voice, int playmode);
    void (*stop)(int voice);
    void (*deallocate)(int voice);
    void (*set_priority)(int voice, int priority);
    int (*sample_frequency)(const SAMPLE* sample);   // the rate it was recorded at, in Hz
    int (*position)(int voice);   // the frame of its sample the mixer has reached, -1 once ended
};

// Makes `layer` the voice layer (null: back to the library's) and returns the previous one.
const SoundVoices* sound_use_voices(const SoundVoices* layer);

// The sample held in a slot (null when empty).
SAMPLE* sound_sample(Sample sample);
// Puts a sample into a slot without loading it and returns what was there; the
// caller keeps ownership of both.
SAMPLE* sound_put_sample(Sample sample, SAMPLE* replacement);
