// Recorded games. On request the game writes its seed, its settings and its high-score tables
// as they stand before the title screen is entered, then one compact record per logic tick of
// what the screens read from the input layer, and which ticks had a frame drawn before them
// (the frame places the camera, which the next tick's auto-zoom reads). Played back from the
// same start, the ticks give the same game.
//
// File layout, little-endian:
//   "VREC", version (u16), seed (u32), setting count (u8) and that many values (i32),
//   score-file length (u16) and the tables as "scores.save" holds them before packing,
//   then the ticks. Each tick starts with a flags byte:
//     bit 0  a frame was drawn before this tick
//     bit 1  a ButtonMask byte follows (the buttons changed)
//     bit 2  a key event follows: key_value (u16), key_code (u8), key_char (u8)
//     bit 3  a byte of watched keys follows (their held state changed)
//     bit 4  joy_first_button follows (i8; it changed)
//     bit 5  a count follows (varint, 7 bits a byte, low first): that many more ticks exactly
//            like this one, which carries nothing but bit 0
//   A file cut short (the program killed) ends at its last whole tick.
#pragma once

#include <cstdint>
#include <cstdio>

#include "frontend/scores.h"
#include "shell/input.h"
#include "shell/settings.h"

constexpr char kRecordingMagic[4] = {'V', 'R', 'E', 'C'};
constexpr int kRecordingVersion = 1;
// The environment variable that asks the game to record: the path of the file to write.
constexpr char kRecordingVariable[] = "VORPLEX_RECORD";

enum : uint8_t {
    TICK_FRAME = 1,
    TICK_BUTTONS = 2,
    TICK_KEY = 4,
    TICK_HELD = 8,
    TICK_JOY = 16,
    TICK_RUN = 32,
};

// Where a recorded game starts: the program set up, the title screen not yet entered.
struct RecordingHeader {
    uint32_t seed;                      // rng_seed
    int32_t settings[SET_COUNT];        // every setting's value
    uint8_t scores[kScoresFileBytes];   // the high-score tables, scores_encode's bytes
};

// The start as the game stands now: rng_seed, the settings and the tables.
RecordingHeader recording_header_now();

// Starts writing a recording of everything from now on into path (replaced). False, with
// nothing changed, when the file cannot be made.
bool recording_start(const char* path);
// Writes what is still held back and closes the file; nothing when not recording.
void recording_stop();
bool recording_active();
// The main loop drew a frame: the next recorded tick says so.
void recording_frame_drawn();
// At start-up: records into the path in VORPLEX_RECORD when it is set and not empty; a file
// that cannot be made is named in one line on stderr and the game plays on unrecorded.
void recording_start_from_environment();
