// The recorders: the session's and the game's, each a header and a fixed buffer of ticks
// that the input layer fills, written to disk only when the recording ends.
#include "record/recording.h"

#include "shell/file_save.h"
#include "shell/loop.h"
#include "shell/shell.h"
#include "shell/version.h"
#include "world/rng.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace {

// The most bytes one tick can take (flags, buttons, key event, held keys, joystick, the
// clock's jump) and a run count: a writer stops taking ticks while it has fewer free, so that
// its stream always ends at a whole tick and the run still held back fits.
constexpr size_t kTickBytesMax = 1 + 1 + 4 + 1 + 1 + 5;
constexpr size_t kRunBytesMax = 1 + 5;
constexpr size_t kWriterReserve = kTickBytesMax + kRunBytesMax;

constexpr std::array<uint32_t, 256> crc_table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = crc_table();

// Little-endian fields into a byte buffer.
struct Out {
    uint8_t* p;
    void u8(int v) { *p++ = static_cast<uint8_t>(v); }
    void u16(int v)
    {
        u8(v);
        u8(v >> 8);
    }
    void u32(uint32_t v)
    {
        u16(static_cast<int>(v & 0xffff));
        u16(static_cast<int>(v >> 16));
    }
    void bytes(const void* src, size_t n)
    {
        std::memcpy(p, src, n);
        p += n;
    }
};

void put_byte(TickWriter* w, int v) { w->bytes[w->used++] = static_cast<uint8_t>(v); }

void put_varint(TickWriter* w, uint32_t v)
{
    while (v >= 0x80) {
        put_byte(w, static_cast<int>(v & 0x7f) | 0x80);
        v >>= 7;
    }
    put_byte(w, static_cast<int>(v));
}

void flush_run(TickWriter* w)
{
    if (w->run_length == 0)
        return;
    if (w->run_length == 1) {
        put_byte(w, w->run_flags);
    } else {
        put_byte(w, w->run_flags | TICK_RUN);
        put_varint(w, w->run_length - 1);
    }
    w->run_length = 0;
}

uint8_t flags_of(const TickWriter& w, const TickInput& tick)
{
    uint8_t flags = tick.frame_before ? TICK_FRAME : 0;
    if (tick.buttons != w.last.buttons)
        flags |= TICK_BUTTONS;
    if (tick.key_value || tick.key_code || tick.key_char)
        flags |= TICK_KEY;
    if (tick.held != w.last.held)
        flags |= TICK_HELD;
    if (tick.joy_first_button != w.last.joy_first_button)
        flags |= TICK_JOY;
    if (tick.clock_jump != 0)
        flags |= TICK_CLOCK;
    return flags;
}

void write_tick(TickWriter* w, const TickInput& tick, uint8_t flags)
{
    put_byte(w, flags);
    if (flags & TICK_BUTTONS)
        put_byte(w, tick.buttons);
    if (flags & TICK_KEY) {
        put_byte(w, tick.key_value);
        put_byte(w, tick.key_value >> 8);
        put_byte(w, tick.key_code);
        put_byte(w, static_cast<unsigned char>(tick.key_char));
    }
    if (flags & TICK_HELD)
        put_byte(w, static_cast<int>(tick.held));
    if (flags & TICK_JOY)
        put_byte(w, tick.joy_first_button);
    if (flags & TICK_CLOCK) {
        const uint32_t v = static_cast<uint32_t>(tick.clock_jump);
        put_varint(w, (v << 1) ^ (tick.clock_jump < 0 ? 0xffffffffu : 0u));
    }
}

// One recorder: the header of where it started, the ticks since, and whether a frame was
// drawn since its last tick, with the clock it read. A replay's clock stands at clock_base
// before its first tick and moves on one a tick and by the jumps recorded.
struct Recorder {
    bool on;
    bool frame_pending;
    uint32_t frame_clock_seen;   // frame_clock of that frame
    uint32_t clock_base;
    uint32_t clock_jumps;        // the jumps recorded so far, added up
    void (*at_first_tick)(RecordingHeader* header);
    RecordingHeader header;
    TickWriter writer;
};

// The buffers live for the whole run; a recorder only ever writes its own.
uint8_t session_bytes[kSessionRecordingBytes];
uint8_t game_bytes[kGameRecordingBytes];
Recorder session = {};
Recorder game = {};
FILE* session_file = nullptr;   // made when the session recording starts, written at its end

void recorder_start(Recorder* r, const RecordingHeader& header, uint8_t* buffer, size_t capacity)
{
    r->on = true;
    r->frame_pending = false;
    r->clock_base = tick_counter.load(std::memory_order_relaxed);   // a session starts at 0
    r->clock_jumps = 0;
    r->at_first_tick = nullptr;
    r->header = header;
    tick_writer_start(&r->writer, buffer, capacity);
}

void recorder_tick(Recorder* r, const TickInput& polled)
{
    if (!r->on)
        return;
    if (r->at_first_tick && r->writer.ticks == 0) {
        r->at_first_tick(&r->header);
        // A game's replay puts the clock back one before its first tick's (see the carry).
        r->clock_base = tick_counter.load(std::memory_order_relaxed) - 1;
    }
    TickInput tick = polled;
    tick.frame_before = r->frame_pending;
    tick.clock_jump = 0;
    if (r->frame_pending) {
        const uint32_t replayed = r->clock_base + r->writer.ticks + r->clock_jumps;
        tick.clock_jump = static_cast<int32_t>(r->frame_clock_seen - replayed);
        r->clock_jumps += static_cast<uint32_t>(tick.clock_jump);
    }
    r->frame_pending = false;
    tick_writer_add(&r->writer, tick);
}

// The game's recorder is ended from another thread when the display is lost: it is never
// ended while a tick is being added to it. Uncontended but for that moment.
std::mutex game_lock;

