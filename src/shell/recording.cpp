// The recorder: writes the start of a game and then each tick the input layer hands out.
#include "shell/recording.h"

#include "world/rng.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The recorder's state for the whole run; recording_start sets it up, recording_stop clears it.
struct Recorder {
    // Null whenever no recording is open; recording_active, recording_frame_drawn and
    // recording_stop test it, and recording_stop resets the whole struct so it is null again.
    FILE* file;
    bool frame_pending;   // a frame was drawn since the last tick
    TickInput last;       // the previous tick, for what changed
    uint8_t run_flags;    // the flags of the ticks held back as a run (0 or TICK_FRAME)
    uint32_t run_length;  // ticks held back, all alike and carrying nothing but TICK_FRAME
};

// Zero-initialised, so the program starts with no file and nothing held back.
Recorder recorder = {};

void put_u8(int v) { std::fputc(v & 0xff, recorder.file); }

// Little-endian: the low byte goes first, so put_u32(0x12345678) writes 78 56 34 12.
void put_u16(int v)
{
    put_u8(v);
    put_u8(v >> 8);
}

void put_u32(uint32_t v)
{
    put_u16(static_cast<int>(v & 0xffff));
    put_u16(static_cast<int>(v >> 16));
}

// Seven bits a byte, low bits first, with the high bit set on every byte but the last: 300 gives
// 0xAC, then 0x02.
void put_varint(uint32_t v)
{
    while (v >= 0x80) {
        put_u8(static_cast<int>(v & 0x7f) | 0x80);
        v >>= 7;
    }
    put_u8(static_cast<int>(v));
}

// The field order here must match the layout in recording.h; a negative setting is written as its
// two's-complement u32 bits.
void write_header(const RecordingHeader& h)
{
    std::fwrite(kRecordingMagic, 1, sizeof kRecordingMagic, recorder.file);
    put_u16(kRecordingVersion);
    put_u32(h.seed);
    put_u8(SET_COUNT);
    for (int32_t v : h.settings)
        put_u32(static_cast<uint32_t>(v));
    put_u16(kScoresFileBytes);
    std::fwrite(h.scores, 1, sizeof h.scores, recorder.file);
}

// A run of one is a bare flags byte; a longer run writes its count minus one, because the flags
// byte itself stands for the first tick: five frame-only ticks give 0x21 then the varint 4.
void flush_run()
{
    if (recorder.run_length == 0)
        return;
    if (recorder.run_length == 1) {
        put_u8(recorder.run_flags);
    } else {
        put_u8(recorder.run_flags | TICK_RUN);
        put_varint(recorder.run_length - 1);
    }
    recorder.run_length = 0;
}

// Buttons, held keys and joy_first_button are compared with the previous tick, so this must run
// before recorder.last is replaced. A key counts whenever any of its fields is non-zero, even if
// it equals the last one.
uint8_t flags_of(const TickInput& tick)
{
    uint8_t flags = tick.frame_before ? TICK_FRAME : 0;
    if (tick.buttons != recorder.last.buttons)
        flags |= TICK_BUTTONS;
    if (tick.key_value || tick.key_code || tick.key_char)
        flags |= TICK_KEY;
    if (tick.held != recorder.last.held)
        flags |= TICK_HELD;
    if (tick.joy_first_button != recorder.last.joy_first_button)
        flags |= TICK_JOY;
    return flags;
}

// Payloads follow in bit order: buttons, key, held, joy. A reader expects them in that order.
void write_tick(const TickInput& tick, uint8_t flags)
{
    put_u8(flags);
    if (flags & TICK_BUTTONS)
        put_u8(tick.buttons);
    if (flags & TICK_KEY) {
        put_u16(tick.key_value);
        put_u8(tick.key_code);
        put_u8(static_cast<unsigned char>(tick.key_char));
    }
    if (flags & TICK_HELD)
        put_u8(static_cast<int>(tick.held));
    if (flags & TICK_JOY)
        put_u8(tick.joy_first_button);
}

// Installed as the input tap. run_flags only ever holds 0 or TICK_FRAME, so a tick carrying any
// payload never extends a run. It first flushes what is held back, then is written at once.
// Example: three frame-only ticks and then a button change give 0x21, varint 2, then 0x03 and the
// button byte.
void record_tick(const TickInput& polled)
{
    TickInput tick = polled;
    tick.frame_before = recorder.frame_pending;
    recorder.frame_pending = false;
    const uint8_t flags = flags_of(tick);
    if (flags == recorder.run_flags && recorder.run_length > 0) {
        recorder.run_length += 1;
    } else {
        flush_run();
        if ((flags & ~TICK_FRAME) == 0) {
            recorder.run_flags = flags;
            recorder.run_length = 1;
        } else {
            write_tick(tick, flags);
        }
    }
    // Held-back ticks update last too, so each comparison is against the tick just before.
    recorder.last = tick;
}

}  // namespace

RecordingHeader recording_header_now()
{
    RecordingHeader h = {};
    h.seed = rng_seed;
    for (int i = 0; i < SET_COUNT; ++i)
        h.settings[i] = settings[i].value;
    scores_encode(h.scores);
    return h;
}

bool recording_start(const char* path)
{
    recording_stop();
    // "wb" truncates any file already at path.
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    recorder = Recorder{.file = file, .frame_pending = false, .last = TickInput{}, .run_flags = 0,
                        .run_length = 0};
    // A first tick whose joy_first_button is -1 therefore writes no TICK_JOY.
    recorder.last.joy_first_button = -1;   // as the input layer starts
    // The header goes out before the tap is installed, so every tick follows it.
    write_header(recording_header_now());
    input_set_tap(record_tick);
    return true;
}

void recording_stop()
{
    if (!recorder.file)
        return;
    // The tap is detached first, so no tick arrives between the last run's flush and the close.
    input_set_tap(nullptr);
    flush_run();
    std::fclose(recorder.file);
    recorder = Recorder{};
}

bool recording_active() { return recorder.file != nullptr; }

// Consumed and cleared by the next record_tick; ignored while nothing is recording.
void recording_frame_drawn()
{
    if (recorder.file)
        recorder.frame_pending = true;
}

void recording_start_from_environment()
{
    const char* path = std::getenv(kRecordingVariable);
    // An empty value counts as unset; a failure's message uses the errno left by fopen.
    if (!path || !*path)
        return;
    if (!recording_start(path))
        std::fprintf(stderr, "Vorplex cannot record into %s: %s\n", path, std::strerror(errno));
}
