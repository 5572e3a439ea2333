// The configuration file checked before the library reads it: plain text of a sane size, or it
// is put aside as "<name>.bad" and the settings start from their defaults.
#include "shell/config_file.h"

#include "shell/file_save.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <allegro.h>
#include <fcntl.h>
#include <sys/mman.h>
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

// The file's text as last read by judge_file; one byte more than allowed tells a file that is
// too long without reading all of it.
unsigned char file_text[kConfigMaxBytes + 1];
size_t file_text_size = 0;

FileVerdict judge_file(const char* path)
{
    file_text_size = 0;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FILE_MISSING : FILE_UNUSABLE;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FILE_UNUSABLE;
    }
    const long n = read_some(fd, file_text, sizeof file_text);
    close(fd);
    if (n < 0)
        return FILE_UNUSABLE;
    file_text_size = static_cast<size_t>(n);
    return config_text_acceptable(file_text, file_text_size) ? FILE_GOOD : FILE_DAMAGED;
}

// The library's configuration file is a file in memory holding a copy of the player's: the
// library reads it at set_config_file and writes it whenever it flushes, at its exit too, and
// config_save copies what it wrote to the player's file whole. path is empty when nothing is
// to be saved.
struct ConfigCopy {
    int fd;
    char name[32];          // "/proc/self/fd/<fd>", the name the library opens
    char path[PATH_MAX];    // the player's file
};
ConfigCopy config_copy = {.fd = -1, .name = "", .path = ""};

// Room for what the library writes back: the largest file it accepts, with the game's keys added.
unsigned char written_text[2 * kConfigMaxBytes];

void forget_copy()
{
    if (config_copy.fd >= 0)
        close(config_copy.fd);
    config_copy.fd = -1;
    config_copy.path[0] = '\0';
}

// No file for the library: the settings are read from nothing and written nowhere.
void config_without_file()
{
    set_config_data("", 0);
    forget_copy();
}

// Whether text holds "key = value" on a line of its own for every key outside a section,
// as the library holds them: the library does not report a write that failed part way.
bool text_holds_entries(const unsigned char* text, size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(text), size);
    const char** names = nullptr;
    const int count = list_config_entries(nullptr, &names);
    bool holds = true;
    for (int i = 0; i < count && holds; ++i) {
        const char* value = get_config_string(nullptr, names[i], "");
        const std::string line = std::string(names[i]) + " = " + value;
        size_t at = all.find(line);
        while (at != std::string_view::npos && at > 0 && all[at - 1] != '\n')
            at = all.find(line, at + 1);
        const size_t end = at + line.size();
        holds = at != std::string_view::npos && (end == size || all[end] == '\n' || all[end] == '\r');
    }
    if (names)
        free_config_entries(&names);
    return holds;
}

// Hands the library a copy of text in memory, to be saved to path. False when no copy can be made.
bool config_from_copy(const char* path, const unsigned char* text, size_t size)
{
    if (std::strlen(path) >= sizeof config_copy.path)
        return false;
    const int fd = memfd_create("vorplex.cfg", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    if (size > 0 && write(fd, text, size) != static_cast<ssize_t>(size)) {
        close(fd);
        return false;
    }
    char name[sizeof config_copy.name];
    std::snprintf(name, sizeof name, "/proc/self/fd/%d", fd);
    // The previous copy stays open until the library has let it go (it flushes it here), so that
    // its number is not reused under it.
    set_config_file(name);
    forget_copy();
    config_copy.fd = fd;
    std::strcpy(config_copy.name, name);
    std::strcpy(config_copy.path, path);
    return true;
}

// Takes the text of path (judged FILE_GOOD, or nothing for a missing file) as the configuration.
ConfigOpen config_take(const char* path, size_t size)
{
    if (config_from_copy(path, file_text, size))
        return CONFIG_OPENED;
    std::fprintf(stderr, "%s cannot be copied into memory (%s): the settings are read but not saved\n",
                 path, std::strerror(errno));
    set_config_data(reinterpret_cast<const char*>(file_text), static_cast<int>(size));
    forget_copy();
    return CONFIG_OPENED;
}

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
    file_save_tidy(path);
    switch (judge_file(path)) {
    case FILE_MISSING:
        return config_take(path, 0);
    case FILE_GOOD:
        return config_take(path, file_text_size);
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
        config_take(path, 0);   // now missing: read as empty, a good file is saved
        return CONFIG_SET_ASIDE;
    }
    std::fprintf(stderr, "%s is damaged and cannot be moved aside: the settings start from their "
                         "defaults and are not saved\n", path);
    config_without_file();
    return CONFIG_SKIPPED;
}

bool config_save()
{
    if (config_copy.fd < 0)
        return true;
    flush_config_file();   // the library writes its text into the copy
    struct stat st = {};
    ssize_t n = -1;
    if (fstat(config_copy.fd, &st) == 0 && static_cast<size_t>(st.st_size) <= sizeof written_text)
        n = pread(config_copy.fd, written_text, static_cast<size_t>(st.st_size), 0);
    const bool whole = n == st.st_size && text_holds_entries(written_text, static_cast<size_t>(n));
    if (whole && file_save(config_copy.path, written_text, static_cast<size_t>(n)))
        return true;
    std::fprintf(stderr, "%s could not be saved: %s\n", config_copy.path,
                 whole ? std::strerror(errno) : "the library could not write the settings out");
    return false;
}
