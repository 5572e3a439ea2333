// The recording format at its edges: run counts where the count takes one more byte, a writer
// whose buffer runs out, a header that disagrees with its ticks, and a last game's file cut
// anywhere in its header.
#include <gtest/gtest.h>

#include "record/game_carry.h"
#include "record/hostile_recordings.h"
#include "record/recording.h"
#include "record/recording_read.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/version.h"
#include "support/scenario.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool same_tick(const TickInput& a, const TickInput& b)
{
    return a.buttons == b.buttons && a.key_value == b.key_value && a.key_code == b.key_code &&
           a.key_char == b.key_char && a.joy_first_button == b.joy_first_button && a.held == b.held &&
           a.frame_before == b.frame_before && a.clock_jump == b.clock_jump;
}

// A tick that changes nothing after before and types nothing: what runs are made of.
TickInput quiet_after(const TickInput& before, bool frame)
{
    TickInput t = before;
    t.key_value = t.key_code = 0;
    t.key_char = 0;
    t.frame_before = frame;
    t.clock_jump = 0;
    return t;
}

// A quiet tick from the start of a stream.
TickInput idle(bool frame)
{
    TickInput start{};
    start.joy_first_button = -1;   // as the input layer starts
    return quiet_after(start, frame);
}

// A tick that changes every field, so it takes the most bytes a tick can; its clock jumps by
// each of the jumps that take the most and fewest bytes, either way.
TickInput busy(int i)
{
    constexpr int32_t kJumps[] = {INT32_MIN, INT32_MAX, -1, 1, 63, -64, 64};
    const int32_t jump = kJumps[i % 7];
    // As readkey() reports a key: its scancode in the high byte, its character in the low one.
    const int code = 1 + i % 100;
    const char character = static_cast<char>('a' + i % 26);
    return TickInput{.buttons = 1 + i % 120, .key_value = code << 8 | character, .key_code = code,
                     .key_char = character, .joy_first_button = i % 7,
                     .held = 1u + static_cast<unsigned>(i % 250), .frame_before = i % 2 == 0,
                     .clock_jump = jump};
}

std::vector<TickInput> read_all(const uint8_t* body, size_t size, bool* whole)
{
    TickReader r;
    tick_reader_start(&r, body, size);
    std::vector<TickInput> out;
    TickInput t;
    while (tick_reader_next(&r, &t))
        out.push_back(t);
    *whole = r.at == r.size;
    return out;
}

void expect_same_ticks(const std::vector<TickInput>& got, const std::vector<TickInput>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        ASSERT_TRUE(same_tick(got[i], want[i])) << "tick " << i;
}

// A header as the game writes one: its own settings and tables, and for a last game the state
// it carries from the title (the reader refuses values no game could have left).
RecordingHeader header_of_this_game(uint8_t flags)
{
    RecordingHeader h = (flags & RECORDING_FROM_GAME) ? hostile::from_game([] {}) : hostile::start_up_header();
    h.seed = 0x1234abcd;
    return h;
}

