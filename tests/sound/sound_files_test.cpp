// The sound files the build synthesises into the run directory: format, length,
// loudness, seamless loops, and the same bytes on every run of the synthesiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sound_file_reader.h"
#include "sound_stems.h"

namespace {

namespace fs = std::filesystem;

using sound_files::build_dir;
using sound_files::kFullScale;
using sound_files::kRate;
using sound_files::parse_wav;
using sound_files::read_bytes;
using sound_files::Wav;

constexpr double kLongest = 2.0;   // seconds: effects are short

// RMS of the loudest tenth of a second.
double loudest_rms(const std::vector<double>& x)
{
    const size_t window = std::min<size_t>(kRate / 10, x.size());
    double best = 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += x[i] * x[i];
        if (i >= window)
            sum -= x[i - window] * x[i - window];
        best = std::max(best, sum);
    }
    return std::sqrt(best / static_cast<double>(window));
}

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        sfx = build_dir() / "sfx";
        ASSERT_TRUE(fs::is_directory(sfx)) << sfx << " is missing: build the sfx target first";
    }

    fs::path file(int i) const { return sfx / (std::string(kSoundStems[i].stem) + ".wav"); }

    fs::path sfx;
};

TEST_F(SoundFiles, EveryFileIsShortMono16BitPcmAt22050Hz)
{
    for (int i = 0; i < kSoundStemCount; ++i) {
        SCOPED_TRACE(kSoundStems[i].stem);
        ASSERT_TRUE(fs::exists(file(i)));
        const Wav wav = parse_wav(read_bytes(file(i)));
        ASSERT_TRUE(wav.parsed);
        EXPECT_EQ(wav.format, 1);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, kRate);
        EXPECT_GT(wav.samples.size(), static_cast<size_t>(kRate / 50));   // longer than a click
        EXPECT_LE(wav.samples.size(), static_cast<size_t>(kLongest * kRate));
    }
}

TEST_F(SoundFiles, EveryFileIsAudibleAndNoneDrownsTheRest)
{
    for (int i = 0; i < kSoundStemCount; ++i) {
        SCOPED_TRACE(kSoundStems[i].stem);
        const Wav wav = parse_wav(read_bytes(file(i)));
        ASSERT_TRUE(wav.parsed);
        double peak = 0.0;
        for (double s : wav.samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05);
        EXPECT_LT(peak, 0.999);   // no clipping at full scale
        // Within a 20 dB band of one another, measured where each is loudest.
        const double db = 20.0 * std::log10(loudest_rms(wav.samples));
        EXPECT_GT(db, -32.0);
        EXPECT_LT(db, -12.0);
    }
}

TEST_F(SoundFiles, OneShotsEndInSilence)
{
    for (int i = 0; i < kSoundStemCount; ++i) {
        if (kSoundStems[i].loop)
            continue;
        SCOPED_TRACE(kSoundStems[i].stem);
        const Wav wav = parse_wav(read_bytes(file(i)));
        ASSERT_TRUE(wav.parsed);
        EXPECT_LT(std::fabs(wav.samples.front()), 0.01);
        EXPECT_LT(std::fabs(wav.samples.back()), 0.01);
    }
}

// A loop plays its end straight into its start; a jump there is a click on every pass.
TEST_F(SoundFiles, LoopsRunFromTheirEndIntoTheirStartWithoutAJump)
{
    for (int i = 0; i < kSoundStemCount; ++i) {
        if (!kSoundStems[i].loop)
            continue;
        SCOPED_TRACE(kSoundStems[i].stem);
        const Wav wav = parse_wav(read_bytes(file(i)));
        ASSERT_TRUE(wav.parsed);
        const std::vector<double>& x = wav.samples;
        EXPECT_LT(std::fabs(x.front()), 0.02);
        EXPECT_LT(std::fabs(x.back()), 0.02);
        // the seam's step is no bigger than the typical step inside the loop
        double steps = 0.0;
        for (size_t k = 1; k < x.size(); ++k)
            steps += std::fabs(x[k] - x[k - 1]);
        const double typical = steps / static_cast<double>(x.size() - 1);
        EXPECT_LE(std::fabs(x.front() - x.back()), 2.0 * typical + 1.0 / kFullScale);
    }
}

TEST_F(SoundFiles, TheSynthesiserWritesTheSameBytesEveryRun)
{
    const fs::path tool = build_dir() / "tools" / "sfxgen" / "sfxgen";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    char pattern[] = "/tmp/vorplex-sfxgen-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path out = pattern;
    const std::string command = tool.string() + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (int i = 0; i < kSoundStemCount; ++i) {
        const fs::path name = fs::path(std::string(kSoundStems[i].stem) + ".wav");
        EXPECT_TRUE(read_bytes(out / name) == read_bytes(sfx / name)) << name;
    }
    fs::remove_all(out);
}

}  // namespace
