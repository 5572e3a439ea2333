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
#include "shell/settings.h"
#include "support/allegro_start.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

#include <allegro.h>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<char>;

// Returns the file's bytes exactly as stored, still packed, so a test can compare or damage them
// without the library; a file that cannot be opened gives an empty vector.
Bytes read_raw(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates and writes bytes as given, bypassing the packer, which lets tests plant garbage, an
// empty file or half of a real packed file.
void write_raw(const char* path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The unpacked content of a packed file, as the library reads it.
Bytes unpacked(const char* path)
{
    // Any byte read means the file opened, so an unopenable file shows up as size 0 and fails the
    // size checks below.
    Bytes out;
    // Mode "rp" makes the library unpack while reading, so the result is the content the game
    // encodes rather than the compressed bytes on disk.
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
    // Mode "wp" packs on write, so damaged content written here still has a valid packed wrapper
    // and only the content checks can reject it.
    PACKFILE* f = pack_fopen(path, "wp");
    // An ASSERT in a void helper returns only from this helper; the calling test goes on and fails
    // later when the file is missing.
    ASSERT_NE(f, nullptr);
    pack_fwrite(content, n, f);
    pack_fclose(f);
}

// Tables that differ from the defaults in every field.
void fill_tables()
{
    // Example: d = 1, r = 2 gives name "bM2", score 2000000 - 2000 + 7 = 1998007, accuracy 21,
    // saved 58, lost 3; d = 3, r = 4 gives score 3996007, the value the damaged-file test expects
    // back.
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
    // A non-zero extra word proves it is written and read back, since the defaults hold 0 there.
    scores_extra = 0x12345678;
}

bool tables_are_defaults()
{
    // Checks only each table's first name, first score and last score plus the extra word;
    // fill_tables changes all of these, so a load that kept any filled data fails here.
    for (auto& table : score_table)
        if (std::strcmp(table[0].name, "MKW") != 0 || table[0].score != 50000 || table[4].score != 500)
            return false;
    return scores_extra == 0;
}

// Each test works in a fresh directory of its own.
class ScoresFile : public ::testing::Test {
protected:
    ScratchDir scratch{"vorplex_scores"};

    // Allegro is started before any pack_fopen call, and the tables are reset so each test begins
    // from the defaults rather than the previous test's data.
    void SetUp() override
    {
        test_allegro_start();
        settings_defaults();   // results go into the normal table
        scores_defaults();
    }
};

}  // namespace

TEST_F(ScoresFile, RoundTripKeepsEveryField)
{
    fill_tables();
    ScoreEntry expected[kScoreTables][kScoreRanks];
    // A snapshot is taken before saving, because the load below overwrites score_table.
    std::memcpy(expected, score_table, sizeof expected);
    scores_save();
    // Resetting first means a load that silently failed would leave defaults and fail the
    // comparison instead of passing by accident.
    scores_defaults();
    scores_load();
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            // The trace reads as table then rank, e.g. 23 is table 2, fifth row index 3.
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
    // 268 = 4 tables x 5 ranks x 13 bytes (260), plus the 4-byte extra word, plus a 4-byte check
    // value.
    ASSERT_EQ(content.size(), 268u);
    auto byte = [&](int i) { return static_cast<uint8_t>(content[static_cast<size_t>(i)]); };
    // Assembles a big-endian 32-bit value: byte i is the most significant.
    auto be32 = [&](int i) {
        return static_cast<int32_t>((uint32_t{byte(i)} << 24) | (uint32_t{byte(i + 1)} << 16) |
                                    (uint32_t{byte(i + 2)} << 8) | uint32_t{byte(i + 3)});
    };
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            SCOPED_TRACE(d * 10 + r);
            // Entries are 13 bytes (3 name, 4 score, 4 accuracy, 1 saved, 1 lost) in
            // table-then-rank order; the fourth table is shifted by the extra word, e.g. d = 3, r
            // = 0 starts at 15 x 13 + 4 = 199.
            const int at = (d * kScoreRanks + r) * 13 + (d == 3 ? 4 : 0);
            const ScoreEntry& e = score_table[d][r];
            EXPECT_EQ(std::string(&content[static_cast<size_t>(at)], 3), std::string(e.name, 3));
            EXPECT_EQ(be32(at + 3), e.score);
            EXPECT_EQ(be32(at + 7), e.accuracy);
            EXPECT_EQ(byte(at + 11), e.saved);
            EXPECT_EQ(byte(at + 12), e.lost);
        }
    }
    // 195 = 15 x 13, the first byte after the third table.
    EXPECT_EQ(be32(195), 0x12345678);
    uint8_t raw[kScoresFileBytes];
    std::memcpy(raw, content.data(), sizeof raw);
    // The check value covers the first 264 bytes and is stored big-endian in the last four.
    EXPECT_EQ(static_cast<uint32_t>(be32(264)), scores_check_value(raw, 264));
}

