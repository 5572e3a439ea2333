// The forty sound effects and positional playback against the listener (the view's centre).
#pragma once

// In load order; the name is the file stem under "sfx/".
enum Sample {
    SFX_SAUCER2, SFX_SHOT, SFX_ZAP_DIRT, SFX_SAUCEHIT, SFX_BOUNCE, SFX_SKID, SFX_ASPLODE,
    SFX_LAND, SFX_FINISH, SFX_EXPL1, SFX_EXPL5, SFX_EXPL2, SFX_EXPL4, SFX_EXPL3, SFX_HIT,
    SFX_HIT2, SFX_DOORHIT, SFX_GUN, SFX_TANKGUN, SFX_TANK, SFX_BURN, SFX_JET, SFX_DRONEGUN,
    SFX_CHOPPER, SFX_SAMSHOT, SFX_THRUST, SFX_TRANS3, SFX_KILL, SFX_BOARD, SFX_ERROR,
    SFX_MENUBIP1, SFX_MENUBIP2, SFX_MENUBIP6, SFX_MENUBIP5, SFX_MENUBIP3, SFX_MENUBIP4,
    SFX_TALLY, SFX_TALLY2, SFX_BONUS, SFX_NOBONUS,
    SFX_COUNT
};

constexpr int kNoVoice = -1;

// Voices asked of the sound driver before it is installed. The Linux (ALSA) driver gives 8
// unless asked, and up to 64: too few for a busy fight, where explosions took the engines'
// voices and the engines started again and again.
constexpr int kSoundVoices = 48;

// Asks the library for kSoundVoices voices, each mixed at the level the mix's headroom is
// reckoned in; call before the sound driver is installed.
void sound_reserve_voices();

// How a source at some world x is heard from the listener.
struct SoundMix {
    int audible;         // -1 within earshot, 0 when 2240 or more units away
    float falloff;       // 1 at the listener down to 0 at the edge of earshot
    int pan;             // 1 (far left) .. 128 (centred) .. 255 (far right)
    int start_volume;    // volume a voice is started at, 0..255
    int refresh_volume;  // volume a running voice is kept at, 0..255
};

// Loudness and pan of a source at world_x heard from listener_x, with the sample's
// volume factor and the sound setting (0..100).
SoundMix sound_mix(double listener_x, double world_x, float volume, int sound_level);

// File stem of a sample ("saucer2" ...).
const char* sound_name(Sample sample);

// The folder the files are loaded from; "sfx" (in the working directory) unless set.
void sound_set_directory(const char* dir);
// Loads the forty files in order; stops at the first failure and returns 0, else non-zero.
int sound_load();
void sound_unload();

// Plays a sample heard from world_x, as loud as the mix has room for. Returns the voice, -1
// when out of earshot or when what already plays leaves it no room to be heard, 0 when the
// sample is not loaded. frequency 1000 is the recorded pitch.
int sound_play_at(Sample sample, float volume, double world_x, int frequency, int loop);
// The sound setting (0..100) as a library volume, 0..255: what a flat sample starts at and the
// master volume the display switch gives back.
int sound_master_volume();
// Plays a sample flat, at the sound setting's volume (or as loud as the mix has room for).
int sound_play_ui(Sample sample);
// Keeps a positional voice going; call every tick. pitch 1.0 is the recorded pitch.
// Returns the voice number to keep, or -1.
int sound_loop_update(int voice, Sample sample, float volume, double world_x, float pitch, int loop);
// Stops and frees a voice; always returns -1 for the owner to store.
int sound_stop_voice(int voice);
// Raises a started voice's priority so it survives competition (ignores voice < 0).
void sound_voice_priority(int voice, int priority);
