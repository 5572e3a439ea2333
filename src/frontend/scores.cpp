// The high-score tables: the defaults, inserting a result, and "scores.save" with its check
// value, replaced whole on every save so that a crash or a full disk never loses it.
#include "frontend/scores.h"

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
#include <sys/stat.h>
#include <unistd.h>

ScoreEntry score_table[kScoreTables][kScoreRanks];
int32_t scores_extra = 0;

namespace {

constexpr char kScoresFile[] = "scores.save";
constexpr char kTempSuffix[] = ".tmp";   // the temporary file beside the one it replaces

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

// Something already at the temporary file's name that opening for writing would block on
// (a pipe) or that is no file at all. A device is let through: its writes fail or its
// read-back does, and the old scores stay.
bool temp_unusable(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode);
}

bool write_content(const char* path, const uint8_t content[kScoresFileBytes])
{
    if (temp_unusable(path))
        return false;
    PACKFILE* f = pack_fopen(path, "wp");
    if (!f)
        return false;
    const long n = pack_fwrite(content, kScoresFileBytes, f);
    const bool failed = pack_ferror(f) != 0;
    // The library does not report every failed write at close; the read-back below does.
    const bool closed = pack_fclose(f) == 0;
    return n == kScoresFileBytes && !failed && closed;
}

// Pushes the file's data to the disk before it replaces the old one.
bool flush_to_disk(const char* path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// Makes the rename in the directory holding path durable.
void flush_directory(const char* path)
{
    char dir[PATH_MAX];
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(dir, ".");
    } else {
        const size_t length = slash == path ? 1 : static_cast<size_t>(slash - path);
        std::memcpy(dir, path, length);
        dir[length] = '\0';
    }
    const int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    fsync(fd);   // best effort: the rename itself is already done
    close(fd);
}

// Where the save goes: "scores.save" itself, or the regular file a link of that name points
// to (the link stays a link). False when the name holds something that is not a scores file
// (a directory, a pipe, a device, a broken link): the save then leaves it alone.
bool save_target(char out[PATH_MAX])
{
    struct stat st;
    if (lstat(kScoresFile, &st) != 0) {
        if (errno != ENOENT)
            return false;
        std::strcpy(out, kScoresFile);
        return true;
    }
    if (S_ISREG(st.st_mode)) {
        std::strcpy(out, kScoresFile);
        return true;
    }
    return S_ISLNK(st.st_mode) && realpath(kScoresFile, out) && is_regular(out);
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

void scores_encode(uint8_t out[kScoresFileBytes])
{
    uint8_t* p = out;
    for (int d = 0; d < kScoreTables; ++d) {
        for (const ScoreEntry& e : score_table[d]) {
            std::memcpy(p, e.name, kNameBytes);
            p += kNameBytes;
            p = put32(p, e.score);
            p = put32(p, e.accuracy);
            *p++ = e.saved;
            *p++ = e.lost;
        }
        if (d == kExtraAfterTable)
            p = put32(p, scores_extra);
    }
    put32(p, static_cast<int32_t>(scores_check_value(out, kCheckOffset)));
}

bool scores_decode(const uint8_t in[kScoresFileBytes])
{
    if (static_cast<uint32_t>(get32(in + kCheckOffset)) != scores_check_value(in, kCheckOffset))
        return false;
    const uint8_t* p = in;
    for (int d = 0; d < kScoreTables; ++d) {
        for (ScoreEntry& e : score_table[d]) {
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
            scores_extra = get32(p);
            p += 4;
        }
    }
    return true;
}

bool scores_file_content(uint8_t out[kScoresFileBytes])
{
    return read_content(kScoresFile, out);
}

void scores_load()
{
    uint8_t content[kScoresFileBytes];
    if (!scores_file_content(content) || !scores_decode(content))
        scores_defaults();
}

void scores_save()
{
    // One save at a time: a signal's or a lost display's shutdown saves from another thread.
    static std::mutex saving;
    const std::lock_guard<std::mutex> hold(saving);
    char target[PATH_MAX];
    char temp[PATH_MAX + sizeof kTempSuffix];
    if (!save_target(target))
        return;
    std::snprintf(temp, sizeof temp, "%s%s", target, kTempSuffix);

    uint8_t content[kScoresFileBytes];
    uint8_t written[kScoresFileBytes];
    scores_encode(content);
    // Only a temporary file that reads back exactly as meant, and is on the disk, replaces the
    // old one; otherwise it goes and the old file stays as it was.
    const bool good = write_content(temp, content) && read_content(temp, written) &&
                      std::memcmp(content, written, sizeof content) == 0 && flush_to_disk(temp) &&
                      std::rename(temp, target) == 0;
    if (!good) {
        unlink(temp);   // never a directory: unlink leaves those alone
        return;
    }
    flush_directory(target);
}

int score_insert(const ScoreEntry& result)
{
    ScoreEntry* table = score_table[setting(SET_DIFFICULTY)];
    int rank = 0;
    // Ahead of the first entry it beats: a higher score, or an equal score with more saved,
    // or both equal with fewer lost. A result equal in all three goes below.
    for (; rank < kScoreRanks; ++rank) {
        const ScoreEntry& e = table[rank];
        if (result.score > e.score || (result.score == e.score && result.saved > e.saved) ||
            (result.score == e.score && result.saved == e.saved && result.lost < e.lost))
            break;
    }
    if (rank == kScoreRanks)
        return 0;
    for (int i = kScoreRanks - 1; i > rank; --i)
        table[i] = table[i - 1];
    table[rank] = result;
    table[rank].name[0] = '\0';
    return rank + 1;
}