TEST_F(ScoresFile, TheCheckValueSeesEveryByteAndItsPlace)
{
    uint8_t a[kScoresFileBytes] = {};
    // The all-zero buffer's value is the baseline each single-byte change must move away from.
    const uint32_t zero = scores_check_value(a, 264);
    EXPECT_NE(zero, 0u);   // a file of zeros does not carry a matching check value
    // Positions are the first name byte, the first score byte, the last byte of the first entry,
    // the extra word's first byte and the last byte covered.
    for (int i : {0, 3, 12, 195, 263}) {
        a[i] = 1;
        EXPECT_NE(scores_check_value(a, 264), zero) << i;
        a[i] = 0;
    }
    // The same single 1 moved from byte 5 to byte 6 must change the value, so a plain byte sum
    // would fail this.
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
    // good holds the encoded content of the filled tables; each case writes some damaged form of
    // it.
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
             // Byte 6 is the low byte of the first entry's score (bytes 3 to 6), so only the check
             // value can catch it.
             bad[6] ^= 0x01;
             write_packed("scores.save", bad, kScoresFileBytes);
         }},
        {"the check value altered",
         [](const uint8_t* g) {
             uint8_t bad[kScoresFileBytes];
             std::memcpy(bad, g, sizeof bad);
             // Byte 267 is the last byte of the stored check value, leaving the content intact but
             // the check wrong.
             bad[267] ^= 0x80;
             write_packed("scores.save", bad, kScoresFileBytes);
         }},
        {"not a packed file", [](const uint8_t*) { write_raw("scores.save", Bytes(268, 'x')); }},
        {"the packed file cut short",
         [](const uint8_t* g) {
             write_packed("scores.save", g, kScoresFileBytes);
             Bytes raw = read_raw("scores.save");
             // Half of the raw packed bytes tests a packed stream that ends early, not just short
             // content.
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
        // Each case starts with no file, so one case's output never leaks into the next.
        std::remove("scores.save");
        c.make(good);
        // Tables are refilled after the file is made, so passing requires the load itself to reset
        // them to defaults.
        fill_tables();
        scores_load();
        EXPECT_TRUE(tables_are_defaults());
    }

    // And the good content, written the same way, is taken.
    write_packed("scores.save", good, kScoresFileBytes);
    scores_defaults();
    scores_load();
    // 4000000 - 4000 + 7 = 3996007, fill_tables' value for table 3, rank index 4.
    EXPECT_EQ(score_table[3][4].score, 4000000 - 4000 + 7);
}

