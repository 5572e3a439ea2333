// "scores.save": the layout of its unpacked content, the round trip, damaged files giving the
// defaults, and saves that fail leaving the old file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/scores.h"
#include "support/allegro_start.h"
#include "support/scratch_dir.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<char>;

Bytes read_raw(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_raw(const char* path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The unpacked content of a packed file, as the library reads it.
Bytes unpacked(const char* path)
{
    Bytes out;
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f)
        return out;
    int c;
    while ((c = pack_getc(f)) != EOF)
        out.push_back(static_cast<char>(c));
    pack_fclose(f);
    return out;
}

// Writes content through the library's packer, as the game would.
void write_packed(const char* path, const uint8_t* content, int n)
{
    PACKFILE* f = pack_fopen(path, "wp");
    ASSERT_NE(f, nullptr);
    pack_fwrite(content, n, f);
    pack_fclose(f);
}

// Tables that differ from the defaults in every field.
void fill_tables()
{
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            ScoreEntry& e = score_table[d][r];
            std::snprintf(e.name, sizeof e.name, "%c%c%c", 'a' + d, 'K' + r, '0' + r);
            e.score = 1000000 * (d + 1) - 1000 * r + 7;
            e.accuracy = 10 * r + d;
            e.saved = static_cast<uint8_t>(60 - r);
            e.lost = static_cast<uint8_t>(r + d);
        }
    }
    scores_extra = 0x12345678;
}

bool tables_are_defaults()
{
    for (auto& table : score_table)
        if (std::strcmp(table[0].name, "MKW") != 0 || table[0].score != 50000 || table[4].score != 500)
            return false;
    return scores_extra == 0;
}

// Each test works in a fresh directory of its own.
class ScoresFile : public ::testing::Test {
protected:
    ScratchDir scratch{"vorplex_scores"};

    void SetUp() override
    {
        test_allegro_start();
        scores_defaults();
    }
};

}  // namespace

TEST_F(ScoresFile, RoundTripKeepsEveryField)
{
    fill_tables();
    ScoreEntry expected[kScoreTables][kScoreRanks];
    std::memcpy(expected, score_table, sizeof expected);
    scores_save();
    scores_defaults();
    scores_load();
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            SCOPED_TRACE(d * 10 + r);
            EXPECT_STREQ(score_table[d][r].name, expected[d][r].name);
            EXPECT_EQ(score_table[d][r].score, expected[d][r].score);
            EXPECT_EQ(score_table[d][r].accuracy, expected[d][r].accuracy);
            EXPECT_EQ(score_table[d][r].saved, expected[d][r].saved);
            EXPECT_EQ(score_table[d][r].lost, expected[d][r].lost);
        }
    }
    EXPECT_EQ(scores_extra, 0x12345678);
    // Nothing is left beside it.
    EXPECT_NE(access("scores.save.tmp", F_OK), 0);
}

TEST_F(ScoresFile, UnpackedLayoutIsEntriesInFileOrderBigEndianWithTheExtraWordAfterTheThirdTable)
{
    fill_tables();
    scores_save();
    const Bytes content = unpacked("scores.save");
    ASSERT_EQ(content.size(), 268u);
    auto byte = [&](int i) { return static_cast<uint8_t>(content[static_cast<size_t>(i)]); };
    auto be32 = [&](int i) {
        return static_cast<int32_t>((uint32_t{byte(i)} << 24) | (uint32_t{byte(i + 1)} << 16) |
                                    (uint32_t{byte(i + 2)} << 8) | uint32_t{byte(i + 3)});
    };
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            SCOPED_TRACE(d * 10 + r);
            const int at = (d * kScoreRanks + r) * 13 + (d == 3 ? 4 : 0);
            const ScoreEntry& e = score_table[d][r];
            EXPECT_EQ(std::string(&content[static_cast<size_t>(at)], 3), std::string(e.name, 3));
            EXPECT_EQ(be32(at + 3), e.score);
            EXPECT_EQ(be32(at + 7), e.accuracy);
            EXPECT_EQ(byte(at + 11), e.saved);
            EXPECT_EQ(byte(at + 12), e.lost);
        }
    }
    EXPECT_EQ(be32(195), 0x12345678);
    uint8_t raw[kScoresFileBytes];
    std::memcpy(raw, content.data(), sizeof raw);
    EXPECT_EQ(static_cast<uint32_t>(be32(264)), scores_check_value(raw, 264));
}

