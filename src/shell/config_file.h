// The configuration file checked before the library reads it: plain text of a sane size, or it
// is put aside as "<name>.bad" and the settings start from their defaults.
#pragma once
#include <cstddef>

// The real file holds sixteen short lines; anything near these limits was not written by us.
// The library reads each line into 256-byte buffers and writes past their end on some longer
// lines that hold multi-byte characters; a line of 255 bytes or fewer always fits.
constexpr size_t kConfigMaxBytes = 64 * 1024;
constexpr size_t kConfigMaxLineBytes = 255;

// True for text the library's parser reads safely: valid UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF), no control characters but tab, CR and LF, at most
// kConfigMaxBytes in all and kConfigMaxLineBytes between line feeds (a CR counts as a byte of
// the line, so no reading of CR as a line end can make a longer line). The library decodes a
// longer, obsolete form of UTF-8 and loops for ever on some of its sequences (a lead byte
// 0xFD, 0xFE or 0xFF decoding to 2^30 or more), so those must never reach it.
bool config_text_acceptable(const unsigned char* bytes, size_t size);

// Reads a stored value as the library does (strtol with base 0: decimal, 0x hex, 0 octal;
// surrounding blanks allowed). True only for a whole number within int range, which goes to
// *value; anything else, including numbers the library would wrap round, reads as missing.
bool config_number(const char* text, int* value);

enum ConfigOpen {
    CONFIG_OPENED,     // the file (or its absence) is the library's: read now, written at exit
    CONFIG_SET_ASIDE,  // damaged: renamed to "<name>.bad"; defaults now, a good file at exit
    CONFIG_SKIPPED,    // not a regular file, unreadable, or could not be set aside: defaults,
                       // and nothing is written over it at exit
};

// Makes path the library's configuration file when it is acceptable, as above. One line on
// stderr tells the player when the file was set aside or skipped.
ConfigOpen config_open(const char* path);
