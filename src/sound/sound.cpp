// The sound bank: loads the forty samples and plays them heard from the listener.
#include "sound/sound.h"

#include "gfx/view.h"
#include "shell/settings.h"
#include "sound/sound_headroom.h"
#include "sound/sound_voices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <allegro.h>

namespace {

// Where the files are: "sfx" in the working directory unless start-up found them beside the
// program or in an installed copy's folder.
char sound_dir[4096] = "sfx";

// Beyond this distance a source is out of earshot; loudness falls linearly up to it.
constexpr float kEarshot = 2240.0f;
// At this distance or more a source is heard from one side only.
constexpr double kFullPanDistance = 1280.0;
constexpr int kPanCentre = 128;
constexpr int kPanSwing = 127;   // so the far sides are pans 1 and 255
constexpr int kMaxVolume = 255;
// The sound setting runs 0..100 and scales every voice.
constexpr double kLevelScale = 0.01;
// Relative playback frequency of the recorded pitch.
constexpr int kRecordedPitch = 1000;

struct SampleFile {
    Sample id;
    const char* stem;   // the file is "sfx/<stem>.wav"
};

// Load order is the enum order.
constexpr SampleFile kFiles[] = {
    {.id = SFX_SAUCER2, .stem = "saucer2"},   {.id = SFX_SHOT, .stem = "shot"},
    {.id = SFX_ZAP_DIRT, .stem = "zap_dirt"}, {.id = SFX_SAUCEHIT, .stem = "saucehit"},
    {.id = SFX_BOUNCE, .stem = "bounce"},     {.id = SFX_SKID, .stem = "skid"},
    {.id = SFX_ASPLODE, .stem = "asplode"},   {.id = SFX_LAND, .stem = "land"},
    {.id = SFX_FINISH, .stem = "finish"},     {.id = SFX_EXPL1, .stem = "expl1"},
    {.id = SFX_EXPL5, .stem = "expl5"},       {.id = SFX_EXPL2, .stem = "expl2"},
    {.id = SFX_EXPL4, .stem = "expl4"},       {.id = SFX_EXPL3, .stem = "expl3"},
    {.id = SFX_HIT, .stem = "hit"},           {.id = SFX_HIT2, .stem = "hit2"},
    {.id = SFX_DOORHIT, .stem = "doorhit"},   {.id = SFX_GUN, .stem = "gun"},
    {.id = SFX_TANKGUN, .stem = "tankgun"},   {.id = SFX_TANK, .stem = "tank"},
    {.id = SFX_BURN, .stem = "burn"},         {.id = SFX_JET, .stem = "jet"},
    {.id = SFX_DRONEGUN, .stem = "dronegun"}, {.id = SFX_CHOPPER, .stem = "chopper"},
    {.id = SFX_SAMSHOT, .stem = "samshot"},   {.id = SFX_THRUST, .stem = "thrust"},
    {.id = SFX_TRANS3, .stem = "trans3"},     {.id = SFX_KILL, .stem = "kill"},
    {.id = SFX_BOARD, .stem = "board"},       {.id = SFX_ERROR, .stem = "error"},
    {.id = SFX_MENUBIP1, .stem = "menubip1"}, {.id = SFX_MENUBIP2, .stem = "menubip2"},
    {.id = SFX_MENUBIP6, .stem = "menubip6"}, {.id = SFX_MENUBIP5, .stem = "menubip5"},
    {.id = SFX_MENUBIP3, .stem = "menubip3"}, {.id = SFX_MENUBIP4, .stem = "menubip4"},
    {.id = SFX_TALLY, .stem = "tally"},       {.id = SFX_TALLY2, .stem = "tally2"},
    {.id = SFX_BONUS, .stem = "bonus"},       {.id = SFX_NOBONUS, .stem = "nobonus"},
};
static_assert(sizeof(kFiles) / sizeof(kFiles[0]) == SFX_COUNT, "one file per sample");

constexpr bool files_in_enum_order()
{
    for (int i = 0; i < SFX_COUNT; ++i)
        if (kFiles[i].id != i)
            return false;
    return true;
}
static_assert(files_in_enum_order(), "rows follow the Sample enum");

// Loaded at start-up, destroyed at shutdown.
SAMPLE* bank[SFX_COUNT] = {};

int library_play(const SAMPLE* sample, int volume, int pan, int frequency, int loop)
{
    return play_sample(sample, volume, pan, frequency, loop);
}

int library_sample_frequency(const SAMPLE* sample)
{
    return sample->freq;
}

constexpr SoundVoices kLibraryVoices = {
    .play = library_play,
    .check = voice_check,
    .set_pan = voice_set_pan,
    .set_frequency = voice_set_frequency,
    .set_volume = voice_set_volume,
    .set_playmode = voice_set_playmode,
    .stop = voice_stop,
    .deallocate = deallocate_voice,
    .set_priority = voice_set_priority,
    .sample_frequency = library_sample_frequency,
    .position = voice_get_position,
};

const SoundVoices* voices = &kLibraryVoices;

bool valid(Sample sample)
{
    return sample >= 0 && sample < SFX_COUNT;
}

SAMPLE* loaded(Sample sample)
{
    return valid(sample) ? bank[sample] : nullptr;
}

int sound_level()
{
    return setting(SET_SOUND);
}

int at_least_one(int frequency)
{
    return frequency < 1 ? 1 : frequency;
}

// A sound the headroom would leave this far under its own volume is drowned by what already
// plays: it is not started, and keeps its voice for a sound that will be heard.
constexpr int kDrownedShare = 8;

// Starts a sample at the volume the mix has room for, remembering the voice for the next ask.
int start_in_room(Sample sample, const SAMPLE* handle, int volume, int pan, int frequency, int loop)
{
    const float speed = static_cast<float>(frequency) / kRecordedPitch;
    const int fitted = headroom_volume(*voices, {.sample = sample, .wanted = volume, .pan = pan, .speed = speed,
                                                 .loop = loop, .voice = kNoVoice});
    if (fitted < volume / kDrownedShare)
        return kNoVoice;
    const int voice = voices->play(handle, fitted, pan, frequency, loop);
    headroom_started(voice, sample, fitted, pan, speed, loop);
    return voice;
}

}  // namespace