TEST_F(ScoresFile, TheCheckValueSeesEveryByteAndItsPlace)
{
    uint8_t a[kScoresFileBytes] = {};
    const uint32_t zero = scores_check_value(a, 264);
    EXPECT_NE(zero, 0u);   // a file of zeros does not carry a matching check value
    for (int i : {0, 3, 12, 195, 263}) {
        a[i] = 1;
        EXPECT_NE(scores_check_value(a, 264), zero) << i;
        a[i] = 0;
    }
    a[5] = 1;
    a[6] = 0;
    const uint32_t one_place = scores_check_value(a, 264);
    a[5] = 0;
    a[6] = 1;
    EXPECT_NE(scores_check_value(a, 264), one_place);   // the same bytes elsewhere differ
}

TEST_F(ScoresFile, DamagedOrMissingFilesGiveTheDefaults)
{
    fill_tables();
    uint8_t good[kScoresFileBytes];
    scores_encode(good);

    struct Case {
        const char* what;
        void (*make)(const uint8_t* good);
    };
    const Case cases[] = {
        {"missing", [](const uint8_t*) {}},
        {"zero length", [](const uint8_t*) { write_raw("scores.save", {}); }},
        {"truncated content", [](const uint8_t* g) { write_packed("scores.save", g, 200); }},
        {"one byte short", [](const uint8_t* g) { write_packed("scores.save", g, kScoresFileBytes - 1); }},
        {"a score altered",
         [](const uint8_t* g) {
             uint8_t bad[kScoresFileBytes];
             std::memcpy(bad, g, sizeof bad);
             bad[6] ^= 0x01;
             write_packed("scores.save", bad, kScoresFileBytes);
         }},
        {"the check value altered",
         [](const uint8_t* g) {
             uint8_t bad[kScoresFileBytes];
             std::memcpy(bad, g, sizeof bad);
             bad[267] ^= 0x80;
             write_packed("scores.save", bad, kScoresFileBytes);
         }},
        {"not a packed file", [](const uint8_t*) { write_raw("scores.save", Bytes(268, 'x')); }},
        {"the packed file cut short",
         [](const uint8_t* g) {
             write_packed("scores.save", g, kScoresFileBytes);
             Bytes raw = read_raw("scores.save");
             raw.resize(raw.size() / 2);
             write_raw("scores.save", raw);
         }},
        {"zeros", [](const uint8_t*) {
             uint8_t zeros[kScoresFileBytes] = {};
             write_packed("scores.save", zeros, kScoresFileBytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("scores.save");
        c.make(good);
        fill_tables();
        scores_load();
        EXPECT_TRUE(tables_are_defaults());
    }

    // And the good content, written the same way, is taken.
    write_packed("scores.save", good, kScoresFileBytes);
    scores_defaults();
    scores_load();
    EXPECT_EQ(score_table[3][4].score, 4000000 - 4000 + 7);
}

TEST_F(ScoresFile, AWriteThatFailsMidwayLeavesTheOldFileAsItWas)
{
    fill_tables();
    scores_save();
    const Bytes before = read_raw("scores.save");
    ASSERT_FALSE(before.empty());

    // The temporary file is the full device: every write to it fails as on a full disk.
    ASSERT_EQ(symlink("/dev/full", "scores.save.tmp"), 0);
    scores_defaults();
    score_table[0][0].score = 1;
    scores_save();
    struct stat st;
    ASSERT_EQ(lstat("scores.save", &st), 0);
    ASSERT_TRUE(S_ISREG(st.st_mode)) << "the full device was renamed over the scores";
    EXPECT_EQ(read_raw("scores.save"), before);
    EXPECT_NE(access("scores.save.tmp", F_OK), 0);   // the failed temporary file is gone
    scores_load();
    EXPECT_EQ(score_table[0][0].score, 1000007);

    // A temporary file that cannot even be made: nothing happens either.
    ASSERT_EQ(mkdir("scores.save.tmp", 0755), 0);
    score_table[0][0].score = 2;
    scores_save();
    EXPECT_EQ(read_raw("scores.save"), before);
    rmdir("scores.save.tmp");
}

TEST_F(ScoresFile, ASaveWithNoOldFileCreatesIt)
{
    EXPECT_NE(access("scores.save", F_OK), 0);
    scores_save();
    scores_load();
    EXPECT_TRUE(tables_are_defaults());
    EXPECT_EQ(unpacked("scores.save").size(), 268u);
}

TEST_F(ScoresFile, ANameThatIsNotAFileIsNeitherWaitedOnNorReplaced)
{
    struct Case {
        const char* what;
        bool (*make)();
        mode_t type;   // what stays at the name, followed through links; 0: a broken link
        bool holds_kept = false;   // a directory with a file "kept" that must survive
    };
    const Case kCases[] = {
        {"directory holding a file",
         [] {
             if (mkdir("scores.save", 0755) != 0)
                 return false;
             write_raw("scores.save/kept", Bytes{'x'});
             return true;
         },
         S_IFDIR, true},
        {"empty directory", [] { return mkdir("scores.save", 0755) == 0; }, S_IFDIR},
        {"pipe", [] { return mkfifo("scores.save", 0644) == 0; }, S_IFIFO},
        {"link to the zero device", [] { return symlink("/dev/zero", "scores.save") == 0; }, S_IFCHR},
        {"broken link", [] { return symlink("nowhere/scores", "scores.save") == 0; }, 0},
    };
    alarm(20);   // a pipe that blocked the game fails the test instead of hanging it
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system("rm -rf scores.save"), 0);
        ASSERT_TRUE(c.make());
        fill_tables();
        scores_load();
        EXPECT_TRUE(tables_are_defaults());
        fill_tables();
        scores_save();
        struct stat st;
        if (c.type == 0) {
            EXPECT_NE(stat("scores.save", &st), 0) << "the broken link stays broken";
            ASSERT_EQ(lstat("scores.save", &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode));
        } else {
            ASSERT_EQ(stat("scores.save", &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        }
        if (c.holds_kept) {
            EXPECT_EQ(read_raw("scores.save/kept"), Bytes{'x'});
        }
        EXPECT_NE(access("scores.save.tmp", F_OK), 0);
    }
    alarm(0);
}

TEST_F(ScoresFile, ALinkToAFileIsSavedThroughAndStaysALink)
{
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    scores_save();
    ASSERT_EQ(std::rename("scores.save", "elsewhere/my.scores"), 0);
    ASSERT_EQ(symlink("elsewhere/my.scores", "scores.save"), 0);

    fill_tables();
    scores_save();
    struct stat st;
    ASSERT_EQ(lstat("scores.save", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_NE(access("elsewhere/my.scores.tmp", F_OK), 0);
    scores_defaults();
    scores_load();
    EXPECT_EQ(score_table[3][4].score, 4000000 - 4000 + 7);
}

TEST_F(ScoresFile, APipeAtTheTemporaryNameNeitherBlocksTheSaveNorCostsTheOldFile)
{
    fill_tables();
    scores_save();
    const Bytes before = read_raw("scores.save");
    ASSERT_EQ(mkfifo("scores.save.tmp", 0644), 0);
    scores_defaults();
    alarm(20);
    scores_save();
    alarm(0);
    EXPECT_EQ(read_raw("scores.save"), before);
    EXPECT_NE(access("scores.save.tmp", F_OK), 0);
}
