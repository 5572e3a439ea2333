// Reads a recording: checks every part before a tick plays, then hands the ticks out in order.
#include "record/recording_read.h"

#include "record/game_carry.h"
#include "shell/printable_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/version.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <allegro.h>
#include <sys/stat.h>

namespace {

// Reads the file's fields in order; any read past the end marks the reader short.
struct In {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;
    bool short_read = false;

    int u8()
    {
        if (at >= size) {
            short_read = true;
            return 0;
        }
        return bytes[at++];
    }
    int u16()
    {
        const int lo = u8();
        return lo | u8() << 8;
    }
    uint32_t u32()
    {
        const uint32_t lo = static_cast<uint32_t>(u16());
        return lo | static_cast<uint32_t>(u16()) << 16;
    }
    void take(void* out, size_t n)
    {
        if (at > size || size - at < n) {
            short_read = true;
            at = size;
            return;
        }
        std::memcpy(out, bytes + at, n);
        at += n;
    }
};

// The lines the player sees, after the file's name.
constexpr const char* kProblemText[RECORDING_PROBLEM_COUNT] = {
    "is a good recording",
    "cannot be read",
    "is a directory, not a recording",
    "is empty, not a recording",
    "is not a recording",
    "is a recording of another format",
    "is cut short: its header is incomplete",
    "is damaged: its header does not match its check value",
    "was recorded by another version of the game",
    "is cut short: some of its ticks are missing",
    "is damaged: its ticks do not match their check value",
    "is longer than this game can play back",
    "holds a setting this game does not take",
    "is damaged: it starts from a state no game can leave behind",
    "is damaged: its ticks hold input no game can record",
};

constexpr uint8_t kKnownRecordingFlags = RECORDING_FROM_GAME | RECORDING_CUT_SHORT;
constexpr uint8_t kKnownTickFlags =
    TICK_FRAME | TICK_BUTTONS | TICK_KEY | TICK_HELD | TICK_JOY | TICK_RUN | TICK_CLOCK;
constexpr int kEveryButton = BUTTON_LEFT | BUTTON_RIGHT | BUTTON_UP | BUTTON_DOWN | BUTTON_FIRE_LEFT |
                             BUTTON_FIRE_RIGHT | BUTTON_FIRE_DOWN;

RecordingProblem decode_header(In& in, CheckedRecording* out)
{
    RecordingHeader& h = out->header;
    h = RecordingHeader{};
    char magic[sizeof kRecordingMagic];
    in.take(magic, sizeof magic);
    if (in.short_read || std::memcmp(magic, kRecordingMagic, sizeof magic) != 0)
        return RECORDING_NOT_ONE;
    out->format = in.u16();
    if (in.short_read)
        return RECORDING_HEADER_CUT;
    if (out->format != kRecordingFormat)
        return RECORDING_OTHER_FORMAT;
    in.take(h.version, sizeof h.version);
    h.version[sizeof h.version - 1] = '\0';
    h.flags = static_cast<uint8_t>(in.u8());
    h.seed = in.u32();
    // A count that does not fit says the header is damaged, unless the file ends first.
    const int setting_count = in.u8();
    for (int32_t& v : h.settings)
        v = static_cast<int32_t>(in.u32());
    const int scores_bytes = in.u16();
    if (!in.short_read && (setting_count != SET_COUNT || scores_bytes != kScoresFileBytes))
        return RECORDING_HEADER_DAMAGED;
    in.take(h.scores, sizeof h.scores);
    // A recording from start-up carries nothing over; one from "Play" carries the game's start.
    const int carry = in.u16();
    const int carry_expected = (h.flags & RECORDING_FROM_GAME) ? kGameCarryBytes : 0;
    if (!in.short_read && carry != carry_expected)
        return RECORDING_HEADER_DAMAGED;
    h.carry_bytes = static_cast<uint16_t>(carry);
    in.take(h.carry, static_cast<size_t>(carry));
    h.ticks = in.u32();
    h.body_bytes = in.u32();
    h.body_check = in.u32();
    const size_t checked = in.at;
    const uint32_t check = in.u32();
    if (in.short_read)
        return RECORDING_HEADER_CUT;
    if (check != recording_check_value(in.bytes, checked))
        return RECORDING_HEADER_DAMAGED;
    if (std::strcmp(h.version, kGameVersion) != 0)
        return RECORDING_OTHER_GAME;
    return recording_start_check(h);
}

// The first setting the game would not hold, or SET_COUNT when every one is good.
int first_bad_setting(const RecordingHeader& h)
{
    for (int i = 0; i < SET_COUNT; ++i)
        if (!setting_accepted(static_cast<SettingId>(i), h.settings[i]))
            return i;
    return SET_COUNT;
}

// What the input layer can hand out: the ButtonMask's bits, a key the library has a scancode
// for (a typed one carries its character in the low byte), a joystick button it numbers or
// none.
bool tick_possible(const TickInput& t)
{
    return (t.buttons & ~kEveryButton) == 0 && t.key_code >= 0 && t.key_code < KEY_MAX &&
           (t.key_value >> 8) < KEY_MAX && static_cast<unsigned char>(t.key_char) == (t.key_value & 0xff) &&
           t.joy_first_button >= -1 && t.joy_first_button < kJoyButtonsMax;
}

// Every tick must read whole, be one the game could record, and add up to as many as the
// header says. A run counts by its length at once, so the walk is one step a record.
RecordingProblem ticks_match(const CheckedRecording& file)
{
    TickReader r;
    tick_reader_start(&r, file.body, file.body_bytes);
    TickInput tick;
    uint64_t count = 0;
    while (count <= file.header.ticks && tick_reader_next(&r, &tick)) {
        if (!tick_possible(tick))
            return RECORDING_IMPOSSIBLE_TICKS;
        count += 1 + uint64_t{r.repeats_left};
        r.repeats_left = 0;
    }
    return r.at == r.size && count == file.header.ticks ? RECORDING_OK : RECORDING_BODY_DAMAGED;
}

// The tick the input layer takes next, once.
TickInput next_tick = {};
bool next_tick_set = false;

bool feed_next_tick(TickInput* tick)
{
    if (!next_tick_set)
        return false;
    *tick = next_tick;
    next_tick_set = false;
    return true;
}

}  // namespace

