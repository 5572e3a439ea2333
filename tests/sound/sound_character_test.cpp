// The forty sound files sound different from one another: each is measured by the
// features an ear goes by (length, envelope, brightness, noisiness, where its
// energy lies) and every pair must differ; named groups keep their own character.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sound_file_reader.h"
#include "sound_stems.h"

namespace {

namespace fs = std::filesystem;

using sound_files::kRate;

constexpr double kPi = 3.14159265358979323846;
constexpr int kFft = 1024;        // analysis frames of 46 ms: fine enough for a 20 Hz bass
constexpr int kHop = kFft / 2;
constexpr int kEnvelopeFrame = kRate / 100;   // 10 ms loudness steps

// Band edges (Hz) of the energy shares: sub thump, body, mid, presence, hiss, sizzle.
constexpr double kBandEdges[] = {150.0, 400.0, 1000.0, 2500.0, 6000.0};
constexpr int kBands = 6;

struct Character {
    double seconds = 0.0;          // from the first to the last 10 ms within 40 dB of the loudest
    double attack = 0.0;           // from the first audible 10 ms to the loudest
    double decay = 0.0;            // from the loudest to the last 10 ms within 20 dB of it
    double centre = 0.0;           // centre of the energy over frequency (Hz) of the whole
    std::array<double, 3> centroid{};   // the same for the first, middle and last third
    double flatness = 0.0;         // 0 a pure tone .. 1 white noise, loudness-weighted over time
    double crossings = 0.0;        // zero crossings a second
    std::array<double, kBands> bands{};   // share of the energy in each band
    int onsets = 0;                // separate bursts: rises of 8 dB or more after a fall
};

// In-place radix-2 transform.
void fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= turn;
            }
        }
    }
}

// Loudness in dB of each 10 ms step.
std::vector<double> envelope_db(const std::vector<double>& x)
{
    std::vector<double> db;
    for (size_t at = 0; at + kEnvelopeFrame <= x.size(); at += kEnvelopeFrame) {
        double sum = 0.0;
        for (int i = 0; i < kEnvelopeFrame; ++i)
            sum += x[at + i] * x[at + i];
        db.push_back(10.0 * std::log10(sum / kEnvelopeFrame + 1e-12));
    }
    return db;
}

int count_onsets(const std::vector<double>& db, double loudest)
{
    int onsets = 0;
    bool rising = false;
    double low = -120.0, top = -120.0;
    for (double d : db) {
        if (rising) {
            top = std::max(top, d);
            if (d < top - 6.0) {
                rising = false;
                low = d;
            }
        } else {
            low = std::min(low, d);
            if (d > low + 8.0 && d > loudest - 25.0) {
                ++onsets;
                rising = true;
                top = d;
            }
        }
    }
    return onsets;
}

void measure_envelope(const std::vector<double>& x, Character& c, size_t& first, size_t& last)
{
    const std::vector<double> db = envelope_db(x);
    const size_t peak = static_cast<size_t>(std::max_element(db.begin(), db.end()) - db.begin());
    const double loudest = db[peak];
    first = 0;
    while (db[first] < loudest - 40.0)
        ++first;
    last = db.size() - 1;
    while (db[last] < loudest - 40.0)
        --last;
    size_t tail = db.size() - 1;
    while (db[tail] < loudest - 20.0)
        --tail;
    const double step = static_cast<double>(kEnvelopeFrame) / kRate;
    c.seconds = static_cast<double>(last + 1 - first) * step;
    c.attack = static_cast<double>(peak - first) * step;
    c.decay = static_cast<double>(tail - peak) * step;
    c.onsets = count_onsets(db, loudest);
    first *= kEnvelopeFrame;
    last = (last + 1) * kEnvelopeFrame;
}

