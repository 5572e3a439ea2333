// What the recording tests share: a scratch file of their own (ctest runs tests side by side,
// each in its own process), and the harness put back as the next test expects it.
#pragma once

#include <gtest/gtest.h>

#include "frontend/scores.h"
#include "shell/input.h"
#include "shell/screen_state.h"
#include "shell/settings.h"
#include "support/scenario.h"

#include <cstdio>
#include <string>
#include <unistd.h>

// A path in the test's temporary directory, named after stem and this process.
inline const char* record_temp_path(const char* stem)
{
    static std::string path;
    path = std::string(::testing::TempDir()) + stem + "_" + std::to_string(getpid()) + ".vrec";
    return path.c_str();
}

// Leaves no screen, input feed, script, setting or table behind.
inline void record_test_leave_harness()
{
    scenario_switch(&none_screen);
    input_set_feed(nullptr);
    input_use_script(nullptr);
    settings_defaults();
    scores_defaults();
}

// The same, and the test's file removed.
inline void record_test_tear_down(const char* path)
{
    std::remove(path);
    record_test_leave_harness();
}
