// The configuration file checked before the library reads it: plain text of a sane size, or it
// is put aside as "<name>.bad" and the settings start from their defaults.
#include "shell/config_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include <allegro.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kBadSuffix[] = ".bad";

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at bytes[0], or 0 when it is not one.
size_t utf8_sequence(const unsigned char* bytes, size_t left)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    size_t length;
    unsigned int code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;   // a stray continuation byte, 0xC0/0xC1 (always overlong) or 0xF5 and up
    }
    if (left < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if (!is_continuation(bytes[i]))
            return 0;
        code = (code << 6) | (bytes[i] & 0x3F);
    }
    constexpr unsigned int kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kShortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    // C1 control characters (U+0080 to U+009F) are as foreign to the file as C0 ones.
    return code <= 0x9F ? 0 : length;
}

bool is_allowed_control(unsigned char c) { return c == '\t' || c == '\r' || c == '\n'; }

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads at most size bytes without ever waiting (a pipe or device never blocks the start).
// Answers the bytes read, or -1 when the file cannot be read.
long read_some(int fd, unsigned char* out, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    return static_cast<long>(got);
}

enum FileVerdict { FILE_MISSING, FILE_GOOD, FILE_DAMAGED, FILE_UNUSABLE };

FileVerdict judge_file(const char* path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FILE_MISSING : FILE_UNUSABLE;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FILE_UNUSABLE;
    }
    // One byte more than allowed tells a file that is too long without reading all of it.
    static unsigned char text[kConfigMaxBytes + 1];
    const long n = read_some(fd, text, sizeof text);
    close(fd);
    if (n < 0)
        return FILE_UNUSABLE;
    return config_text_acceptable(text, static_cast<size_t>(n)) ? FILE_GOOD : FILE_DAMAGED;
}

// No file for the library: the settings are read from nothing and written nowhere.
void config_without_file() { set_config_data("", 0); }

}  // namespace

bool config_text_acceptable(const unsigned char* bytes, size_t size)
{
    if (size > kConfigMaxBytes)
        return false;
    size_t line = 0;
    for (size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        if (c == '\n') {
            line = 0;
            ++i;
            continue;
        }
        if ((c < 0x20 && !is_allowed_control(c)) || c == 0x7F)
            return false;
        const size_t length = utf8_sequence(bytes + i, size - i);
        if (length == 0)
            return false;
        line += length;
        if (line > kConfigMaxLineBytes)
            return false;
        i += length;
    }
    return true;
}

bool config_number(const char* text, int* value)
{
    if (!text)
        return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 0);
    if (end == text || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    while (is_blank(*end))
        ++end;
    if (*end != '\0')
        return false;
    *value = static_cast<int>(parsed);
    return true;
}

ConfigOpen config_open(const char* path)
{
    switch (judge_file(path)) {
    case FILE_MISSING:
    case FILE_GOOD:
        set_config_file(path);
        return CONFIG_OPENED;
    case FILE_UNUSABLE:
        std::fprintf(stderr, "%s is not a readable file: the settings start from their defaults "
                             "and are not saved\n", path);
        config_without_file();
        return CONFIG_SKIPPED;
    case FILE_DAMAGED:
        break;
    }
    char bad[PATH_MAX];
    const int n = std::snprintf(bad, sizeof bad, "%s%s", path, kBadSuffix);
    if (n > 0 && static_cast<size_t>(n) < sizeof bad && std::rename(path, bad) == 0) {
        std::fprintf(stderr, "%s is damaged: moved to %s, the settings start from their defaults\n",
                     path, bad);
        set_config_file(path);   // now missing: read as empty, a good file is written at exit
        return CONFIG_SET_ASIDE;
    }
    std::fprintf(stderr, "%s is damaged and cannot be moved aside: the settings start from their "
                         "defaults and are not saved\n", path);
    config_without_file();
    return CONFIG_SKIPPED;
}
