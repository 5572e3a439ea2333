// The sound files the build synthesises into the run directory: format, length,
// loudness, seamless loops, and the same bytes on every run of the synthesiser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound_stems.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;
constexpr double kLongest = 2.0;   // seconds: effects are short
constexpr double kFullScale = 32768.0;

// The build directory: VORPLEX_BUILD_DIR when set, else the one this test
// binary was built into (it lives in <build>/tests/).
fs::path build_dir()
{
    if (const char* dir = std::getenv("VORPLEX_BUILD_DIR"))
        return dir;
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

std::vector<unsigned char> read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le32(const std::vector<unsigned char>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t le16(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Wav {
    bool parsed = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;   // -1..1
};

// Walks the RIFF chunks for "fmt " and "data".
Wav parse_wav(const std::vector<unsigned char>& b)
{
    Wav wav;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return wav;
    bool have_format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const uint32_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size())
            return wav;
        if (id == "fmt " && size >= 16) {
            wav.format = le16(b, body);
            wav.channels = le16(b, body + 2);
            wav.rate = static_cast<int>(le32(b, body + 4));
            wav.bits = le16(b, body + 14);
            have_format = true;
        } else if (id == "data" && have_format && wav.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(le16(b, body + i)) / kFullScale);
            wav.parsed = true;
        }
        at = body + size + (size & 1);
    }
    return wav;
}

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