void tick_clock_catch_up(const TickInput& tick)
{
    tick_counter.fetch_add(static_cast<uint32_t>(tick.clock_jump), std::memory_order_relaxed);
}

void tick_feed_next(const TickInput& tick)
{
    next_tick = tick;
    next_tick_set = true;
    input_set_feed(feed_next_tick);
}

RecordingProblem recording_start_check(const RecordingHeader& h)
{
    if (first_bad_setting(h) != SET_COUNT)
        return RECORDING_BAD_SETTING;
    if (h.flags & ~kKnownRecordingFlags)
        return RECORDING_IMPOSSIBLE_START;
    if ((h.flags & RECORDING_FROM_GAME) && !game_carry_valid(h.carry))
        return RECORDING_IMPOSSIBLE_START;
    return RECORDING_OK;
}

RecordingProblem recording_decode(const uint8_t* bytes, size_t size, CheckedRecording* out)
{
    *out = CheckedRecording{};
    if (size == 0)
        return RECORDING_EMPTY;
    In in{bytes, size};
    const RecordingProblem problem = decode_header(in, out);
    if (problem != RECORDING_OK)
        return problem;
    const size_t left = size - in.at;
    if (left < out->header.body_bytes)
        return RECORDING_BODY_CUT;
    out->body = bytes + in.at;
    out->body_bytes = out->header.body_bytes;
    // Bytes beyond the body are damage too: a recording ends where its header says.
    if (left > out->header.body_bytes || recording_check_value(out->body, out->body_bytes) != out->header.body_check)
        return RECORDING_BODY_DAMAGED;
    return ticks_match(*out);
}

RecordingProblem recording_file_read(const char* path, uint8_t* buffer, size_t capacity, size_t* size,
                                     CheckedRecording* out)
{
    *out = CheckedRecording{};
    *size = 0;
    struct stat st;
    if (stat(path, &st) != 0)
        return RECORDING_UNREADABLE;
    if (S_ISDIR(st.st_mode))
        return RECORDING_DIRECTORY;
    if (!S_ISREG(st.st_mode))
        return RECORDING_NOT_ONE;   // a pipe or a device would block or never end
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return RECORDING_UNREADABLE;
    *size = std::fread(buffer, 1, capacity, f);
    const bool more = std::fgetc(f) != EOF;
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed)
        return RECORDING_UNREADABLE;
    if (more)
        return RECORDING_TOO_LONG;
    return recording_decode(buffer, *size, out);
}