SoundMix sound_mix(double listener_x, double world_x, float volume, int level)
{
    SoundMix mix{};
    const int dx = static_cast<int>(listener_x - world_x);   // truncated toward zero
    mix.falloff = 1.0f - static_cast<float>(std::abs(dx)) / kEarshot;
    if (mix.falloff <= 0.0f) {
        mix.falloff = 0.0f;
        mix.pan = kPanCentre;
        return mix;
    }
    mix.audible = -1;

    double p = dx / kFullPanDistance;
    if (p > 1.0)
        p = 1.0;
    if (p < -1.0)
        p = -1.0;
    // A source to the left (dx > 0) pans towards 1.
    mix.pan = static_cast<int>(kPanCentre - kPanSwing * p);

    int v = static_cast<int>(mix.falloff * volume * kMaxVolume);
    if (v > kMaxVolume)
        v = kMaxVolume;
    mix.start_volume = static_cast<int>(level * kLevelScale * v);
    // The library takes voice volumes up to 255 only; a running voice is held to
    // the same ceiling as a starting one.
    mix.refresh_volume = static_cast<int>(level * kLevelScale * mix.falloff * volume * kMaxVolume);
    if (mix.refresh_volume > kMaxVolume)
        mix.refresh_volume = kMaxVolume;
    return mix;
}

void sound_reserve_voices()
{
    reserve_voices(kSoundVoices, -1);
    set_volume_per_voice(kVolumePerVoice);
}

