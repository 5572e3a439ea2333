// Loading the forty samples from "sfx/" in the working directory, and what a missing file leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "sound/sound.h"
#include "sound/sound_voices.h"
#include "sound_stems.h"
#include "support/allegro_start.h"

#include <allegro.h>

namespace {

namespace fs = std::filesystem;

// A valid 16-bit mono wave of a few samples, recorded at `rate`.
void write_tiny_wav(const fs::path& path, int rate)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    auto u32 = [f](unsigned v) {
        for (int i = 0; i < 4; ++i)
            std::fputc((v >> (8 * i)) & 0xff, f);
    };
    auto u16 = [f](unsigned v) {
        std::fputc(v & 0xff, f);
        std::fputc((v >> 8) & 0xff, f);
    };
    const short data[] = {0, 1000, -1000, 0};
    std::fputs("RIFF", f);
    u32(36 + sizeof data);
    std::fputs("WAVEfmt ", f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fputs("data", f);
    u32(sizeof data);
    for (short s : data)
        u16(static_cast<unsigned short>(s));
    std::fclose(f);
}

// A scratch run directory with an sfx/ folder of tiny waves, made the working
// directory for the test and removed after it.
class SoundBank : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        char pattern[] = "/tmp/vorplex-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        run_dir = pattern;
        fs::create_directory(run_dir / "sfx");
        for (int i = 0; i < kSoundStemCount; ++i)
            write_tiny_wav(run_dir / "sfx" / (std::string(kSoundStems[i].stem) + ".wav"), 8000 + i);
        home = fs::current_path();
        fs::current_path(run_dir);
    }

    void TearDown() override
    {
        sound_unload();
        fs::current_path(home);
        fs::remove_all(run_dir);
    }

    fs::path run_dir;
    fs::path home;
};

TEST(SoundNames, AreTheFileStemsInLoadOrder)
{
    ASSERT_EQ(kSoundStemCount, SFX_COUNT);
    for (int i = 0; i < SFX_COUNT; ++i)
        EXPECT_STREQ(sound_name(static_cast<Sample>(i)), kSoundStems[i].stem) << "sample " << i;
}

TEST_F(SoundBank, LoadsEveryFileIntoItsOwnSlot)
{
    EXPECT_NE(sound_load(), 0);
    for (int i = 0; i < SFX_COUNT; ++i) {
        SAMPLE* sample = sound_sample(static_cast<Sample>(i));
        ASSERT_NE(sample, nullptr) << kSoundStems[i].stem;
        // each file was written at its own rate, so a slot holding another's file shows
        EXPECT_EQ(sample->freq, 8000 + i) << kSoundStems[i].stem;
    }
    sound_unload();
    for (int i = 0; i < SFX_COUNT; ++i)
        EXPECT_EQ(sound_sample(static_cast<Sample>(i)), nullptr) << kSoundStems[i].stem;
}

TEST_F(SoundBank, StopsAtTheFirstMissingFile)
{
    struct Case {
        Sample missing;
    };
    const Case cases[] = {{SFX_SAUCER2}, {SFX_EXPL3}, {SFX_NOBONUS}};
    for (const Case& c : cases) {
        const fs::path file = fs::path("sfx") / (std::string(kSoundStems[c.missing].stem) + ".wav");
        const fs::path aside = fs::path("aside.wav");
        fs::rename(file, aside);
        EXPECT_EQ(sound_load(), 0) << "without " << file;
        for (int i = 0; i < SFX_COUNT; ++i) {
            const bool loaded = sound_sample(static_cast<Sample>(i)) != nullptr;
            EXPECT_EQ(loaded, i < c.missing) << kSoundStems[i].stem << " without " << file;
        }
        sound_unload();
        fs::rename(aside, file);
    }
}

TEST_F(SoundBank, AnUnreadableFileFailsLikeAMissingOne)
{
    std::FILE* f = std::fopen("sfx/land.wav", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a wave file", f);
    std::fclose(f);
    EXPECT_EQ(sound_load(), 0);
    EXPECT_NE(sound_sample(SFX_ASPLODE), nullptr);
    EXPECT_EQ(sound_sample(SFX_LAND), nullptr);
    EXPECT_EQ(sound_sample(SFX_FINISH), nullptr);
}

TEST_F(SoundBank, ReloadingAfterAFailureStartsFromEmptySlots)
{
    ASSERT_NE(sound_load(), 0);
    fs::remove("sfx/expl1.wav");
    EXPECT_EQ(sound_load(), 0);
    EXPECT_EQ(sound_sample(SFX_EXPL1), nullptr);
    // the slots after the failure hold nothing from the earlier load
    EXPECT_EQ(sound_sample(SFX_NOBONUS), nullptr);
}

}  // namespace
