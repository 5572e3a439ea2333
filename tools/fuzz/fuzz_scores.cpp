// Fuzzes "scores.save" as start-up reads it. The first byte picks the road: odd, the rest is
// the file on disk as it is (the library's unpacker, then the check value); even, the rest is
// the unpacked content with a matching check value, packed as the game packs it, which must
// load and encode back to the very same bytes. Either way the tables are the file's or the
// defaults, and nothing is read outside the content.
#include "fuzz_dir.h"

#include "frontend/scores.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kCheckAt = kScoresFileBytes - 4;   // the check value ends the content

bool check_value_matches(const uint8_t content[kScoresFileBytes])
{
    const uint8_t* p = content + kCheckAt;
    const uint32_t stored = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) |
                            uint32_t{p[3]};
    return stored == scores_check_value(content, kCheckAt);
}

bool tables_are_defaults()
{
    uint8_t loaded[kScoresFileBytes];
    uint8_t defaults[kScoresFileBytes];
    scores_encode(loaded);
    scores_defaults();
    scores_encode(defaults);
    return std::memcmp(loaded, defaults, sizeof loaded) == 0;
}

void load_raw_file(const uint8_t* data, size_t size)
{
    fuzz_write_file("scores.save", data, size);
    scores_load();
    uint8_t loaded[kScoresFileBytes];
    scores_encode(loaded);
    uint8_t content[kScoresFileBytes];
    const bool valid = scores_file_content(content) && check_value_matches(content);
    if (valid ? std::memcmp(loaded, content, sizeof loaded) != 0 : !tables_are_defaults()) {
        std::fputs(valid ? "a valid file did not load as written\n"
                         : "a damaged file did not give the default tables\n", stderr);
        std::abort();
    }
}

void load_packed_content(const uint8_t* data, size_t size)
{
    uint8_t content[kScoresFileBytes] = {};
    std::memcpy(content, data, size < sizeof content ? size : sizeof content);
    const uint32_t check = scores_check_value(content, kCheckAt);
    for (int i = 0; i < 4; ++i)
        content[kScoresFileBytes - 1 - i] = static_cast<uint8_t>(check >> (8 * i));
    PACKFILE* f = pack_fopen("scores.save", "wp");
    if (!f)
        std::abort();
    pack_fwrite(content, kScoresFileBytes, f);
    pack_fclose(f);

    scores_defaults();
    scores_load();
    uint8_t again[kScoresFileBytes];
    scores_encode(again);
    if (std::memcmp(content, again, sizeof again) != 0) {
        std::fputs("a file with a matching check value did not load as written\n", stderr);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::memset(score_table, 0x5a, sizeof score_table);   // nothing of the last input survives
    if (data[0] & 1) {
        load_raw_file(data + 1, size - 1);
    } else {
        load_packed_content(data + 1, size - 1);
    }
    return 0;
}
