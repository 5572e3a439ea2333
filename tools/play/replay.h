// Recorded games: reading the file, and playing it back through the real screens in the
// scenario harness, from the program's start-up state to its last tick.
//
//   Recording rec;
//   std::string error;
//   if (!recording_load("game.vrec", &rec, &error)) ...
//   session_start(rec.header, nullptr);
//   for (const TickInput& t : rec.ticks)
//       session_play_tick(t);
//   uint64_t d = world_digest();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record/recording.h"

struct Recording {
    RecordingHeader header;
    std::vector<TickInput> ticks;
};

// Reads a recording. False, with the line that says what is wrong in error, when the file
// cannot be read or is not a whole recording of this format and this game's version.
bool recording_load(const char* path, Recording* out, std::string* error);
// The same from bytes in memory; name stands for the file in the error's line.
bool recording_parse(const std::vector<uint8_t>& bytes, Recording* out, std::string* error);
bool recording_parse_named(const std::vector<uint8_t>& bytes, const char* name, Recording* out,
                           std::string* error);

// Starts the harness as the program stands just before its first screen: the header's seed,
// settings and tables, the clocks at zero, everything a run keeps between games back at its
// start-up value, and the credits banner; then enters the title screen. With record_path, a
// recording of the session is written there from this start (the game's own recorder).
// Returns false when that file cannot be made, or (with nothing started) when the header holds
// settings or a carried state the game could not have left (recording_start_check).
bool session_start(const RecordingHeader& header, const char* record_path);
// One recorded tick: the frame drawn before it, if there was one, then the tick with the
// recorded input.
void session_play_tick(const TickInput& tick);
// A frame of the current screen, as the main loop draws one (noted by a running recorder, and
// its digest folded in while frame_digests_start is in force).
void session_draw();
