// Reading recordings: the file checked whole before anything plays, then its ticks one by one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "record/recording.h"

// What can be wrong with a file given as a recording; each has its own line for the player.
enum RecordingProblem {
    RECORDING_OK,
    RECORDING_UNREADABLE,      // cannot be opened or read
    RECORDING_DIRECTORY,
    RECORDING_EMPTY,
    RECORDING_NOT_ONE,         // does not start as a recording does
    RECORDING_OTHER_FORMAT,    // a recording of another format version
    RECORDING_HEADER_CUT,
    RECORDING_HEADER_DAMAGED,  // the header's check value does not match
    RECORDING_OTHER_GAME,      // made by another version of the game
    RECORDING_BODY_CUT,
    RECORDING_BODY_DAMAGED,    // the ticks' check value or their count does not match
    RECORDING_TOO_LONG,        // more than this build keeps
    RECORDING_BAD_SETTING,     // a setting's value the game does not take
    RECORDING_IMPOSSIBLE_START,  // flags or carried state no game can leave behind
    RECORDING_IMPOSSIBLE_TICKS,  // input no game can record
    RECORDING_PROBLEM_COUNT
};

// A recording read into memory and checked: its header and where its ticks are.
struct CheckedRecording {
    RecordingHeader header;
    const uint8_t* body;
    size_t body_bytes;
    int format;   // the file's format version (for the message when it is another)
};

// Checks a recording held in bytes: the magic, the format, the header's check value, the
// game's version, every setting and the carried state, then the body's length, check value,
// each tick's content and the tick count. A file from anyone: everything it holds must be
// something this game could have written, and the work is bounded by its size (a run of
// ticks is counted, not walked).
RecordingProblem recording_decode(const uint8_t* bytes, size_t size, CheckedRecording* out);
// The start of a recording held to what this game can leave behind: every setting one the game
// holds, known flags, and for a recording from "Play" a carried state a game could have left.
// RECORDING_OK, RECORDING_BAD_SETTING or RECORDING_IMPOSSIBLE_START.
RecordingProblem recording_start_check(const RecordingHeader& header);
// Reads path into buffer (at most capacity bytes) and decodes it; out->body points into buffer.
RecordingProblem recording_file_read(const char* path, uint8_t* buffer, size_t capacity, size_t* size,
                                     CheckedRecording* out);
// One line naming the file and what is wrong with it, without a line feed; the name and any
// text from the file are escaped (printable_copy).
void recording_problem_line(char* out, size_t size, const char* path, RecordingProblem problem,
                            const CheckedRecording& file);

// The ticks of a checked body, one at a time.
struct TickReader {
    const uint8_t* bytes;
    size_t size;
    size_t at;
    TickInput state;        // the tick last read; what the next one changes
    uint32_t repeats_left;  // more ticks like state still to hand out
};
void tick_reader_start(TickReader* r, const uint8_t* body, size_t size);
// The next tick; false at the end of the body or at a tick that is cut short or malformed
// (flags of no known meaning, a run count longer than 32 bits).
bool tick_reader_next(TickReader* r, TickInput* tick);

// Before a recorded tick and the frame drawn before it: tick_counter moved on by the clock's
// recorded jump, so that the frame reads the clock the live frame read. Every player of
// recordings calls it.
void tick_clock_catch_up(const TickInput& tick);

// Hands tick to the input layer's next poll in place of the keyboard and joystick (the feed
// stays installed, giving empty ticks after it, until input_set_feed(nullptr)).
void tick_feed_next(const TickInput& tick);
