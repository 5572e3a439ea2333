// The settings read from and written to a real configuration file.
#include <gtest/gtest.h>

#include "shell/settings.h"
#include "support/allegro_start.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include <allegro.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_allegro_start();
        // mkstemp replaces the X's in name and makes the file empty; only the name is kept, so the
        // descriptor is closed at once.
        char name[] = "/tmp/vorplex_settings_XXXXXX";
        const int fd = mkstemp(name);
        ASSERT_GE(fd, 0);
        close(fd);
        path = name;
        // Each test starts from the default values, whatever the last test left.
        settings_defaults();
    }

    void TearDown() override
    {
        set_config_data("", 0);   // nothing refers to the file any more
        // The file is removed and the defaults put back, so no test inherits another's values.
        std::remove(path.c_str());
        settings_defaults();
    }

    void write_file(const std::string& text)
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the library reads it.
        std::ofstream(path) << text;
        set_config_file(path.c_str());
    }

    // The file as the library wrote it: key to value, and the lines seen.
    std::map<std::string, std::string> read_back(int* lines)
    {
        // Pending changes are written out first, so the file on disk matches what the library
        // holds.
        flush_config_file();
        std::ifstream in(path);
        std::map<std::string, std::string> pairs;
        std::string line;
        *lines = 0;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            // Every non-empty line is counted, even one without '=', such as a section header,
            // which the lines check needs to see.
            ++*lines;
            const auto eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            auto trim = [](std::string s) {
                const auto a = s.find_first_not_of(' ');
                const auto b = s.find_last_not_of(' ');
                // Only spaces are trimmed, and a side made only of spaces becomes empty; "sound =
                // 100" gives "sound" and "100".
                return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
            };
            pairs[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
        }
        return pairs;
    }

    std::string path;
};

