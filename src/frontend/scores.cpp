// The high-score tables: the defaults, inserting a result, and "scores.save" with its check
// value, replaced whole on every save so that a crash or a full disk never loses it, and merged
// with what is on disk so that two copies of the game playing at once both keep their results.
#include "frontend/scores.h"

#include "shell/file_save.h"
#include "shell/settings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>

#include <allegro.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

ScoreEntry score_table[kScoreTables][kScoreRanks];
int32_t scores_extra = 0;

namespace {

constexpr char kScoresFile[] = "scores.save";

constexpr const char* kDifficultyNames[kScoreTables] = {"easy", "normal", "hard", "impossible"};

struct DefaultRow {
    const char* name;
    int32_t score;
};
constexpr DefaultRow kDefaultRows[kScoreRanks] = {
    {.name = "MKW", .score = 50000}, {.name = "DRV", .score = 25000}, {.name = "QAX", .score = 10000},
    {.name = "HGF", .score = 5000},  {.name = "TBN", .score = 500},
};

// scores_extra is stored after this table.
constexpr int kExtraAfterTable = 2;
constexpr int kNameBytes = 3;

// Where the check value starts: it covers every byte before it.
constexpr int kCheckOffset = kScoresFileBytes - 4;

// The check value starts from a non-zero seed, so a file of zeros does not pass as valid.
constexpr uint32_t kCheckSeed = 0x566f7270;

// Big-endian, as the library's pack_mputl writes.
uint8_t* put32(uint8_t* p, int32_t v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u >> 24);
    p[1] = static_cast<uint8_t>(u >> 16);
    p[2] = static_cast<uint8_t>(u >> 8);
    p[3] = static_cast<uint8_t>(u);
    return p + 4;
}

int32_t get32(const uint8_t* p)
{
    return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                                (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]));
}

