// Escaping text from outside before it reaches a terminal.
#include "shell/printable_text.h"

#include <cstdio>

void printable_copy(char* out, size_t size, const char* text)
{
    if (size == 0)
        return;
    size_t at = 0;
    for (const char* c = text; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        const bool plain = b >= 0x20 && b < 0x7f && b != '\\';
        const size_t need = plain ? 1 : 4;
        if (size - at <= need)
            break;   // an escape is never cut in half
        if (plain)
            out[at] = static_cast<char>(b);
        else
            std::snprintf(out + at, 5, "\\x%02x", b);
        at += need;
    }
    out[at] = '\0';
}