TEST_F(ScoresFile, AWriteThatFailsLeavesTheOldFileAndIsReported)
{
    fill_tables();
    scores_save();
    const Bytes before = read_raw("scores.save");
    ASSERT_FALSE(before.empty());

    // A file size limit makes every write past it fail, as on a full disk.
    const int status = in_child([] {
        // A score of 9000000 enters the table, so the save has new data to write and must try to
        // write it.
        score_insert(ScoreEntry{.name = "", .score = 9000000, .accuracy = 1, .saved = 2, .lost = 3});
        StderrPipe said;
        // Exit code 3 keeps a failed capture apart from the results 0, 1 and 2 checked below.
        if (!said.start())
            _exit(3);
        // Without ignoring SIGXFSZ, a write past the limit would kill the child instead of making
        // the write fail.
        signal(SIGXFSZ, SIG_IGN);
        // 16 bytes is far below the file's size, so the save cannot complete; the limit and signal
        // change stay inside the lambda, which ends in _exit.
        const rlimit limit = {.rlim_cur = 16, .rlim_max = RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = scores_save();
        // 0 means the save reported failure and printed the message; 1 means it claimed success; 2
        // means it failed silently.
        _exit(saved ? 1 : (said.said("scores.save could not be saved") ? 0 : 2));
    });
    EXPECT_EQ(status, 0) << "1: reported as saved; 2: not said on stderr";
    // The old file must be byte for byte unchanged.
    EXPECT_EQ(read_raw("scores.save"), before);
    EXPECT_EQ(names_starting("scores.save."), 0) << "the failed temporary file stays";
}

TEST_F(ScoresFile, ASaveWithNoGoodFileWritesTheTablesEvenWithNoNewResult)
{
    for (const char* what : {"missing", "damaged"}) {
        SCOPED_TRACE(what);
        std::remove("scores.save");
        // The damaged case plants 100 unpacked bytes, which the load rejects like a missing file.
        if (std::string(what) == "damaged")
            write_raw("scores.save", Bytes(100, 'x'));
        // No result was entered, yet the save must succeed and replace the unusable file with the
        // default tables.
        EXPECT_TRUE(scores_save());
        scores_load();
        EXPECT_TRUE(tables_are_defaults());
        // The file now unpacks to the full 268-byte layout.
        EXPECT_EQ(unpacked("scores.save").size(), 268u);
    }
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
    // If the game blocked opening a pipe, SIGALRM's default action ends the test process after 20
    // seconds.
    alarm(20);   // a pipe that blocked the game fails the test instead of hanging it
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // rm -rf is needed because earlier cases leave directories at the name, which std::remove
        // cannot always clear.
        ASSERT_EQ(std::system("rm -rf scores.save"), 0);
        ASSERT_TRUE(c.make());
        fill_tables();
        scores_load();
        EXPECT_TRUE(tables_are_defaults());
        fill_tables();
        // The return value is not checked; what matters is what remains at the name afterwards.
        scores_save();
        struct stat st;
        // For the broken link, stat follows the link and must still fail, while lstat must still
        // find a link, so nothing was created at its target or in its place.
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
    // The default tables are saved first, then moved elsewhere and reached through a link.
    scores_save();
    ASSERT_EQ(std::rename("scores.save", "elsewhere/my.scores"), 0);
    ASSERT_EQ(symlink("elsewhere/my.scores", "scores.save"), 0);

    // 777777 beats the default top score of 50000, so it lands in rank 1 of table 1.
    score_insert(ScoreEntry{.name = "", .score = 777777, .accuracy = 0, .saved = 0, .lost = 0});
    EXPECT_TRUE(scores_save());
    struct stat st;
    ASSERT_EQ(lstat("scores.save", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // std::system returns a wait status, and grep -q exits 1 when nothing matches, giving 256: no
    // name containing "tmp" in the link's target directory.
    EXPECT_EQ(std::system("ls elsewhere | grep -q tmp"), 256) << "a temporary file left beside it";
    scores_defaults();
    scores_load();
    EXPECT_EQ(score_table[1][0].score, 777777);
}

// What an earlier save cut short, or someone else, left at the temporary name of older builds.
TEST_F(ScoresFile, ALeftoverAtTheTemporaryNameNeitherClobbersNorBlocksNorFailsTheSave)
{
    struct Case {
        const char* what;
        bool (*make)();
    };
    const Case kCases[] = {
        {"a link to another file", [] { return symlink("victim", "scores.save.tmp") == 0; }},
        {"a directory", [] { return mkdir("scores.save.tmp", 0755) == 0; }},
        {"a pipe", [] { return mkfifo("scores.save.tmp", 0644) == 0; }},
    };
    alarm(20);   // a pipe that blocked the game fails the test instead of hanging it
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The glob also removes leftovers at the temporary name from the previous case.
        ASSERT_EQ(std::system("rm -rf scores.save*"), 0);
        write_raw("victim", Bytes{'v'});
        scores_defaults();
        // A good file exists before the leftover is planted, so the second save is an ordinary
        // update.
        scores_save();
        ASSERT_TRUE(c.make());
        score_insert(ScoreEntry{.name = "", .score = 888888, .accuracy = 0, .saved = 0, .lost = 0});
        EXPECT_TRUE(scores_save());
        // The linked file must not be written through.
        EXPECT_EQ(read_raw("victim"), Bytes{'v'});
        scores_defaults();
        scores_load();
        EXPECT_EQ(score_table[1][0].score, 888888);
    }
    alarm(0);
}

namespace {

// Two copies of the game playing at once, each a process of its own with the same working
// directory, told step by step what to do.
class Copy {
public:
    // Forks a child that serves commands over two pipes: to carries 32-byte commands, from carries
    // one-byte answers.
    Copy()
    {
        int to[2], from[2];
        // A pipe failure only records the failure; construction goes on.
        if (pipe(to) != 0 || pipe(from) != 0)
            ADD_FAILURE() << "no pipes";
        pid_ = fork();
        if (pid_ == 0) {
            close(to[1]);
            close(from[0]);
            // serve never returns, so the child never runs the parent's code below.
            serve(to[0], from[1]);
        }
        close(to[0]);
        close(from[1]);
        to_ = to[1];
        from_ = from[0];
        // Mirrors game start-up: the child loads the tables as they stand on disk now.
        ask('L');   // the start-up reads the tables
    }
    ~Copy()
    {
        // Closing the command pipe makes the child's read return 0, ending its loop; waitpid would
        // hang if this came after it.
        close(to_);
        close(from_);
        waitpid(pid_, nullptr, 0);
    }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    // A game ends with score s: the result is saved as it enters the table, then with its
    // initials, as the high-score screen does. True when both saves went through.
    bool enter(int32_t s, const char* initials)
    {
        // "E" plus the score and initials, e.g. "E60000 BBB", which fits in 16 bytes.
        char command[16];
        std::snprintf(command, sizeof command, "E%d %s", s, initials);
        return ask_line(command);
    }
    // The program ends: its shutdown saves.
    bool close_down() { return ask('S'); }

private:
    bool ask(char c)
    {
        const char command[2] = {c, '\0'};
        return ask_line(command);
    }
    // Every command is sent as exactly 32 bytes, matching serve's read loop, which stops on any
    // other length; the reply is 'y' for success and anything else is failure.
    bool ask_line(const char* command)
    {
        char line[32] = {};
        std::snprintf(line, sizeof line, "%s\n", command);
        if (::write(to_, line, sizeof line) != sizeof line)
            return false;
        char answer = 0;
        return ::read(from_, &answer, 1) == 1 && answer == 'y';
    }
    [[noreturn]] static void serve(int in, int out)
    {
        char line[32];
        // A short read or end of file ends the loop and the child exits 0.
        while (::read(in, line, sizeof line) == sizeof line) {
            bool ok = true;
            if (line[0] == 'L') {
                scores_load();
            } else if (line[0] == 'S') {
                ok = scores_save();
            } else if (line[0] == 'E') {
                int32_t s = 0;
                char initials[4] = {};
                // %3s keeps at most three initials plus the terminator in initials[4].
                std::sscanf(line + 1, "%d %3s", &s, initials);
                const int rank = score_insert(ScoreEntry{.name = "", .score = s, .accuracy = 50, .saved = 9,
                                                         .lost = 1});
                // Rank 0 means the score missed the table, reported as 'n'; otherwise the first
                // save stores the result with an empty name.
                ok = rank > 0 && scores_save();
                if (ok) {
                    // The rank is 1-based, so row rank - 1 of the current difficulty's table
                    // receives the initials before the second save.
                    std::strcpy(score_table[setting(SET_DIFFICULTY)][rank - 1].name, initials);
                    ok = scores_save();
                }
            }
            const char answer = ok ? 'y' : 'n';
            if (::write(out, &answer, 1) != 1)
                break;
        }
        _exit(0);
    }

    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
};

// The rows of the normal table on disk, as "name score".
std::vector<std::string> normal_table_on_disk()
{
    // Resets before loading so a file that fails to load shows as the defaults; this overwrites
    // the parent's global tables.
    scores_defaults();
    scores_load();
    std::vector<std::string> rows;
    for (const ScoreEntry& e : score_table[1])
        rows.push_back(std::string(e.name) + " " + std::to_string(e.score));
    return rows;
}

using Rows = std::vector<std::string>;

}  // namespace

TEST_F(ScoresFile, TwoCopiesAtOnceKeepEveryResultEitherEntered)
{
    scores_save();   // the default tables on disk
    struct Case {
        const char* what;
        void (*play)(Copy& a, Copy& b);
        Rows normal;
    };
    const Case kCases[] = {
        {"b enters, then the idle a closes, then b",
         [](Copy& a, Copy& b) {
             EXPECT_TRUE(b.enter(60000, "BBB"));
             EXPECT_TRUE(a.close_down());
             EXPECT_TRUE(b.close_down());
         },
         {"BBB 60000", "MKW 50000", "DRV 25000", "QAX 10000", "HGF 5000"}},
        {"b enters and closes, then the idle a closes",
         [](Copy& a, Copy& b) {
             EXPECT_TRUE(b.enter(60000, "BBB"));
             EXPECT_TRUE(b.close_down());
             EXPECT_TRUE(a.close_down());
         },
         {"BBB 60000", "MKW 50000", "DRV 25000", "QAX 10000", "HGF 5000"}},
        {"both enter, a first",
         [](Copy& a, Copy& b) {
             EXPECT_TRUE(a.enter(7000, "AAA"));
             EXPECT_TRUE(b.enter(60000, "BBB"));
             EXPECT_TRUE(b.close_down());
             EXPECT_TRUE(a.close_down());
         },
         {"BBB 60000", "MKW 50000", "DRV 25000", "QAX 10000", "AAA 7000"}},
        {"both enter twice, turn about",
         [](Copy& a, Copy& b) {
             EXPECT_TRUE(a.enter(90000, "AA1"));
             EXPECT_TRUE(b.enter(80000, "BB1"));
             EXPECT_TRUE(a.enter(30000, "AA2"));
             EXPECT_TRUE(b.enter(20000, "BB2"));
             EXPECT_TRUE(a.close_down());
             EXPECT_TRUE(b.close_down());
         },
         {"AA1 90000", "BB1 80000", "MKW 50000", "AA2 30000", "DRV 25000"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a freshly saved default file.
        scores_defaults();
        std::remove("scores.save");
        scores_save();
        {
            Copy a;
            Copy b;
            c.play(a, b);
        }
        EXPECT_EQ(normal_table_on_disk(), c.normal);
        // No temporary name is left after two copies.
        EXPECT_EQ(names_starting("scores.save."), 0);
    }
}

// Each read-merge-write holds the directory's lock: without it, a copy that reads the file while
// the other writes it puts back the table without the other's newest result.
TEST_F(ScoresFile, TwoCopiesSavingAtTheSameMomentKeepEveryResult)
{
    scores_save();
    constexpr int kGames = 60;
    auto play = [](int32_t offset) {
        return [offset] {
            scores_load();
            for (int k = 0; k < kGames; ++k) {
                // a's scores are 100000 to 218000 and b's are 101000 to 219000 in steps of 2000,
                // so the top five of both are 219000 down to 215000; names stay empty, hence the
                // leading space in each row.
                const int32_t s = 100000 + 2000 * k + offset;
                const int rank = score_insert(ScoreEntry{.name = "", .score = s, .accuracy = 0, .saved = 0, .lost = 0});
                // Each score is higher than all earlier ones, so rank 0 or a failed save means
                // something went wrong.
                if (rank == 0 || !scores_save())
                    _exit(1);
            }
            _exit(0);
        };
    };
    const pid_t a = fork();
    // The forked child runs play(0), which always ends in _exit, while in_child runs play(1000) at
    // the same time.
    if (a == 0)
        play(0)();
    EXPECT_EQ(in_child(play(1000)), 0);
    int status = 0;
    waitpid(a, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const Rows expected = {" 219000", " 218000", " 217000", " 216000", " 215000"};
    EXPECT_EQ(normal_table_on_disk(), expected);
}

TEST_F(ScoresFile, ACopyThatEnteredNothingWritesNothing)
{
    fill_tables();
    scores_save();
    struct stat before;
    ASSERT_EQ(stat("scores.save", &before), 0);
    {
        Copy idle;
        EXPECT_TRUE(idle.close_down());
    }
    struct stat after;
    ASSERT_EQ(stat("scores.save", &after), 0);
    // An unchanged inode shows the file was not replaced by another file.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";

    // Nor does one whose results are all on disk already, at its shutdown.
    {
        Copy played;
        // 4000000 beats the filled table 1's top score of 1999007, so enter saves twice.
        EXPECT_TRUE(played.enter(4000000, "PPP"));
        // The inode is taken after those saves, so only the shutdown's save could change it.
        ASSERT_EQ(stat("scores.save", &before), 0);
        EXPECT_TRUE(played.close_down());
    }
    ASSERT_EQ(stat("scores.save", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was written again";
}

