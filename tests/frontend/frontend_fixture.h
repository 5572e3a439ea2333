// Shared set-up of the front-end tests: the scenario harness (real screens, scripted input,
// a memory bitmap), the recording sound fake, an empty menu chain and the default tables.
#pragma once

#include <gtest/gtest.h>

#include "frontend/menus.h"
#include "frontend/scores.h"
#include "shell/screen_state.h"
#include "shell/shell.h"
#include "support/fake_voices.h"
#include "support/scenario.h"

class FrontEnd : public ::testing::Test {
protected:
    FakeVoiceLayer voices;

    void SetUp() override
    {
        scenario_start();
        menu_head = nullptr;
        menu_ticks = 0;
        scores_defaults();
        fake_voices_clear();
    }

    void TearDown() override
    {
        scenario_switch(&none_screen);
        menu_head = nullptr;
        menu_open = 0;
        quit_requested = 0;
    }

    // One key typed and one tick run.
    static void press(int scancode, int character = 0)
    {
        scenario_type(scancode, character);
        scenario_tick();
    }
};