TEST_F(SettingsTest, StoredValuesAreTakenOnlyWithinTheirKindsRange)
{
    struct Case {
        const char* line;   // the file's only line; "" for an empty file
        SettingId id;
        int expected;
    };
    // A value outside its setting's range brings back that setting's default: frameskip 3 gives 0,
    // sound 101 gives 100, size 8 gives 2 and joy_btn_left -1 gives 3. An empty file also leaves
    // the default.
    constexpr Case kCases[] = {
        {.line = "frameskip = 2", .id = SET_FRAMESKIP, .expected = 2},
        {.line = "frameskip = 3", .id = SET_FRAMESKIP, .expected = 0},
        {.line = "radar = 0", .id = SET_RADAR, .expected = 0},
        {.line = "radar = 1", .id = SET_RADAR, .expected = 1},
        {.line = "", .id = SET_RADAR, .expected = -1},
        {.line = "radar = 2", .id = SET_RADAR, .expected = -1},
        {.line = "joy_enabled = -1", .id = SET_JOY_ENABLED, .expected = 0},
        {.line = "joy_btn_menu = 31", .id = SET_JOY_BTN_MENU, .expected = 31},
        {.line = "joy_btn_menu = 32", .id = SET_JOY_BTN_MENU, .expected = 0},
        {.line = "joy_btn_left = -1", .id = SET_JOY_BTN_LEFT, .expected = 3},
        {.line = "sound = 100", .id = SET_SOUND, .expected = 100},
        {.line = "sound = 0", .id = SET_SOUND, .expected = 0},
        {.line = "sound = 101", .id = SET_SOUND, .expected = 100},
        {.line = "sound = -5", .id = SET_SOUND, .expected = 100},
        {.line = "music = 37", .id = SET_MUSIC, .expected = 37},
        {.line = "size = 7", .id = SET_SIZE, .expected = 7},
        {.line = "size = 8", .id = SET_SIZE, .expected = 2},
        {.line = "depth = 4", .id = SET_DEPTH, .expected = 3},
        {.line = "letterbox = 2", .id = SET_LETTERBOX, .expected = 2},
        {.line = "difficulty = 3", .id = SET_DIFFICULTY, .expected = 3},
        // Not numbers: the library would read "abc" as 0 and turn the switch off.
        {.line = "radar = abc", .id = SET_RADAR, .expected = -1},
        {.line = "windowed = yes", .id = SET_WINDOWED, .expected = -1},
        {.line = "frameskip = 1x", .id = SET_FRAMESKIP, .expected = 0},
        {.line = "frameskip =", .id = SET_FRAMESKIP, .expected = 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        settings_defaults();
        // An empty line gives a file holding only "\n", which has no key at all.
        write_file(std::string(c.line) + "\n");
        settings_load();
        EXPECT_EQ(setting(c.id), c.expected);
    }
}

TEST_F(SettingsTest, ARejectedValueBringsBackTheDefaultEvenAfterAnEarlierChange)
{
    // The value is changed in memory first, so the test shows that a rejected value gives the
    // default and not the last value held.
    settings[SET_SOUND].value = 40;
    write_file("sound = 500\n");
    settings_load();
    EXPECT_EQ(setting(SET_SOUND), 100);
}

TEST_F(SettingsTest, LoadingLeavesTheLastGoodModeAlone)
{
    write_file("windowed = 0\nsize = 6\ndepth = 1\n");
    settings_load();
    EXPECT_EQ(setting(SET_SIZE), 6);
    // Loading changes the values but not last_good, which keeps its defaults of -1, 2 and 3.
    EXPECT_EQ(settings[SET_WINDOWED].last_good, -1);
    EXPECT_EQ(settings[SET_SIZE].last_good, 2);
    EXPECT_EQ(settings[SET_DEPTH].last_good, 3);
}

TEST_F(SettingsTest, SavedFileHoldsEverySettingAndReadsBackTheSame)
{
    // One value per setting, each different from its default where the kind allows.
    constexpr int kValues[SET_COUNT] = {2, 0, 1, 7, 1, 3, 0, 0, 1, 55, 12, 1, 9, 8, 7, 31};
    for (int id = 0; id < SET_COUNT; ++id)
        settings[id].value = kValues[id];
    // An empty file is made the configuration file, so afterwards it holds only what settings_save
    // wrote.
    write_file("");
    settings_save();

    int lines = 0;
    const auto pairs = read_back(&lines);
    // read_back counts every non-empty line, so SET_COUNT lines with SET_COUNT keys leaves no room
    // for a header.
    EXPECT_EQ(lines, SET_COUNT) << "no section header, one line per key";
    for (int id = 0; id < SET_COUNT; ++id) {
        SCOPED_TRACE(settings[id].key);
        // ASSERT stops the loop at a missing key before pairs.at could throw.
        ASSERT_TRUE(pairs.count(settings[id].key));
        EXPECT_EQ(pairs.at(settings[id].key), std::to_string(kValues[id]));
    }

    // The values in memory go back to their defaults before the file is loaded again, so a match
    // can only come from the file.
    settings_defaults();
    set_config_file(path.c_str());
    settings_load();
    for (int id = 0; id < SET_COUNT; ++id)
        EXPECT_EQ(setting(static_cast<SettingId>(id)), kValues[id]) << settings[id].key;
}

TEST_F(SettingsTest, DefaultsAreSavedAsTheyStand)
{
    write_file("");
    settings_save();
    int lines = 0;
    const auto pairs = read_back(&lines);
    // The default value of each setting, as text, keyed by its name in the file; the map
    // comparison also catches extra keys.
    const std::map<std::string, std::string> kDefaults = {
        {"frameskip", "0"},    {"windowed", "-1"},     {"draw", "0"},
        {"size", "2"},         {"depth", "3"},         {"difficulty", "1"},
        {"autozoom", "-1"},    {"radar", "-1"},        {"letterbox", "0"},
        {"sound", "100"},      {"music", "100"},       {"joy_enabled", "0"},
        {"joy_btn_left", "3"}, {"joy_btn_mid", "2"},   {"joy_btn_right", "1"},
        {"joy_btn_menu", "0"},
    };
    EXPECT_EQ(pairs, kDefaults);
}

}  // namespace
