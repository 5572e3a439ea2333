// Fuzzes recordings as --play, --timedemo and the replayer read them, past their check values:
// before an input is read, its header's and its tables' check values, the body's length and
// the body's check value are set over the mutated bytes, so that mutations reach the settings,
// the carried state and the ticks. An accepted recording plays headless through the real
// screens for a bounded number of ticks, and the world must hold together after it; a refused
// one is refused by the harness too when it is its start that is wrong, and its line holds
// nothing a terminal would act on.
//
// With VORPLEX_FUZZ_WRITE_SEEDS=DIR set, it writes the crafted recordings of the recording
// tests into DIR (one file each) and ends: run.sh makes them seeds.
#include "fuzz_dir.h"

#include "record/hostile_recordings.h"
#include "record/recording_read.h"
#include "support/scenario.h"
#include "support/world_checks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The title's intro and "Play", or a game's first seconds: enough to reach the code that reads
// what a recording carries, few enough for hundreds of inputs a minute under the sanitizers.
constexpr uint32_t kPlayMost = 250;

// Where the header's fields sit, from the file's own carried-state length.
constexpr size_t kSettingsAt = 4 + 2 + kRecordingVersionBytes + 1 + 4 + 1;
constexpr size_t kScoresAt = kSettingsAt + 4 * SET_COUNT + 2;
constexpr size_t kCarryLengthAt = kScoresAt + kScoresFileBytes;

uint32_t get_u16(const uint8_t* p) { return p[0] | uint32_t{p[1]} << 8; }

void put_u32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The check values and the body's length made to fit the bytes, where the bytes are long
// enough to have them.
void fit_check_values(std::vector<uint8_t>* file)
{
    std::vector<uint8_t>& f = *file;
    if (f.size() < kCarryLengthAt + 2)
        return;
    uint8_t* scores = f.data() + kScoresAt;
    const uint32_t tables = scores_check_value(scores, kScoresFileBytes - 4);
    for (int i = 0; i < 4; ++i)   // big-endian, as scores.save keeps it
        scores[kScoresFileBytes - 1 - i] = static_cast<uint8_t>(tables >> (8 * i));
    const size_t counts_at = kCarryLengthAt + 2 + get_u16(f.data() + kCarryLengthAt);
    const size_t body_at = counts_at + 16;
    if (f.size() < body_at)
        return;
    const size_t body = f.size() - body_at;
    put_u32(f.data() + counts_at + 4, static_cast<uint32_t>(body));
    put_u32(f.data() + counts_at + 8, recording_check_value(f.data() + body_at, body));
    put_u32(f.data() + counts_at + 12, recording_check_value(f.data(), counts_at + 12));
}

[[noreturn]] void fail(const char* what, const std::vector<uint8_t>& file)
{
    std::fprintf(stderr, "%s (%zu bytes)\n", what, file.size());
    std::abort();
}

void write_seeds(const char* dir)
{
    scenario_start();
    int n = 0;
    for (const HostileRecording& r : hostile_recordings()) {
        const std::string path = std::string(dir) + "/hostile_" + std::to_string(n++) + ".vrec";
        fuzz_write_file(path.c_str(), r.bytes.data(), r.bytes.size());
    }
    std::printf("%d crafted recordings written into %s\n", n, dir);
    std::exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* seeds = std::getenv("VORPLEX_FUZZ_WRITE_SEEDS");
    if (seeds && *seeds)
        write_seeds(seeds);
    fuzz_start();
    scenario_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file(data, data + size);
    fit_check_values(&file);
    CheckedRecording checked;
    const RecordingProblem problem = recording_decode(file.data(), file.size(), &checked);
    if (problem != RECORDING_OK) {
        char line[1024];
        recording_problem_line(line, sizeof line, "fuzz.vrec", problem, checked);
        for (const char* c = line; *c; ++c)
            if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) >= 0x7f)
                fail("a refusal line holds a byte a terminal would act on", file);
        const bool start_wrong = problem == RECORDING_BAD_SETTING || problem == RECORDING_IMPOSSIBLE_START;
        if (start_wrong && session_start(checked.header, nullptr))
            fail("the harness took a start that the reader refused", file);
        return 0;
    }
    const uint32_t expected = checked.header.ticks < kPlayMost ? checked.header.ticks : kPlayMost;
    if (hostile_play(checked, kPlayMost) != expected)
        fail("an accepted recording did not play all its ticks", file);
    const std::string broken = world_broken();
    if (!broken.empty()) {
        std::fprintf(stderr, "after an accepted recording: %s\n", broken.c_str());
        fail("the world does not hold together", file);
    }
    return 0;
}
