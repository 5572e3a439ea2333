// Text from outside on its way to a terminal: control characters, bytes past ASCII and the
// backslash come out as \xNN, and a short buffer cuts before an escape, never inside one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/printable_text.h"

namespace {

TEST(PrintableCopy, EscapesWhatATerminalActsOnAndCutsOnlyBetweenCharacters)
{
    struct Case {
        const char* text;
        size_t size;
        const char* out;
    };
    const Case cases[] = {
        {.text = "game 1.0.0.vrec", .size = 64, .out = "game 1.0.0.vrec"},
        {.text = "\x1b]0;title\x07", .size = 64, .out = "\\x1b]0;title\\x07"},
        {.text = "a\\x1b\x7f\xc3\xa9\n", .size = 64, .out = "a\\x5cx1b\\x7f\\xc3\\xa9\\x0a"},
        // Room for "ab" and the NUL, not for the four bytes of the escape after them.
        {.text = "ab\x1b", .size = 6, .out = "ab"},
        {.text = "ab\x1b", .size = 7, .out = "ab\\x1b"},
        {.text = "abcdef", .size = 4, .out = "abc"},
        {.text = "", .size = 1, .out = ""},
    };
    for (const Case& c : cases) {
        char out[80];
        std::memset(out, '#', sizeof out);
        printable_copy(out, c.size, c.text);
        EXPECT_STREQ(out, c.out) << "size " << c.size;
        EXPECT_EQ(out[c.size], '#') << "wrote past its size";
    }
}

}  // namespace
