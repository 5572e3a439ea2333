// Real-time pacing of the game's sound output, loaded with LD_PRELOAD by the sound capture test.
//
// ALSA's file plugin writes into a null device that takes every frame at once, so the library's
// mixer runs ahead of the clock (about 2.3 times real time here) and each sample is over in a
// fraction of the time a player hears it: fewer sounds overlap, and the mix is quieter than a
// player's. This holds every write back until the clock has caught up with the frames written,
// less a short lead like a sound card's buffer, so the capture is mixed as a player hears it.
#include <dlfcn.h>
#include <time.h>

#include <cstdint>

extern "C" {
struct _snd_pcm;
struct _snd_pcm_hw_params;
}

namespace {

using Pcm = _snd_pcm;
using HwParams = _snd_pcm_hw_params;
using WriteFn = long (*)(Pcm*, const void*, unsigned long);
using SetRateFn = int (*)(Pcm*, HwParams*, unsigned*, int*);

constexpr double kLeadSeconds = 0.05;   // how far the output may run ahead of the clock

unsigned rate = 0;           // frames a second, as the device was set up
uint64_t frames_written = 0;
timespec first_write = {};

// The library's sound module loads ALSA privately, out of reach of RTLD_NEXT; by the time
// the module calls in here ALSA is loaded, and asking for it by name finds that copy.
template <typename Fn>
Fn real(const char* name, const char* version)
{
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    return reinterpret_cast<Fn>(dlvsym(alsa, name, version));
}

double seconds_since(const timespec& t0)
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec - t0.tv_sec) + static_cast<double>(now.tv_nsec - t0.tv_nsec) * 1e-9;
}

void wait_for_the_clock()
{
    if (rate == 0)
        return;
    const double ahead = static_cast<double>(frames_written) / rate - seconds_since(first_write) - kLeadSeconds;
    if (ahead <= 0.0)
        return;
    timespec pause = {};
    pause.tv_sec = static_cast<time_t>(ahead);
    pause.tv_nsec = static_cast<long>((ahead - static_cast<double>(pause.tv_sec)) * 1e9);
    nanosleep(&pause, nullptr);
}

}  // namespace

extern "C" {

int snd_pcm_hw_params_set_rate_near(Pcm* pcm, HwParams* params, unsigned* val, int* dir)
{
    static const SetRateFn set_rate = real<SetRateFn>("snd_pcm_hw_params_set_rate_near", "ALSA_0.9.0rc4");
    const int result = set_rate(pcm, params, val, dir);
    if (result == 0)
        rate = *val;
    return result;
}

long snd_pcm_writei(Pcm* pcm, const void* buffer, unsigned long frames)
{
    static const WriteFn write = real<WriteFn>("snd_pcm_writei", "ALSA_0.9");
    const long written = write(pcm, buffer, frames);
    if (written > 0) {
        if (frames_written == 0)
            clock_gettime(CLOCK_MONOTONIC, &first_write);
        frames_written += static_cast<uint64_t>(written);
        wait_for_the_clock();
    }
    return written;
}

}  // extern "C"
