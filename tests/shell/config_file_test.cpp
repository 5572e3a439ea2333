// The configuration file's check before the library reads it, the reading of stored numbers,
// and what start-up does with damaged files and with names that are not files.
#include <gtest/gtest.h>

#include "shell/config_file.h"
#include "shell/settings.h"
#include "support/allegro_start.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <allegro.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

// Passes the string's bytes as unsigned char with size() rather than strlen, so bytes above 0x7f
// arrive unchanged and an embedded NUL is part of the checked text.
bool acceptable(const std::string& text)
{
    return config_text_acceptable(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Each line is length bytes of 'a' plus a newline, so the result is count * (length + 1) bytes:
// lines_of(n, 63) is 64 * n bytes and lines_of(n, 7) is 8 * n.
std::string lines_of(size_t count, size_t length)
{
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += std::string(length, 'a') + "\n";
    return s;
}

// Concatenates piece times times; a count of zero or less gives an empty string.
std::string repeat(const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// SCOPED_TRACE in the loop below names each case by its description, since many of the texts hold
// bytes that do not print.
TEST(ConfigText, AcceptsPlainTextAndRejectsWhatTheLibraryCannotReadSafely)
{
    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    // Worked lengths: 4 + 2 * 126 = 256 and 4 * 64 = 256 bytes on one line are rejected, while 4 *
    // 63 = 252 and 2 * 127 = 254 are accepted. Two 200-byte pieces joined by a CR make a 401-byte
    // text that is rejected, so they are counted as one line. The NUL case needs the s suffix,
    // because a plain literal would become a std::string that ends at the NUL.
    const Case kCases[] = {
        {"empty", "", true},
        {"as the game writes it", "frameskip = 0\nwindowed = -1\nsound = 100\n", true},
        {"no final line end", "radar = 0", true},
        {"CR LF line ends", "radar = 0\r\nsound = 5\r\n", true},
        {"CR alone", "radar = 0\rsound = 5\r", true},
        {"tabs, comments and a section", "# mine\n[extra]\tx = 1\n", true},
        {"backslashes and quotes", "path = C:\\games\\\"v\"\n", true},
        {"two-, three- and four-byte characters", "name = \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\n", true},
        {"byte order mark", "\xef\xbb\xbf" "radar = 0\n", true},
        {"highest code point", "\xf4\x8f\xbf\xbf", true},
        {"a line of the longest length", lines_of(1, kConfigMaxLineBytes), true},
        {"a line one byte too long", lines_of(1, kConfigMaxLineBytes + 1), false},
        {"CR LF after a line of the longest length", lines_of(1, kConfigMaxLineBytes - 1) + "\r\n", true},
        {"a long line of CR-separated pieces", std::string(200, 'a') + "\r" + std::string(200, 'b'), false},
        // The library writes past its line buffer on these (found by the fuzzer).
        {"a key and 252 bytes of two-byte characters", "k = " + repeat("\xc3\xa9", 126), false},
        {"256 bytes of four-byte characters", repeat("\xf0\x9f\x98\x80", 64), false},
        {"252 bytes of four-byte characters", repeat("\xf0\x9f\x98\x80", 63), true},
        {"254 bytes of two-byte characters", repeat("\xc3\xa9", 127) + "\n", true},
        {"the largest file", lines_of(kConfigMaxBytes / 64, 63), true},
        {"one byte over the largest file", lines_of(kConfigMaxBytes / 64, 63) + "\n", false},
        // The sequences the library decodes to 2^30 and more, on which its parser never ends.
        {"six-byte form of 0x7fffffff", "\xfd\xbf\xbf\xbf\xbf\xbf", false},
        {"six-byte form of 0x40000000", "radar = 1\n\xfd\x80\x80\x80\x80\x80\n", false},
        {"seven-byte form", "\xfe\xb9\xb9\xb9\xb9\xb9\xb9", false},
        {"eight-byte form", "\xff\x91\x91\x91\x91\x91\x91\x91", false},
        {"five-byte form", "\xf8\x88\x80\x80\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three-byte", "\xe0\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"lone continuation byte", "radar = \x80\n", false},
        {"only continuation bytes", std::string(64, '\xbf'), false},
        {"sequence cut by the end", "name = \xe2\x82", false},
        {"sequence cut by a line end", "name = \xe2\x82\nradar = 0\n", false},
        {"NUL", "radar = 0\0\n"s, false},
        {"escape", "radar = \x1b[0m\n", false},
        {"end-of-file mark", "radar = 0\n\x1a", false},
        {"delete", "radar = 0\x7f\n", false},
        {"C1 control", "radar = \xc2\x85\n", false},
        {"Latin-1 text", "name = caf\xe9\n", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(acceptable(c.text), c.accepted);
    }
}

TEST(ConfigNumber, ReadsWholeNumbersWithinIntRangeAsTheLibraryDoes)
{
    struct Case {
        const char* text;
        bool number;
        int value;
    };
    // A leading 0 reads as octal and 0x or 0X as hex, so 010 is 8 and 08 is rejected. Spaces, tabs
    // and CR around the number are allowed, but not inside it. Values outside int range are
    // rejected rather than wrapped: 4294967296 is 2^32 and 4294967297 is 2^32 + 1, which would
    // become 0 and 1 in 32 bits.
    constexpr Case kCases[] = {
        {"0", true, 0},           {"3", true, 3},
        {"-1", true, -1},         {"+3", true, 3},
        {" 3", true, 3},          {"3 ", true, 3},
        {"3\t\r", true, 3},       {"007", true, 7},
        {"010", true, 8},         {"0x1f", true, 31},
        {"0X1F", true, 31},       {"-0x1", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"0000000001", true, 1},  {"0x7fffffff", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"4294967296", false, 0}, {"4294967297", false, 0},
        {"-4294967295", false, 0}, {"9999999999", false, 0},
        {"0x100000000", false, 0}, {"99999999999999999999", false, 0},
        {"08", false, 0},         {"0x", false, 0},
        {"", false, 0},           {" ", false, 0},
        {"abc", false, 0},        {"3x", false, 0},
        {"1e3", false, 0},        {"3 4", false, 0},
        {"- 3", false, 0},        {"1.5", false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // The sentinel shows that a rejected text leaves the output untouched rather than setting
        // it to 0.
        int value = -12345;
        EXPECT_EQ(config_number(c.text, &value), c.number);
        EXPECT_EQ(value, c.number ? c.value : -12345);
    }
    // A null text is rejected as well.
    int value = 0;
    EXPECT_FALSE(config_number(nullptr, &value));
}

// Each test works in a fresh directory of its own, with nothing handed to the library.
class ConfigFile : public ::testing::Test {
protected:
    // As a member it is built before SetUp runs and destroyed after TearDown, so it spans the
    // whole test.
    ScratchDir scratch{"vorplex_config"};

    void SetUp() override
    {
        test_allegro_start();
        // Each test starts from the default settings, whatever an earlier test changed.
        settings_defaults();
        alarm(20);   // a file that blocks the game fails the test instead of hanging it
    }

    void TearDown() override
    {
        // Cancels the pending alarm so it cannot fire during a later test.
        alarm(0);
        // Hands the library an empty configuration held in memory, so the file this test used is
        // no longer the library's when the next test opens its own.
        set_config_data("", 0);
        // Resets the global settings again so that changes such as the sound marker do not leak
        // into the next test.
        settings_defaults();
    }

    static void write(const char* path, const std::string& bytes)
    {
        // Binary mode writes CR and NUL bytes unchanged; the temporary stream is closed, and so
        // flushed, at the end of the statement.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static std::string read(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        // Reads every byte. A file that cannot be opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Opens the file as start-up does, loads, then saves and shuts the file as the exit does.
    ConfigOpen start_and_stop(std::string* said)
    {
        // Only config_open's output is captured, so *said holds just what opening the file
        // reported.
        testing::internal::CaptureStderr();
        const ConfigOpen opened = config_open("vorplex.cfg");
        *said = testing::internal::GetCapturedStderr();
        // The loaded values are kept before the sound is changed, so the tests can check both what
        // was read and what gets written.
        settings_load();
        loaded_radar = setting(SET_RADAR);
        loaded_sound = setting(SET_SOUND);
        // 42 is a marker: the tests look for "sound = 42" in the saved file to show that the save
        // reached the disk.
        settings[SET_SOUND].value = 42;
        // settings_save runs before config_save, so the marker is among the settings the file
        // receives.
        settings_save();
        config_save();
        // The result is config_open's, taken before anything was loaded or saved.
        return opened;
    }

    // Filled by start_and_stop. The defaults the tests expect are -1 for radar and 100 for sound.
    int loaded_radar = 0;
    int loaded_sound = 0;
};

TEST_F(ConfigFile, AGoodFileIsReadAndWrittenBack)
{
    write("vorplex.cfg", "radar = 0\nsound = 7\n");
    std::string said;
    EXPECT_EQ(start_and_stop(&said), CONFIG_OPENED);
    EXPECT_EQ(said, "");
    EXPECT_EQ(loaded_radar, 0);
    EXPECT_EQ(loaded_sound, 7);
    EXPECT_NE(read("vorplex.cfg").find("sound = 42"), std::string::npos);
    // A nonzero result from access means that no .bad file was made for a good file.
    EXPECT_NE(access("vorplex.cfg.bad", F_OK), 0);
}

TEST_F(ConfigFile, AMissingFileGivesTheDefaultsAndIsCreatedAtExit)
{
    std::string said;
    EXPECT_EQ(start_and_stop(&said), CONFIG_OPENED);
    EXPECT_EQ(said, "");
    // -1 is radar's default, so nothing was read, yet the file still gets written at exit.
    EXPECT_EQ(loaded_radar, -1);
    EXPECT_NE(read("vorplex.cfg").find("sound = 42"), std::string::npos);
}

TEST_F(ConfigFile, ADamagedFileIsSetAsideWholeAndAGoodOneWrittenAtExit)
{
    // Three kinds of damage: an invalid byte sequence after good lines, an embedded NUL kept by
    // the s suffix, and size. In the size case, 8 * (kConfigMaxBytes / 8) bytes of seven-character
    // lines plus one more line goes past the largest file.
    const std::string kDamaged[] = {
        "radar = 0\nsound = 7\n\xfd\xbf\xbf\xbf\xbf\xbf\n",
        "radar = 0\0\n"s,
        lines_of(kConfigMaxBytes / 8, 7) + "radar = 0\n",
    };
    for (const std::string& bytes : kDamaged) {
        // The first 24 bytes are enough to name the case; the whole text would flood the trace for
        // the long one.
        SCOPED_TRACE(bytes.substr(0, 24));
        // The previous round left its own .bad file and did not remove it, so the read below shows
        // that this round's bytes replace it.
        std::remove("vorplex.cfg");
        write("vorplex.cfg", bytes);
        // The previous round set the sound to 42; without this reset, loaded_sound would not show
        // the default.
        settings_defaults();
        std::string said;
        EXPECT_EQ(start_and_stop(&said), CONFIG_SET_ASIDE);
        EXPECT_EQ(said, "vorplex.cfg is damaged: moved to vorplex.cfg.bad, the settings start from "
                        "their defaults\n");
        EXPECT_EQ(loaded_radar, -1) << "nothing is read from a damaged file";
        EXPECT_EQ(loaded_sound, 100);
        // The damaged file is kept byte for byte under the new name.
        EXPECT_EQ(read("vorplex.cfg.bad"), bytes);
        const std::string written = read("vorplex.cfg");
        // What the exit writes passes the same check and holds the defaults plus the changed
        // sound.
        EXPECT_TRUE(acceptable(written));
        EXPECT_NE(written.find("sound = 42"), std::string::npos);
        EXPECT_NE(written.find("radar = -1"), std::string::npos);
    }
}

TEST_F(ConfigFile, ADamagedFileThatCannotBeSetAsideIsLeftAsItWas)
{
    const std::string bytes = "\xff\x91\x91\x91\x91\x91\x91\x91";
    write("vorplex.cfg", bytes);
    // A non-empty directory at the .bad name, which renaming a file cannot replace.
    ASSERT_EQ(mkdir("vorplex.cfg.bad", 0755), 0);
    write("vorplex.cfg.bad/kept", "x");
    std::string said;
    // CONFIG_SKIPPED rather than CONFIG_SET_ASIDE: the file is neither moved nor read.
    EXPECT_EQ(start_and_stop(&said), CONFIG_SKIPPED);
    EXPECT_NE(said.find("cannot be moved aside"), std::string::npos) << said;
    // The reason is given on exactly one line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_EQ(loaded_radar, -1);
    // Even after start_and_stop's config_save, the damaged bytes are unchanged, so a skipped file
    // is not written.
    EXPECT_EQ(read("vorplex.cfg"), bytes);
    EXPECT_EQ(read("vorplex.cfg.bad/kept"), "x");
}

TEST_F(ConfigFile, ANameThatIsNotAFileIsSkippedNeverWaitedOnAndNeverReplaced)
{
    struct Case {
        const char* what;
        bool (*make)();
        // The type is checked with stat, which follows a link, so each link reports the type of
        // what it points to.
        mode_t type;   // what stays at the name
    };
    // A pipe blocks a reader until a writer appears, and the zero device never ends; the alarm set
    // in SetUp turns either wait into a failure.
    const Case kCases[] = {
        {"directory", [] { return mkdir("vorplex.cfg", 0755) == 0; }, S_IFDIR},
        {"pipe", [] { return mkfifo("vorplex.cfg", 0644) == 0; }, S_IFIFO},
        {"link to the zero device", [] { return symlink("/dev/zero", "vorplex.cfg") == 0; }, S_IFCHR},
        {"link to a directory", [] { return symlink("/", "vorplex.cfg") == 0; }, S_IFDIR},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // rm -rf clears whatever the previous round made at the name, whether a link, a pipe or a
        // directory.
        std::string cmd = "rm -rf vorplex.cfg";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        ASSERT_TRUE(c.make());
        settings_defaults();
        std::string said;
        // The save at the end of start_and_stop must leave the name as it was, which the stat
        // below checks.
        EXPECT_EQ(start_and_stop(&said), CONFIG_SKIPPED);
        EXPECT_EQ(said, "vorplex.cfg is not a readable file: the settings start from their "
                        "defaults and are not saved\n");
        EXPECT_EQ(loaded_radar, -1);
        EXPECT_EQ(loaded_sound, 100);
        struct stat st;
        ASSERT_EQ(stat("vorplex.cfg", &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.type);
        EXPECT_NE(access("vorplex.cfg.bad", F_OK), 0);
    }
}

// Older builds let the library write the file itself; what the game saves now is what the
// library wrote, byte for byte, so either build reads the other's file.
TEST_F(ConfigFile, TheSavedFileIsWhatTheLibraryWouldHaveWritten)
{
    // Sixteen key lines in the "key = value" form.
    const std::string kSixteen =
        "frameskip = 1\nwindowed = 0\ndraw = 1\nsize = 3\ndepth = 2\ndifficulty = 3\n"
        "autozoom = 0\nradar = 0\nletterbox = 2\nsound = 55\nmusic = 66\njoy_enabled = 1\n"
        "joy_btn_left = 4\njoy_btn_right = 5\njoy_btn_mid = 6\njoy_btn_menu = 7\n";
    struct Case {
        const char* what;
        const char* text;   // nullptr: no file
    };
    const Case kCases[] = {
        {"no file", nullptr},
        {"an empty file", ""},
        {"as the game writes it", kSixteen.c_str()},
        {"edited by hand", "# mine\nsound=3\nextra = kept\nblank =\nblank2 = \n\n[other]\nkey = value\n"},
        {"CR LF line ends", "radar = 1\r\nsound = 9\r\n"},
    };
    // Runs the same load, change and save once with the library owning the file through
    // set_config_file and flush_config_file, and once through the game's config_open and
    // config_save. It then returns the bytes on disk.
    auto save_through = [](const char* path, const char* text, bool by_library) {
        // Removes the previous case's file, so the no-file case really starts with none.
        std::remove(path);
        if (text)
            write(path, text);
        if (by_library)
            set_config_file(path);
        else
            config_open(path);
        settings_load();
        settings[SET_SOUND].value = 42;
        // Sound appears in some of the texts and joy_btn_menu only in kSixteen, so both replacing
        // a line and adding one are compared.
        settings[SET_JOY_BTN_MENU].value = 9;
        settings_save();
        if (by_library)
            flush_config_file();
        else
            EXPECT_TRUE(config_save());
        // Detaches the file from the library before it is read back.
        set_config_data("", 0);
        return read(path);
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        settings_defaults();
        // Two names, so neither path reads what the other wrote.
        const std::string library = save_through("library.cfg", c.text, true);
        settings_defaults();
        const std::string game = save_through("vorplex.cfg", c.text, false);
        // Without this check, two empty results would also compare equal.
        EXPECT_NE(library.find("sound = 42"), std::string::npos) << library;
        EXPECT_EQ(game, library);
    }
}

TEST_F(ConfigFile, TheLibrarysOwnWriteNeverReachesTheFile)
{
    write("vorplex.cfg", "radar = 0\nsound = 7\n");
    ASSERT_EQ(config_open("vorplex.cfg"), CONFIG_OPENED);
    settings_load();
    settings[SET_SOUND].value = 42;
    settings_save();
    flush_config_file();   // as the library does at its exit, or when another file is set
    set_config_data("", 0);
    // The file still holds the text written before, even though the sound was changed to 42 and
    // the library flushed.
    EXPECT_EQ(read("vorplex.cfg"), "radar = 0\nsound = 7\n");
}

// The library rewrote the file in place: a write that failed after the truncation (a full
// disk, a kill) left it empty and the settings reset. Here every write past four bytes fails,
// the library's into its copy as well as the game's.
TEST_F(ConfigFile, ASettingsSaveThatFailsKeepsTheOldFile)
{
    const std::string kOld = "radar = 0\nsound = 7\ndifficulty = 2\n";
    write("vorplex.cfg", kOld);
    // in_child runs the body in another process, so the size limit and the ignored signal never
    // reach the test process, which still has to read the file.
    const int status = in_child([] {
        config_open("vorplex.cfg");
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with EFBIG instead, as it would on a full disk.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {.rlim_cur = 4, .rlim_max = RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        settings_load();
        settings[SET_SOUND].value = 42;
        settings_save();
        StderrPipe said;
        // Exit code 3 marks that stderr could not be captured.
        if (!said.start())
            _exit(3);
        const bool saved = config_save();
        set_config_data("", 0);   // the library's exit would write its file here
        // Exits with 0 only when config_save reported failure and said so on stderr.
        _exit(saved ? 1 : (said.said("vorplex.cfg could not be saved") ? 0 : 2));
    });
    EXPECT_EQ(status, 0) << "1: reported as saved; 2: not said on stderr";
    EXPECT_EQ(read("vorplex.cfg"), kOld);
}

TEST_F(ConfigFile, StoredNumbersBeyondIntRangeKeepTheirDefaults)
{
    // Through the library's own parser: each of these wraps round to an accepted value when
    // read as the library reads it.
    struct Case {
        const char* line;
        SettingId id;
        int expected;
    };
    // The defaults these cases rely on are -1 for radar, 1 for difficulty, 2 for size, 3 for
    // joy_btn_left and 100 for sound. For the wrapping: 4294967296 is 2^32, 4294967299 is 2^32 + 3
    // and 4294967346 is 2^32 + 50. Size also keeps 2 for 2147483647 and 0x7fffffff, which fit an
    // int, so it is held to a narrower range. joy_btn_left keeps 3 for -1.
    constexpr Case kCases[] = {
        {"radar = 4294967296", SET_RADAR, -1},             // would wrap to 0
        {"radar = 0x100000000", SET_RADAR, -1},
        {"radar = 00000000000000000000000", SET_RADAR, 0},  // leading zeros only: still 0
        {"difficulty = 4294967299", SET_DIFFICULTY, 1},    // would wrap to 3
        {"difficulty = -4294967293", SET_DIFFICULTY, 1},   // would wrap to 3
        {"size = 9999999999", SET_SIZE, 2},
        {"size = 2147483647", SET_SIZE, 2},
        {"size = 2147483648", SET_SIZE, 2},
        {"size = 0x7fffffff", SET_SIZE, 2},
        {"size = 007", SET_SIZE, 7},
        {"size = 010", SET_SIZE, 2},                        // octal 8
        {"size = 0x6", SET_SIZE, 6},
        {"size = 08", SET_SIZE, 2},
        {"size =  3", SET_SIZE, 3},
        {"size = 3 ", SET_SIZE, 3},
        {"size = +3", SET_SIZE, 3},
        {"joy_btn_left = -1", SET_JOY_BTN_LEFT, 3},
        {"joy_btn_left = 18446744073709551615", SET_JOY_BTN_LEFT, 3},
        {"sound = 4294967346", SET_SOUND, 100},             // would wrap to 50
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        // Overwrites the previous case's file with a single line.
        write("vorplex.cfg", std::string(c.line) + "\n");
        // Resets the settings, since an earlier case may have stored a new value for the same
        // setting.
        settings_defaults();
        // Reopened for each case so the library reads the new text.
        ASSERT_EQ(config_open("vorplex.cfg"), CONFIG_OPENED);
        settings_load();
        EXPECT_EQ(setting(c.id), c.expected);
    }
}

}  // namespace
