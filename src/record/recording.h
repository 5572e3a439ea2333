// Recorded games. The game can record a whole session from start-up (on request) and always
// keeps the game being played, from "Play" on, ready to be written as last.vrec. A recording
// holds where it starts (the seed, the settings, the high-score tables and, for one that starts
// at a game, what that game takes over from the run before it), then one compact record per
// logic tick of what the screens read from the input layer and which ticks had a frame drawn
// before them (the frame places the camera, which the next tick's auto-zoom reads). Played
// back from the same start, the ticks give the same game.
//
// Ticks are kept in a fixed buffer in memory and the file is written once, at the end: play
// touches neither the heap nor the disk. A session longer than the buffer keeps its first part
// and its header says so.
//
// File layout, little-endian:
//   "VREC", format (u16), the game's version (16 bytes, NUL-padded), flags (u8),
//   seed (u32), setting count (u8) and that many values (i32),
//   score-file length (u16) and the tables as "scores.save" holds them before packing,
//   carried-state length (u16) and its bytes (none for a recording from start-up),
//   tick count (u32), body length (u32), the body's check value (u32),
//   the header's check value (u32, over every byte before it),
//   then the body, the ticks. Each tick starts with a flags byte:
//     bit 0  a frame was drawn before this tick
//     bit 1  a ButtonMask byte follows (the buttons changed)
//     bit 2  a key event follows: key_value (u16), key_code (u8), key_char (u8)
//     bit 3  a byte of watched keys follows (their held state changed)
//     bit 4  joy_first_button follows (i8; it changed)
//     bit 5  a count follows (varint, 7 bits a byte, low first): that many more ticks exactly
//            like this one, which carries nothing but bit 0
//     bit 6  the clock's jump follows (i32 as a varint, zigzag: 0, -1, 1, -2 ... as 0, 1, 2,
//            3 ...): before the frame drawn before this tick, tick_counter moves on by this
//            much beyond its one a tick, so that the frame reads the clock the live frame read
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "frontend/scores.h"
#include "shell/input.h"
#include "shell/settings.h"

constexpr char kRecordingMagic[4] = {'V', 'R', 'E', 'C'};
constexpr int kRecordingFormat = 2;
constexpr int kRecordingVersionBytes = 16;
// The environment variable that asks the game to record: the path of the file to write.
constexpr char kRecordingVariable[] = "VORPLEX_RECORD";
// The name of the last game's recording, in the directory where the game keeps its files.
constexpr char kLastGameFile[] = "last.vrec";

// Room for the ticks: a whole session (about two bytes a tick while playing, a few bytes a
// minute while idle, so days of play) and one game (hours).
constexpr size_t kSessionRecordingBytes = 8u << 20;
constexpr size_t kGameRecordingBytes = 2u << 20;
// Room for what a game takes over from the run before it.
constexpr int kCarryBytesMax = 8192;

enum : uint8_t {
    TICK_FRAME = 1,
    TICK_BUTTONS = 2,
    TICK_KEY = 4,
    TICK_HELD = 8,
    TICK_JOY = 16,
    TICK_RUN = 32,
    TICK_CLOCK = 64,
};

enum : uint8_t {
    RECORDING_FROM_GAME = 1,   // starts as "Play" is chosen, not at start-up
    RECORDING_CUT_SHORT = 2,   // the buffer ran out: only the first part was kept
};

// Where a recorded game starts, and what follows it.
struct RecordingHeader {
    char version[kRecordingVersionBytes];   // the game that made it
    uint8_t flags;
    uint32_t seed;                          // rng_seed
    int32_t settings[SET_COUNT];            // every setting's value
    uint8_t scores[kScoresFileBytes];       // the high-score tables, scores_encode's bytes
    uint16_t carry_bytes;
    uint8_t carry[kCarryBytesMax];          // game_carry_encode's bytes, for RECORDING_FROM_GAME
    uint32_t ticks;                         // ticks in the body
    uint32_t body_bytes;
    uint32_t body_check;
};

// The header's bytes before its own check value, at most.
constexpr size_t kRecordingHeaderMax = 4 + 2 + kRecordingVersionBytes + 1 + 4 + 1 + 4 * SET_COUNT + 2 +
                                       kScoresFileBytes + 2 + kCarryBytesMax + 4 + 4 + 4 + 4;

// The check value of a recording's header and body (CRC-32): any changed byte shows.
uint32_t recording_check_value(const uint8_t* bytes, size_t n);

// The start as the game stands now: this build's version, rng_seed, the settings, the tables.
RecordingHeader recording_header_now();
// The header's bytes, its check value last; returns their count.
size_t recording_header_encode(const RecordingHeader& h, uint8_t out[kRecordingHeaderMax]);

// The compact tick stream, written into a fixed buffer.
struct TickWriter {
    uint8_t* bytes;
    size_t capacity;
    size_t used;
    TickInput last;        // the previous tick, for what changed
    uint8_t run_flags;     // the flags of the ticks held back as a run (0 or TICK_FRAME)
    uint32_t run_length;   // ticks held back, all alike and carrying nothing but TICK_FRAME
    uint32_t ticks;        // ticks taken
    bool full;             // the buffer ran out: later ticks are dropped
};
void tick_writer_start(TickWriter* w, uint8_t* buffer, size_t capacity);
void tick_writer_add(TickWriter* w, const TickInput& tick);
// Writes the run still held back; the stream is then whole.
void tick_writer_finish(TickWriter* w);
// Writes the header (with the body's length, count and check value filled in) and the body
// into file. False when it cannot be written whole.
bool recording_write(FILE* file, RecordingHeader header, const TickWriter& body);

// The session recording: everything from now on, written to path when it stops. The file is
// made at once, so that a path that cannot be written is known before play; false, with
// nothing changed, when it cannot.
bool recording_start(const char* path);
// Writes the session recording and ends it; nothing when not recording.
void recording_stop();
bool recording_active();
// The main loop drew a frame: the next recorded tick says so.
void recording_frame_drawn();
// At start-up: records into the path in VORPLEX_RECORD when it is set and not empty; a file
// that cannot be made is named in one line on stderr and the game plays on unrecorded.
void recording_start_from_environment();

// The game recording: from the header given (taken as "Play" is chosen) to game_recording_end.
// at_first_tick, when given, completes the header as the first tick is polled.
void game_recording_start(const RecordingHeader& header, void (*at_first_tick)(RecordingHeader* header));
bool game_recording_active();
// Writes the game's recording to path (whole, through a temporary file) and ends it; false
// when it could not be written. Nothing (and true) when no game is being recorded. It may be
// called from another thread while the game runs, as the display's loss does: the recording
// is then written as it stands after the last whole tick, once.
bool game_recording_end(const char* path);
// Ends it without writing.
void game_recording_drop();
