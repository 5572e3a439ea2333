// The configuration file checked before the library reads it: plain text of a sane size, or it
// is put aside as "<name>.bad" and the settings start from their defaults. The library reads
// and writes a copy of it held in memory; the game saves that copy whole, through a temporary
// file and a rename, so that the library's own write never truncates the real file.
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
    CONFIG_OPENED,     // the file (or its absence) is read now and saved by config_save
    CONFIG_SET_ASIDE,  // damaged: renamed to "<name>.bad"; defaults now, a good file saved
    CONFIG_SKIPPED,    // not a regular file, unreadable, or could not be set aside: defaults,
                       // and config_save writes nothing over it
};

// Hands the library the content of path when it is acceptable, as above. One line on stderr
// tells the player when the file was set aside or skipped.
ConfigOpen config_open(const char* path);
// Writes the library's configuration, as the library writes it, to the file config_open was
// given: whole, through a temporary file, so that a kill or a failed write leaves the old file.
// True when it was written, or when there is nothing to write to (no file opened, or one
// skipped); false, with one line on stderr, when it could not be written.
bool config_save();
