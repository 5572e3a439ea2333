// Counts heap allocations made while armed: every global operator new and every C allocation
// (malloc, calloc, realloc, the aligned forms), whoever makes them: the game, the C++ library
// or Allegro. Counting costs one relaxed atomic add per call and allocates nothing itself.
#pragma once
#include <cstddef>
#include <cstdint>

// What was allocated since the last heap_count_arm. Cleared by heap_count_arm only.
struct HeapCount {
    uint64_t news;         // calls of any global operator new or new[]
    uint64_t c_calls;      // malloc, calloc, realloc, memalign ...; includes those behind new
    uint64_t c_bytes;      // bytes asked for by those C calls
};

// Clears the counts and starts counting.
void heap_count_arm();
// Stops counting; the counts stay readable.
void heap_count_disarm();
HeapCount heap_count_read();

// Called on every allocation counted while armed, and on nothing else: a breakpoint on it in
// gdb ("break heap_allocation_seen", then "bt") shows who allocated during play.
void heap_allocation_seen(std::size_t bytes);