// The input layer's tap while either recorder runs.
void record_tick(const TickInput& polled)
{
    recorder_tick(&session, polled);
    const std::lock_guard<std::mutex> hold(game_lock);
    recorder_tick(&game, polled);
}

void update_tap()
{
    const bool on = session.on || game.on;
    input_set_tap(on ? record_tick : nullptr);
    loop_watch_frames(on ? recording_frame_drawn : nullptr);
}

}  // namespace

uint32_t recording_check_value(const uint8_t* bytes, size_t n)
{
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i)
        c = kCrcTable[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

RecordingHeader recording_header_now()
{
    RecordingHeader h = {};
    std::strncpy(h.version, kGameVersion, sizeof h.version - 1);
    h.seed = rng_seed;
    for (int i = 0; i < SET_COUNT; ++i)
        h.settings[i] = settings[i].value;
    scores_encode(h.scores);
    return h;
}

size_t recording_header_encode(const RecordingHeader& h, uint8_t out[kRecordingHeaderMax])
{
    Out o{out};
    o.bytes(kRecordingMagic, sizeof kRecordingMagic);
    o.u16(kRecordingFormat);
    o.bytes(h.version, sizeof h.version);
    o.u8(h.flags);
    o.u32(h.seed);
    o.u8(SET_COUNT);
    for (int32_t v : h.settings)
        o.u32(static_cast<uint32_t>(v));
    o.u16(kScoresFileBytes);
    o.bytes(h.scores, sizeof h.scores);
    const int carry = h.carry_bytes <= kCarryBytesMax ? h.carry_bytes : 0;
    o.u16(carry);
    o.bytes(h.carry, static_cast<size_t>(carry));
    o.u32(h.ticks);
    o.u32(h.body_bytes);
    o.u32(h.body_check);
    const size_t n = static_cast<size_t>(o.p - out);
    o.u32(recording_check_value(out, n));
    return n + 4;
}

void tick_writer_start(TickWriter* w, uint8_t* buffer, size_t capacity)
{
    *w = TickWriter{.bytes = buffer, .capacity = capacity, .used = 0, .last = TickInput{}, .run_flags = 0,
                    .run_length = 0, .ticks = 0, .full = false};
    w->last.joy_first_button = -1;   // as the input layer starts
}

void tick_writer_add(TickWriter* w, const TickInput& tick)
{
    if (w->full || w->capacity - w->used < kWriterReserve) {
        w->full = true;
        return;
    }
    const uint8_t flags = flags_of(*w, tick);
    if (flags == w->run_flags && w->run_length > 0) {
        w->run_length += 1;
    } else {
        flush_run(w);
        if ((flags & ~TICK_FRAME) == 0) {
            w->run_flags = flags;
            w->run_length = 1;
        } else {
            write_tick(w, tick, flags);
        }
    }
    w->last = tick;
    w->ticks += 1;
}

void tick_writer_finish(TickWriter* w) { flush_run(w); }

bool recording_write(FILE* file, RecordingHeader header, const TickWriter& body)
{
    header.ticks = body.ticks;
    header.body_bytes = static_cast<uint32_t>(body.used);
    header.body_check = recording_check_value(body.bytes, body.used);
    if (body.full)
        header.flags |= RECORDING_CUT_SHORT;
    uint8_t head[kRecordingHeaderMax];
    const size_t n = recording_header_encode(header, head);
    const bool written = std::fwrite(head, 1, n, file) == n &&
                         std::fwrite(body.bytes, 1, body.used, file) == body.used;
    return written && std::fflush(file) == 0;
}

bool recording_start(const char* path)
{
    recording_stop();
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    session_file = file;
    recorder_start(&session, recording_header_now(), session_bytes, sizeof session_bytes);
    update_tap();
    return true;
}

void recording_stop()
{
    if (!session.on)
        return;
    session.on = false;
    update_tap();
    tick_writer_finish(&session.writer);
    recording_write(session_file, session.header, session.writer);
    std::fclose(session_file);
    session_file = nullptr;
}

bool recording_active() { return session.on; }

void recording_frame_drawn()
{
    session.frame_pending = session.on;
    game.frame_pending = game.on;
    session.frame_clock_seen = game.frame_clock_seen = frame_clock;
}

void recording_start_from_environment()
{
    const char* path = std::getenv(kRecordingVariable);
    if (!path || !*path)
        return;
    if (!recording_start(path))
        std::fprintf(stderr, "Vorplex cannot record into %s: %s\n", path, std::strerror(errno));
}

void game_recording_start(const RecordingHeader& header, void (*at_first_tick)(RecordingHeader* header))
{
    const std::lock_guard<std::mutex> hold(game_lock);
    recorder_start(&game, header, game_bytes, sizeof game_bytes);
    game.at_first_tick = at_first_tick;
    update_tap();
}

bool game_recording_active() { return game.on; }

bool game_recording_end(const char* path)
{
    const std::lock_guard<std::mutex> hold(game_lock);   // and only once: it ends it
    if (!game.on)
        return true;
    game.on = false;
    update_tap();
    tick_writer_finish(&game.writer);
    // Into a fresh file beside it first, flushed and renamed, so that a failed write or a kill
    // never leaves half a recording.
    FileSave save;
    if (!file_save_begin(&save, path))
        return false;
    const int fd = dup(save.fd);
    FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        if (fd >= 0)
            close(fd);
        file_save_abandon(&save);
        return false;
    }
    const bool written = recording_write(file, game.header, game.writer);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        file_save_abandon(&save);
        return false;
    }
    return file_save_commit(&save);
}

void game_recording_drop()
{
    const std::lock_guard<std::mutex> hold(game_lock);
    game.on = false;
    update_tap();
}
