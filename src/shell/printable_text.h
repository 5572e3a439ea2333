// Text from a file or a file name, made safe to print on a terminal: a byte that is not
// printable ASCII could start an escape sequence that moves the cursor, retitles the window
// or worse.
#pragma once

#include <cstddef>

// Copies text into out (always NUL-terminated, cut short to fit size) with every byte outside
// printable ASCII, and the backslash itself, written as \xNN.
void printable_copy(char* out, size_t size, const char* text);