// The file recording_write makes of header and writer.
std::vector<uint8_t> file_of(const RecordingHeader& header, const TickWriter& writer)
{
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(recording_write(f, header, writer));
    std::fclose(f);
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

struct Written {
    std::vector<uint8_t> buffer;
    TickWriter writer;
};

// Ticks written into a buffer of the given room, finished.
void write_ticks(Written* w, const std::vector<TickInput>& ticks, size_t capacity)
{
    w->buffer.assign(capacity, 0);
    tick_writer_start(&w->writer, w->buffer.data(), capacity);
    for (const TickInput& t : ticks)
        tick_writer_add(&w->writer, t);
    tick_writer_finish(&w->writer);
}

// A run of N alike ticks is stored as one tick and a count of the N - 1 more; the count takes
// seven bits a byte, so these lengths are where it needs a byte more, or the run is a single.
TEST(RecordingRuns, CountsAtTheirByteBoundariesReadBackAsTheyWereWritten)
{
    struct Case {
        uint32_t more;                    // the count stored: ticks in the run after the first
        std::vector<uint8_t> count_bytes;
    };
    const Case kCases[] = {
        {.more = 1, .count_bytes = {0x01}},
        {.more = 127, .count_bytes = {0x7f}},
        {.more = 128, .count_bytes = {0x80, 0x01}},
        {.more = 129, .count_bytes = {0x81, 0x01}},
        {.more = 16383, .count_bytes = {0xff, 0x7f}},
        {.more = 16384, .count_bytes = {0x80, 0x80, 0x01}},
    };
    for (const Case& c : kCases) {
        // The run in the middle of the stream and as its very last ticks.
        for (const bool last : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.more << " more ticks" << (last ? ", ending the stream" : ""));
            // Busy ticks whose clock keeps time, so that each takes eight bytes.
            TickInput first = busy(3);
            TickInput after = busy(8);
            first.clock_jump = after.clock_jump = 0;
            std::vector<TickInput> ticks = {first};
            ticks.insert(ticks.end(), c.more + 1, quiet_after(first, true));
            if (!last)
                ticks.push_back(after);
            Written w;
            write_ticks(&w, ticks, 4096);
            ASSERT_FALSE(w.writer.full);
            // After the first tick (flags, buttons, key event, held keys, joystick): the run's
            // flags, then its count.
            const size_t at = 8;
            ASSERT_GT(w.writer.used, at + c.count_bytes.size());
            EXPECT_EQ(w.buffer[at], TICK_FRAME | TICK_RUN);
            const std::vector<uint8_t> count(w.buffer.begin() + at + 1,
                                             w.buffer.begin() + static_cast<long>(at + 1 + c.count_bytes.size()));
            EXPECT_EQ(count, c.count_bytes);
            EXPECT_EQ(w.writer.used, at + 1 + c.count_bytes.size() + (last ? 0 : 8));
            bool whole = false;
            expect_same_ticks(read_all(w.buffer.data(), w.writer.used, &whole), ticks);
            EXPECT_TRUE(whole);
        }
    }
}

// Ticks of every size, runs of every length: a writer must never write past its buffer,
// whatever room it has, must stop at a whole tick, and must say it stopped.
TEST(RecordingWriter, AFullBufferKeepsTheFirstTicksWholeAndWritesNothingPastItsEnd)
{
    std::vector<TickInput> ticks;
    for (int i = 0; i < 60; ++i) {
        // Runs of 1 to 300 ticks, their counts from none to two bytes, each closed by a tick
        // that changes everything.
        const TickInput before = i == 0 ? idle(false) : busy(i - 1);
        ticks.insert(ticks.end(), static_cast<size_t>(1 + i * 37 % 300), quiet_after(before, i % 3 == 0));
        ticks.push_back(busy(i));
    }
    constexpr size_t kGuard = 64;
    constexpr uint8_t kGuardByte = 0xa5;
    for (size_t capacity = 0; capacity < 200; ++capacity) {
        SCOPED_TRACE(testing::Message() << "room for " << capacity << " bytes");
        std::vector<uint8_t> buffer(capacity + kGuard, kGuardByte);
        TickWriter writer;
        tick_writer_start(&writer, buffer.data(), capacity);
        for (const TickInput& t : ticks) {
            tick_writer_add(&writer, t);
            ASSERT_LE(writer.used, capacity) << "written past the buffer after tick " << writer.ticks;
        }
        tick_writer_finish(&writer);
        for (size_t i = capacity; i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], kGuardByte) << "written past the buffer at byte " << i;
        ASSERT_LE(writer.used, capacity);
        ASSERT_TRUE(writer.full);
        bool whole = false;
        const std::vector<TickInput> kept = read_all(buffer.data(), writer.used, &whole);
        EXPECT_TRUE(whole);
        ASSERT_EQ(kept.size(), writer.ticks);
        expect_same_ticks(kept, {ticks.begin(), ticks.begin() + writer.ticks});
    }
}

TEST(RecordingWriter, TheHeaderSaysWhenTheBufferRanOutAndTheFileStillReads)
{
    const std::vector<TickInput> ticks = {busy(1), idle(false), idle(false), busy(2), busy(3), idle(true)};
    for (const bool runs_out : {false, true}) {
        SCOPED_TRACE(runs_out ? "the buffer runs out" : "room for every tick");
        Written w;
        write_ticks(&w, ticks, runs_out ? 24 : 4096);
        ASSERT_EQ(w.writer.full, runs_out);
        const std::vector<uint8_t> file = file_of(header_of_this_game(0), w.writer);
        CheckedRecording checked;
        ASSERT_EQ(recording_decode(file.data(), file.size(), &checked), RECORDING_OK);
        EXPECT_EQ((checked.header.flags & RECORDING_CUT_SHORT) != 0, runs_out);
        EXPECT_EQ(checked.header.ticks, w.writer.ticks);
        EXPECT_EQ(checked.header.ticks < ticks.size(), runs_out);
    }
}

