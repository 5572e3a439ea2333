// Measures a recording of the game's sound output (a 16-bit PCM WAV file): its peak, the samples
// at full scale and the flat-topped runs among them, and its loudness over windows of a few
// seconds, the way a player hears a mix as too quiet, too loud or distorted. Stretches of exact
// silence (the output stopped: a stalled game, a sound server that ran dry) say nothing about
// the mix and are left out of the loudness; their length is reported.
// Usage: soundmeter [--from SECONDS] [--window SECONDS] FILE.wav
// Prints one line of key=value pairs; exit status 2 when the file cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kFullScale = 32768.0;
constexpr int kFlatRun = 3;             // this many equal samples at full scale: a clipped top
constexpr double kSilenceDb = -200.0;   // what a window of zeros reads as
constexpr double kQuietWindowDb = -60.0;   // a window this quiet is a pause, not play
// Frames of zeros on every channel longer than this (in seconds) are a gap in the output: a mix
// of playing sounds is never exactly zero for so long.
constexpr double kGapSeconds = 0.01;

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;   // interleaved
};

uint32_t number_at(const unsigned char* p, int bytes)
{
    uint32_t n = 0;
    for (int i = bytes - 1; i >= 0; --i)
        n = (n << 8) | p[i];
    return n;
}

// The first "fmt " and "data" chunks of a RIFF WAVE file. A writer that never learned the
// length (a capture cut short) leaves the data size 0 or too large: the rest of the file counts.
bool read_wav(const char* path, Pcm* pcm)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(f);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    bool have_format = false;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        size_t size = number_at(chunk + 4, 4);
        at += 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 16 <= bytes.size()) {
            const unsigned char* fmt = bytes.data() + at;
            if (number_at(fmt, 2) != 1 || number_at(fmt + 14, 2) != 16)
                return false;   // only 16-bit PCM
            pcm->channels = static_cast<int>(number_at(fmt + 2, 2));
            pcm->rate = static_cast<int>(number_at(fmt + 4, 4));
            have_format = pcm->channels > 0 && pcm->rate > 0;
        } else if (std::memcmp(chunk, "data", 4) == 0 && have_format) {
            if (size == 0 || size > bytes.size() - at)
                size = bytes.size() - at;
            pcm->samples.resize(size / 2);
            for (size_t i = 0; i < pcm->samples.size(); ++i)
                pcm->samples[i] = static_cast<int16_t>(number_at(bytes.data() + at + 2 * i, 2));
            return true;
        }
        at += size + (size & 1);
    }
    return false;
}

double db(double amplitude)
{
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude / kFullScale) : kSilenceDb;
}

bool at_full_scale(int16_t s) { return s == INT16_MAX || s == INT16_MIN; }

double median(std::vector<double> v)
{
    if (v.empty())
        return kSilenceDb;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void usage()
{
    std::fputs("usage: soundmeter [--from SECONDS] [--window SECONDS] FILE.wav\n", stderr);
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    double from_seconds = 0.0;
    double window_seconds = 5.0;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--from") == 0 && i + 1 < argc)
            from_seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc)
            window_seconds = std::atof(argv[++i]);
        else if (argv[i][0] != '-' && !path)
            path = argv[i];
        else
            usage();
    }
    if (!path || window_seconds <= 0.0)
        usage();
    Pcm pcm;
    if (!read_wav(path, &pcm)) {
        std::fprintf(stderr, "soundmeter: %s is not a readable 16-bit PCM WAV file\n", path);
        return 2;
    }

    const size_t ch = static_cast<size_t>(pcm.channels);
    const size_t first = std::min(pcm.samples.size() / ch, static_cast<size_t>(from_seconds * pcm.rate)) * ch;
    const size_t per_second = static_cast<size_t>(pcm.rate) * ch;
    const size_t per_window = static_cast<size_t>(window_seconds * pcm.rate) * ch;

    // Frames inside gaps.
    const size_t frames = pcm.samples.size() / ch;
    const size_t gap_frames = static_cast<size_t>(kGapSeconds * pcm.rate);
    std::vector<bool> in_gap(frames, false);
    size_t gap_total = 0;
    for (size_t f = first / ch; f < frames;) {
        size_t end = f;
        while (end < frames && std::all_of(&pcm.samples[end * ch], &pcm.samples[end * ch] + ch,
                                           [](int16_t s) { return s == 0; }))
            ++end;
        if (end - f > gap_frames) {
            std::fill(in_gap.begin() + static_cast<long>(f), in_gap.begin() + static_cast<long>(end), true);
            gap_total += end - f;
        }
        f = end == f ? f + 1 : end;
    }

    int peak = 0;
    long full_scale = 0;
    long flat_runs = 0;
    std::vector<long> clipped_seconds;   // the second each full-scale sample falls in
    std::vector<int> run(ch, 0);         // the current run of full-scale samples, per channel
    double window_sum = 0.0;
    size_t window_n = 0;
    std::vector<double> window_db;
    for (size_t i = first; i < pcm.samples.size(); ++i) {
        const int16_t s = pcm.samples[i];
        const int a = std::abs(static_cast<int>(s));
        peak = std::max(peak, a);
        const size_t c = i % ch;
        if (at_full_scale(s)) {
            ++full_scale;
            const long second = static_cast<long>((i - first) / per_second);
            if (clipped_seconds.empty() || clipped_seconds.back() != second)
                clipped_seconds.push_back(second);
            if (++run[c] == kFlatRun)
                ++flat_runs;
        } else {
            run[c] = 0;
        }
        if (in_gap[i / ch])
            continue;
        window_sum += static_cast<double>(s) * s;
        if (++window_n == per_window) {
            window_db.push_back(db(std::sqrt(window_sum / static_cast<double>(window_n))));
            window_sum = 0.0;
            window_n = 0;
        }
    }
    // Pauses (the recording's menus, a stalled game) would pull the median down: play only.
    std::vector<double> playing;
    for (double w : window_db)
        if (w > kQuietWindowDb)
            playing.push_back(w);
    const double seconds = static_cast<double>(pcm.samples.size() - first) / static_cast<double>(per_second);
    std::printf("seconds=%.1f gap_seconds=%.1f rate=%d channels=%d peak_dbfs=%.2f full_scale=%ld clipped_seconds=%zu flat_runs=%ld "
                "windows=%zu playing_windows=%zu rms_median_dbfs=%.1f rms_min_dbfs=%.1f rms_max_dbfs=%.1f\n",
                seconds, static_cast<double>(gap_total) / pcm.rate, pcm.rate, pcm.channels, db(peak), full_scale, clipped_seconds.size(), flat_runs,
                window_db.size(), playing.size(), median(playing),
                playing.empty() ? kSilenceDb : *std::min_element(playing.begin(), playing.end()),
                playing.empty() ? kSilenceDb : *std::max_element(playing.begin(), playing.end()));
    return 0;
}