// Whether a path may be opened: a pipe would block the game at the open, and a directory
// or a device is not a scores file. Answers true for a regular file (through any link).
bool is_regular(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Reads the unpacked content of a packed file; false unless the whole content is there.
bool read_content(const char* path, uint8_t out[kScoresFileBytes])
{
    if (!is_regular(path))
        return false;
    PACKFILE* f = pack_fopen(path, "rp");
    if (!f)
        return false;
    const long n = pack_fread(out, kScoresFileBytes, f);
    const bool failed = pack_ferror(f) != 0;
    pack_fclose(f);
    return n == kScoresFileBytes && !failed;
}

// The packed file's bytes are made by the library in a file in memory, then checked by reading
// them back through the library, so that the disk sees one whole write of a known-good file.
// Packed, 268 bytes never grow past a few more.
constexpr size_t kPackedBytesMax = 1024;

long pack_in_memory(const uint8_t content[kScoresFileBytes], uint8_t out[kPackedBytesMax])
{
    const int fd = memfd_create("scores.save", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    char name[32];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
    long size = -1;
    PACKFILE* f = pack_fopen(name, "wp");
    if (f) {
        const long n = pack_fwrite(content, kScoresFileBytes, f);
        const bool failed = pack_ferror(f) != 0;
        uint8_t again[kScoresFileBytes];
        if (pack_fclose(f) == 0 && n == kScoresFileBytes && !failed && read_content(name, again) &&
            std::memcmp(again, content, kScoresFileBytes) == 0)
            size = pread(fd, out, kPackedBytesMax, 0);
    }
    close(fd);
    return size > 0 && static_cast<size_t>(size) < kPackedBytesMax ? size : -1;
}

// What the program knows of each row of score_table, moved with it by score_insert: whether it
// is a result of this run, and the form in which this run last put it on disk.
struct RowMark {
    bool ours;
    bool on_disk;
    ScoreEntry written;
};
RowMark row_marks[kScoreTables][kScoreRanks];

void clear_marks()
{
    for (auto& table : row_marks)
        for (RowMark& mark : table)
            mark = RowMark{};
}

bool same_entry(const ScoreEntry& a, const ScoreEntry& b)
{
    return std::strcmp(a.name, b.name) == 0 && a.score == b.score && a.accuracy == b.accuracy &&
           a.saved == b.saved && a.lost == b.lost;
}

// A result of this run that the disk does not hold as it now stands.
bool unsaved_rows()
{
    for (int d = 0; d < kScoreTables; ++d)
        for (int r = 0; r < kScoreRanks; ++r) {
            const RowMark& mark = row_marks[d][r];
            if (mark.ours && (!mark.on_disk || !same_entry(mark.written, score_table[d][r])))
                return true;
        }
    return false;
}

// Whether result goes ahead of e: a higher score, or an equal score with more saved, or both
// equal with fewer lost. A result equal in all three goes below.
bool ranks_above(const ScoreEntry& result, const ScoreEntry& e)
{
    return result.score > e.score || (result.score == e.score && result.saved > e.saved) ||
           (result.score == e.score && result.saved == e.saved && result.lost < e.lost);
}

// Inserts entry into rows (count of them in use, room for more) by the ranking; answers the
// new count.
int insert_ranked(ScoreEntry* rows, int count, const ScoreEntry& entry)
{
    int at = 0;
    while (at < count && !ranks_above(entry, rows[at]))
        ++at;
    for (int i = count; i > at; --i)
        rows[i] = rows[i - 1];
    rows[at] = entry;
    return count + 1;
}

// The tables on disk with this run's results put in: each result the disk holds in the form
// this run last wrote is taken out, then every result of this run goes in by its rank.
void merge_into(ScoreEntry disk[kScoreTables][kScoreRanks])
{
    for (int d = 0; d < kScoreTables; ++d) {
        ScoreEntry rows[2 * kScoreRanks];
        int count = 0;
        bool taken[kScoreRanks] = {};
        for (int r = 0; r < kScoreRanks; ++r) {
            const RowMark& mark = row_marks[d][r];
            if (!mark.ours || !mark.on_disk)
                continue;
            for (int i = 0; i < kScoreRanks; ++i)
                if (!taken[i] && same_entry(disk[d][i], mark.written)) {
                    taken[i] = true;
                    break;
                }
        }
        for (int i = 0; i < kScoreRanks; ++i)
            if (!taken[i])
                rows[count++] = disk[d][i];
        for (int r = 0; r < kScoreRanks; ++r)
            if (row_marks[d][r].ours)
                count = insert_ranked(rows, count, score_table[d][r]);
        for (int r = 0; r < kScoreRanks; ++r)
            disk[d][r] = rows[r];   // never fewer than five: the disk's rows are five
    }
}

void encode_tables(const ScoreEntry tables[kScoreTables][kScoreRanks], int32_t extra,
                   uint8_t out[kScoresFileBytes]);
bool decode_tables(const uint8_t in[kScoresFileBytes], ScoreEntry tables[kScoreTables][kScoreRanks],
                   int32_t* extra);

// The content to write: the disk's tables merged with this run's results when the disk holds a
// good file, the tables in memory otherwise. False when there is nothing to write: the disk
// already holds everything this run added.
bool content_to_save(const char* target, uint8_t out[kScoresFileBytes])
{
    uint8_t disk_content[kScoresFileBytes];
    ScoreEntry disk[kScoreTables][kScoreRanks];
    int32_t extra = 0;
    if (!read_content(target, disk_content) || !decode_tables(disk_content, disk, &extra)) {
        encode_tables(score_table, scores_extra, out);
        return true;
    }
    if (!unsaved_rows())
        return false;
    merge_into(disk);
    encode_tables(disk, extra, out);
    return true;
}

void mark_saved()
{
    for (int d = 0; d < kScoreTables; ++d)
        for (int r = 0; r < kScoreRanks; ++r) {
            RowMark& mark = row_marks[d][r];
            if (mark.ours) {
                mark.on_disk = true;
                mark.written = score_table[d][r];
            }
        }
}

}  // namespace

const char* scores_difficulty_name(int difficulty)
{
    return (difficulty >= 0 && difficulty < kScoreTables) ? kDifficultyNames[difficulty] : "";
}

void scores_defaults()
{
    for (auto& table : score_table) {
        for (int rank = 0; rank < kScoreRanks; ++rank) {
            ScoreEntry& e = table[rank];
            e = ScoreEntry{};
            std::memcpy(e.name, kDefaultRows[rank].name, kNameBytes);
            e.score = kDefaultRows[rank].score;
        }
    }
    scores_extra = 0;
    clear_marks();
}

uint32_t scores_check_value(const uint8_t* bytes, int n)
{
    uint32_t h = kCheckSeed;
    for (int i = 0; i < n; ++i) {
        h += bytes[i];
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

namespace {

void encode_tables(const ScoreEntry tables[kScoreTables][kScoreRanks], int32_t extra,
                   uint8_t out[kScoresFileBytes])
{
    uint8_t* p = out;
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            const ScoreEntry& e = tables[d][r];
            std::memcpy(p, e.name, kNameBytes);
            p += kNameBytes;
            p = put32(p, e.score);
            p = put32(p, e.accuracy);
            *p++ = e.saved;
            *p++ = e.lost;
        }
        if (d == kExtraAfterTable)
            p = put32(p, extra);
    }
    put32(p, static_cast<int32_t>(scores_check_value(out, kCheckOffset)));
}

bool decode_tables(const uint8_t in[kScoresFileBytes], ScoreEntry tables[kScoreTables][kScoreRanks],
                   int32_t* extra)
{
    if (static_cast<uint32_t>(get32(in + kCheckOffset)) != scores_check_value(in, kCheckOffset))
        return false;
    const uint8_t* p = in;
    for (int d = 0; d < kScoreTables; ++d) {
        for (int r = 0; r < kScoreRanks; ++r) {
            ScoreEntry& e = tables[d][r];
            std::memcpy(e.name, p, kNameBytes);
            e.name[kNameBytes] = '\0';
            p += kNameBytes;
            e.score = get32(p);
            e.accuracy = get32(p + 4);
            e.saved = p[8];
            e.lost = p[9];
            p += 10;
        }
        if (d == kExtraAfterTable) {
            *extra = get32(p);
            p += 4;
        }
    }
    return true;
}

}  // namespace

void scores_encode(uint8_t out[kScoresFileBytes]) { encode_tables(score_table, scores_extra, out); }

bool scores_decode(const uint8_t in[kScoresFileBytes])
{
    if (!decode_tables(in, score_table, &scores_extra))
        return false;
    clear_marks();   // tables from elsewhere: none of their rows is a result of this run
    return true;
}

bool scores_file_content(uint8_t out[kScoresFileBytes])
{
    return read_content(kScoresFile, out);
}

void scores_load()
{
    file_save_tidy(kScoresFile);
    uint8_t content[kScoresFileBytes];
    if (!scores_file_content(content) || !scores_decode(content))
        scores_defaults();
}

bool scores_save()
{
    // One save at a time in this program: a signal's or a lost display's shutdown saves from
    // another thread. The directory's lock keeps other copies of the game out of the
    // read-merge-write.
    static std::mutex saving;
    const std::lock_guard<std::mutex> hold(saving);
    char target[PATH_MAX];
    uint8_t content[kScoresFileBytes];
    uint8_t packed[kPackedBytesMax];
    if (!file_save_target(kScoresFile, target)) {
        std::fprintf(stderr, "%s is not a file that can be replaced: the scores are not saved\n", kScoresFile);
        return false;
    }
    DirectoryLock lock = directory_lock(target);
    const bool wanted = content_to_save(target, content);
    const long size = wanted ? pack_in_memory(content, packed) : 0;
    const bool good = !wanted || (size > 0 && file_save(target, packed, static_cast<size_t>(size)));
    directory_unlock(&lock);
    if (!good) {
        std::fprintf(stderr, "%s could not be saved: %s\n", kScoresFile, std::strerror(errno));
        return false;
    }
    mark_saved();
    return true;
}

int score_insert(const ScoreEntry& result)
{
    ScoreEntry* table = score_table[setting(SET_DIFFICULTY)];
    int rank = 0;
    // Ahead of the first entry it beats.
    while (rank < kScoreRanks && !ranks_above(result, table[rank]))
        ++rank;
    if (rank == kScoreRanks)
        return 0;
    RowMark* marks = row_marks[setting(SET_DIFFICULTY)];
    for (int i = kScoreRanks - 1; i > rank; --i) {
        table[i] = table[i - 1];
        marks[i] = marks[i - 1];
    }
    table[rank] = result;
    table[rank].name[0] = '\0';
    marks[rank] = RowMark{.ours = true, .on_disk = false, .written = {}};
    return rank + 1;
}
