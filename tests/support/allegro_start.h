// Starts Allegro without a display, once per test binary, for tests that need
// memory bitmaps, makecol, config files or packfiles.
#pragma once

void test_allegro_start();