// Where the energy of the audible stretch lies in frequency, and how noisy it is [first, last).
void measure_tone_colour(const std::vector<double>& x, size_t first, size_t last, Character& c)
{
    std::array<double, 3> weighted{}, energy{};
    std::array<double, kBands> band{};
    double flat_sum = 0.0, flat_weight = 0.0;
    std::vector<std::complex<double>> frame(kFft);
    const double span = static_cast<double>(last - first);
    for (size_t at = first; at < last; at += kHop) {
        for (int i = 0; i < kFft; ++i) {
            const double hann = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFft);
            frame[i] = at + i < x.size() ? x[at + i] * hann : 0.0;
        }
        fft(frame);
        const int third = std::min(2, static_cast<int>(3.0 * static_cast<double>(at - first) / span));
        double total = 0.0, log_sum = 0.0;
        int bins = 0;
        for (int k = 1; k < kFft / 2; ++k) {
            const double hz = static_cast<double>(k) * kRate / kFft;
            const double power = std::norm(frame[k]);
            total += power;
            weighted[third] += hz * power;
            energy[third] += power;
            const int b = static_cast<int>(std::upper_bound(std::begin(kBandEdges), std::end(kBandEdges), hz) -
                                           std::begin(kBandEdges));
            band[b] += power;
            if (hz >= 40.0 && hz <= 8000.0) {
                log_sum += std::log(power + 1e-12);
                ++bins;
            }
        }
        if (total > 0.0) {
            // the frame's flatness, counted by how much the frame contributes
            const double mean = total / (kFft / 2 - 1);
            flat_sum += total * std::exp(log_sum / bins) / mean;
            flat_weight += total;
        }
    }
    double all = 0.0;
    for (double e : band)
        all += e;
    for (int b = 0; b < kBands; ++b)
        c.bands[b] = band[b] / all;
    for (int t = 0; t < 3; ++t)
        c.centroid[t] = energy[t] > 0.0 ? weighted[t] / energy[t] : (t > 0 ? c.centroid[t - 1] : 1000.0);
    c.centre = (weighted[0] + weighted[1] + weighted[2]) / (energy[0] + energy[1] + energy[2]);
    c.flatness = flat_sum / flat_weight;
    int crossings = 0;
    for (size_t i = first + 1; i < last && i < x.size(); ++i)
        crossings += (x[i - 1] < 0.0) != (x[i] < 0.0);
    c.crossings = crossings / (span / kRate);
}

Character measure(const std::vector<double>& x)
{
    Character c;
    size_t first = 0, last = 0;
    measure_envelope(x, c, first, last);
    measure_tone_colour(x, first, last, c);
    return c;
}

// Each feature scaled so that one unit is a plainly audible change in it.
std::vector<double> scaled(const Character& c)
{
    std::vector<double> v;
    v.push_back(std::log2(c.seconds) / 0.5);
    v.push_back(std::log2(c.attack + 0.01));
    v.push_back(std::log2(c.decay + 0.02) / 0.7);
    for (double hz : c.centroid)
        v.push_back(std::log2(hz) / 0.5);
    v.push_back(c.flatness / 0.15);
    v.push_back(std::log2(c.crossings + 1.0) / 0.5);
    for (double share : c.bands)
        v.push_back(share / 0.12);
    v.push_back(std::log2(static_cast<double>(c.onsets)));
    return v;
}

double distance(const Character& a, const Character& b)
{
    const std::vector<double> u = scaled(a), v = scaled(b);
    double sum = 0.0;
    for (size_t i = 0; i < u.size(); ++i)
        sum += (u[i] - v[i]) * (u[i] - v[i]);
    return std::sqrt(sum);
}

std::string describe(const Character& c)
{
    char text[400];
    std::snprintf(text, sizeof text,
                  "%.2fs attack %.3f decay %.2f centre %.0f (%.0f/%.0f/%.0f) Hz flat %.2f zc %.0f "
                  "bands %.2f %.2f %.2f %.2f %.2f %.2f onsets %d",
                  c.seconds, c.attack, c.decay, c.centre, c.centroid[0], c.centroid[1], c.centroid[2], c.flatness,
                  c.crossings, c.bands[0], c.bands[1], c.bands[2], c.bands[3], c.bands[4], c.bands[5],
                  c.onsets);
    return text;
}

