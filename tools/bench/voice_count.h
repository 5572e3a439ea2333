// A counting voice layer for the benchmark: plays nothing, but hands out voices the way the
// library's mixer does with a fixed number of hardware voices, so that a busy scene shows how
// often a new sound had to take a voice that was still sounding, and whose.
#pragma once
#include <cstdint>

struct VoiceCounts {
    int hardware_voices;     // the voices the model had to share
    int64_t plays;           // sounds started (one-shots and loops)
    int64_t loop_plays;      // of which loops
    int64_t refused;         // plays that found no voice to take
    int64_t one_shot_took_loop;   // a one-shot took a looping sound's voice
    int64_t one_shot_took_one_shot;
    int64_t loop_took_loop;
    int64_t loop_took_one_shot;
    int peak_sounding;       // most voices sounding at once under the model
    int peak_wanted;         // most sounds that would have been sounding with voices to spare
    int peak_loops;          // most loops sounding at once
};

// Installs the layer with `hardware_voices` voices; every count starts at zero.
void voice_count_install(int hardware_voices);
void voice_count_uninstall();
// The model's clock: call once per logic tick, before the tick.
void voice_count_tick();
VoiceCounts voice_count_read();