void recording_problem_line(char* out, size_t size, const char* path, RecordingProblem problem,
                            const CheckedRecording& file)
{
    if (problem < 0 || problem >= RECORDING_PROBLEM_COUNT)
        problem = RECORDING_NOT_ONE;
    const int error = errno;
    const char* text = kProblemText[problem];
    // A traded file's name and its version string could hold a terminal's escape sequences.
    char name[1024];
    printable_copy(name, sizeof name, path);
    if (problem == RECORDING_OTHER_FORMAT) {
        std::snprintf(out, size, "vorplex: %s %s (format %d; this game plays format %d)", name, text, file.format,
                      kRecordingFormat);
    } else if (problem == RECORDING_OTHER_GAME) {
        char version[4 * kRecordingVersionBytes + 1];
        printable_copy(version, sizeof version, file.header.version);
        std::snprintf(out, size, "vorplex: %s %s (%s; this is %s)", name, text, version, kGameVersion);
    } else if (problem == RECORDING_UNREADABLE) {
        std::snprintf(out, size, "vorplex: %s %s: %s", name, text, std::strerror(error));
    } else if (problem == RECORDING_BAD_SETTING) {
        const int bad = first_bad_setting(file.header);
        const int at = bad < SET_COUNT ? bad : 0;
        std::snprintf(out, size, "vorplex: %s %s (%s %d)", name, text, settings[at].key, file.header.settings[at]);
    } else {
        std::snprintf(out, size, "vorplex: %s %s", name, text);
    }
}

void tick_reader_start(TickReader* r, const uint8_t* body, size_t size)
{
    *r = TickReader{.bytes = body, .size = size, .at = 0, .state = TickInput{}, .repeats_left = 0};
    r->state.joy_first_button = -1;
}

namespace {

// Seven bits a byte, low first, 32 bits at most: a fifth byte holds the last four and ends it.
uint32_t read_varint(In& in, bool* malformed)
{
    uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const int b = in.u8();
        if (shift == 28 && (b & 0xf0) != 0) {
            *malformed = true;
            return v;
        }
        v |= static_cast<uint32_t>(b & 0x7f) << shift;
        if (!(b & 0x80))
            return v;
    }
}

}  // namespace

bool tick_reader_next(TickReader* r, TickInput* tick)
{
    if (r->repeats_left > 0) {
        r->repeats_left -= 1;
        *tick = r->state;
        return true;
    }
    if (r->at >= r->size)
        return false;
    In in{r->bytes, r->size, r->at};
    const int flags = in.u8();
    TickInput next = r->state;
    next.key_value = next.key_code = 0;
    next.key_char = 0;
    next.clock_jump = 0;
    next.frame_before = flags & TICK_FRAME;
    if (flags & TICK_BUTTONS)
        next.buttons = in.u8();
    if (flags & TICK_KEY) {
        next.key_value = in.u16();
        next.key_code = in.u8();
        next.key_char = static_cast<char>(in.u8());
    }
    if (flags & TICK_HELD)
        next.held = static_cast<unsigned>(in.u8());
    if (flags & TICK_JOY)
        next.joy_first_button = static_cast<int8_t>(in.u8());
    bool malformed = (flags & ~kKnownTickFlags) != 0;
    if (flags & TICK_CLOCK) {
        const uint32_t v = read_varint(in, &malformed);
        next.clock_jump = static_cast<int32_t>((v >> 1) ^ (0u - (v & 1u)));
    }
    const uint32_t repeats = (flags & TICK_RUN) ? read_varint(in, &malformed) : 0;
    if (in.short_read || malformed) {
        r->at = r->size + 1;   // never whole: the count check sees it
        return false;
    }
    r->at = in.at;
    r->state = next;
    r->repeats_left = repeats;
    *tick = next;
    return true;
}