class SoundCharacter : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path sfx = sound_files::build_dir() / "sfx";
        for (int i = 0; i < kSoundStemCount; ++i) {
            const auto wav = sound_files::parse_wav(
                sound_files::read_bytes(sfx / (std::string(kSoundStems[i].stem) + ".wav")));
            loaded[i] = wav.parsed && !wav.samples.empty();
            if (loaded[i])
                traits[i] = measure(wav.samples);
        }
    }

    static const Character& of(const char* stem)
    {
        for (int i = 0; i < kSoundStemCount; ++i)
            if (std::string(kSoundStems[i].stem) == stem)
                return traits[i];
        ADD_FAILURE() << "no sound " << stem;
        return traits[0];
    }

    void SetUp() override
    {
        for (int i = 0; i < kSoundStemCount; ++i)
            ASSERT_TRUE(loaded[i]) << kSoundStems[i].stem << ".wav is missing: build the sfx target first";
    }

    static inline std::array<Character, kSoundStemCount> traits{};
    static inline std::array<bool, kSoundStemCount> loaded{};
};

// Below this the two sounds are near twins: the same recipe with small changes.
constexpr double kMargin = 3.0;

TEST_F(SoundCharacter, EveryTwoSoundsDifferByEar)
{
    for (int i = 0; i < kSoundStemCount; ++i)
        for (int j = i + 1; j < kSoundStemCount; ++j)
            EXPECT_GT(distance(traits[i], traits[j]), kMargin)
                << kSoundStems[i].stem << ": " << describe(traits[i]) << "\n"
                << kSoundStems[j].stem << ": " << describe(traits[j]);
}

// The medium blast (an installation, the chopper, a door blown in), the heavy one
// (the tank or a jet destroyed) and the saucer's own: each heavier than the last.
TEST_F(SoundCharacter, ExplosionsGrowLongerAndDarkerWithTheirWeight)
{
    constexpr const char* kLightToHeavy[] = {"expl4", "expl3", "asplode"};
    for (int k = 1; k < 3; ++k) {
        const Character& lighter = of(kLightToHeavy[k - 1]);
        const Character& heavier = of(kLightToHeavy[k]);
        SCOPED_TRACE(std::string(kLightToHeavy[k]) + " after " + kLightToHeavy[k - 1]);
        EXPECT_GT(heavier.seconds, 1.2 * lighter.seconds);
        EXPECT_LT(heavier.centre, 0.8 * lighter.centre);
        EXPECT_GT(heavier.bands[0] + heavier.bands[1], lighter.bands[0] + lighter.bands[1] + 0.08);
    }
}

struct Trait {
    const char* stem;
    const char* sounds_like;
    bool (*holds)(const Character&);
};

constexpr Trait kTraits[] = {
    {.stem = "gun", .sounds_like = "a cannon: a low thump that hits at once",
     .holds = [](const Character& c) { return c.bands[0] >= 0.5 && c.attack <= 0.01 && c.seconds <= 0.8; }},
    {.stem = "tankgun", .sounds_like = "a flak gun: a bright bark and its echo",
     .holds = [](const Character& c) { return c.onsets >= 2 && c.bands[3] + c.bands[4] >= 0.4; }},
    {.stem = "zap_dirt", .sounds_like = "dirt spraying: noisy, bright and without bass",
     .holds = [](const Character& c) {
         return c.flatness >= 0.25 && c.centre >= 3000.0 && c.bands[0] + c.bands[1] <= 0.05;
     }},
    {.stem = "expl1", .sounds_like = "a dull crump, then brighter clods pattering down",
     .holds = [](const Character& c) {
         return c.centroid[0] <= 1500.0 && c.centroid[2] >= 2.0 * c.centroid[0] && c.onsets >= 3;
     }},
    {.stem = "expl2", .sounds_like = "a missile's burst: one sharp, short pop",
     .holds = [](const Character& c) {
         return c.onsets == 1 && c.attack <= 0.01 && c.decay <= 0.15 && c.seconds <= 0.4;
     }},
    {.stem = "expl5", .sounds_like = "the falling chopper coughing: a run of separate pops",
     .holds = [](const Character& c) { return c.onsets >= 4 && c.seconds <= 0.7; }},
};

TEST_F(SoundCharacter, NamedSoundsKeepTheirCharacter)
{
    for (const Trait& trait : kTraits) {
        const Character& c = of(trait.stem);
        EXPECT_TRUE(trait.holds(c)) << trait.stem << " should sound like " << trait.sounds_like << "\n"
                                    << describe(c);
    }
}

}  // namespace