// A header whose count, length or check value disagrees with the ticks after it, its own check
// value made to match: the file is refused all the same.
TEST(RecordingReader, AHeaderThatDisagreesWithItsTicksIsRefused)
{
    std::vector<TickInput> ticks(300, idle(false));
    ticks.push_back(busy(4));
    ticks.push_back(idle(true));
    Written w;
    write_ticks(&w, ticks, 4096);
    const std::vector<uint8_t> good = file_of(header_of_this_game(0), w.writer);
    CheckedRecording checked;
    ASSERT_EQ(recording_decode(good.data(), good.size(), &checked), RECORDING_OK);
    ASSERT_EQ(checked.header.ticks, ticks.size());
    const std::vector<uint8_t> body(good.end() - static_cast<long>(checked.body_bytes), good.end());

    struct Case {
        const char* what;
        void (*change)(RecordingHeader* h);
        RecordingProblem problem;
    };
    const Case kCases[] = {
        {"one tick more than the body holds", [](RecordingHeader* h) { h->ticks += 1; }, RECORDING_BODY_DAMAGED},
        {"one tick fewer", [](RecordingHeader* h) { h->ticks -= 1; }, RECORDING_BODY_DAMAGED},
        {"no ticks", [](RecordingHeader* h) { h->ticks = 0; }, RECORDING_BODY_DAMAGED},
        {"a count that wraps", [](RecordingHeader* h) { h->ticks += 0x80000000u; }, RECORDING_BODY_DAMAGED},
        {"a body a byte longer than the file", [](RecordingHeader* h) { h->body_bytes += 1; }, RECORDING_BODY_CUT},
        {"a body a byte shorter: a byte past its end", [](RecordingHeader* h) { h->body_bytes -= 1; },
         RECORDING_BODY_DAMAGED},
        {"another check value", [](RecordingHeader* h) { h->body_check ^= 1; }, RECORDING_BODY_DAMAGED},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        RecordingHeader h = checked.header;
        c.change(&h);
        uint8_t head[kRecordingHeaderMax];
        const size_t n = recording_header_encode(h, head);
        std::vector<uint8_t> file(head, head + n);
        file.insert(file.end(), body.begin(), body.end());
        CheckedRecording out;
        EXPECT_EQ(recording_decode(file.data(), file.size(), &out), c.problem);
    }
}

// A last game carries its start in the header; a file cut anywhere before its ticks, the
// carried state's length included, is cut short, not damaged, and one cut in its ticks too.
TEST(RecordingReader, ALastGameCutAnywhereIsCutShort)
{
    const std::vector<TickInput> ticks = {busy(1), idle(false), idle(false), busy(2)};
    for (const uint8_t flags : {uint8_t{0}, uint8_t{RECORDING_FROM_GAME}}) {
        SCOPED_TRACE(flags ? "a last game" : "a session");
        Written w;
        write_ticks(&w, ticks, 4096);
        const std::vector<uint8_t> good = file_of(header_of_this_game(flags), w.writer);
        CheckedRecording checked;
        ASSERT_EQ(recording_decode(good.data(), good.size(), &checked), RECORDING_OK);
        const size_t header_bytes = good.size() - checked.body_bytes;
        for (size_t cut = 0; cut < good.size(); ++cut) {
            const RecordingProblem want = cut == 0              ? RECORDING_EMPTY
                                          : cut < 4             ? RECORDING_NOT_ONE
                                          : cut < header_bytes  ? RECORDING_HEADER_CUT
                                                                : RECORDING_BODY_CUT;
            CheckedRecording out;
            ASSERT_EQ(recording_decode(good.data(), cut, &out), want) << "cut after " << cut << " bytes";
        }
    }
    scenario_switch(&none_screen);   // the last game's header was taken from the harness's title
}

}  // namespace