const char* sound_name(Sample sample)
{
    return valid(sample) ? kFiles[sample].stem : "";
}

void sound_set_directory(const char* dir)
{
    std::snprintf(sound_dir, sizeof sound_dir, "%s", dir);
}

int sound_load()
{
    sound_unload();
    for (int i = 0; i < SFX_COUNT; ++i) {
        char path[sizeof sound_dir + 32];
        std::snprintf(path, sizeof path, "%s/%s.wav", sound_dir, kFiles[i].stem);
        bank[i] = load_sample(path);
        if (!bank[i])
            return 0;
    }
    return -1;
}

void sound_unload()
{
    for (SAMPLE*& sample : bank) {
        if (sample)
            destroy_sample(sample);
        sample = nullptr;
    }
}

int sound_play_at(Sample sample, float volume, double world_x, int frequency, int loop)
{
    const SAMPLE* handle = loaded(sample);
    if (!handle)
        return 0;
    const SoundMix mix = sound_mix(centre_x, world_x, volume, sound_level());
    if (!mix.audible)
        return kNoVoice;
    return start_in_room(sample, handle, mix.start_volume, mix.pan, frequency, loop);
}

int sound_master_volume()
{
    return static_cast<int>(sound_level() * kLevelScale * kMaxVolume);
}

int sound_play_ui(Sample sample)
{
    const SAMPLE* handle = loaded(sample);
    if (!handle)
        return 0;
    return start_in_room(sample, handle, sound_master_volume(), kPanCentre, kRecordedPitch, 0);
}

int sound_loop_update(int voice, Sample sample, float volume, double world_x, float pitch, int loop)
{
    SAMPLE* handle = loaded(sample);
    if (!handle)
        return 0;
    // A voice counts as ours only while it still plays our sample: once it has
    // ended the library may hand its number to another sound, which must not be
    // moved, re-pitched or set looping by this owner.
    if (voice != kNoVoice && voices->check(voice) == handle) {
        const SoundMix mix = sound_mix(centre_x, world_x, volume, sound_level());
        if (!mix.audible) {
            voices->deallocate(voice);
            return kNoVoice;
        }
        const int rate = voices->sample_frequency(handle);
        const int hz = at_least_one(static_cast<int>(rate * pitch));
        const float speed = rate > 0 ? static_cast<float>(hz) / static_cast<float>(rate) : 1.0f;
        // A running voice is held within the room the others leave it, as a new one is.
        const int volume = headroom_volume(*voices, {.sample = sample, .wanted = mix.refresh_volume, .pan = mix.pan,
                                                     .speed = speed, .loop = loop, .voice = voice});
        voices->set_pan(voice, mix.pan);
        voices->set_frequency(voice, hz);
        voices->set_volume(voice, volume);
        voices->set_playmode(voice, loop ? PLAYMODE_LOOP : PLAYMODE_PLAY);
        headroom_changed(voice, volume, mix.pan, speed, loop);
        return voice;
    }
    return sound_play_at(sample, volume, world_x,
                         at_least_one(static_cast<int>(pitch * kRecordedPitch)), loop);
}

int sound_stop_voice(int voice)
{
    if (voice >= 0) {
        voices->stop(voice);
        voices->deallocate(voice);
    }
    return kNoVoice;
}

void sound_voice_priority(int voice, int priority)
{
    if (voice >= 0)
        voices->set_priority(voice, priority);
}

const SoundVoices* sound_use_voices(const SoundVoices* layer)
{
    const SoundVoices* previous = voices;
    voices = layer ? layer : &kLibraryVoices;
    return previous;
}

SAMPLE* sound_sample(Sample sample)
{
    return loaded(sample);
}

SAMPLE* sound_put_sample(Sample sample, SAMPLE* replacement)
{
    if (!valid(sample))
        return nullptr;
    SAMPLE* previous = bank[sample];
    bank[sample] = replacement;
    headroom_forget(sample);
    return previous;
}
