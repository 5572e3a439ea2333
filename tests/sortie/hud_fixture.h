// Shared start of the HUD, message and results tests: Allegro without a display at 32 bits,
// the colour table, default settings, the recording pen at 640 x 480 and no score.
#pragma once

#include "shell/settings.h"
#include "sortie/palette.h"
#include "sortie/scoring.h"
#include "support/allegro_start.h"
#include "support/recording_filler.h"

#include <allegro.h>

inline void hud_test_start()
{
    test_allegro_start();
    set_color_depth(32);
    palette_build();
    settings_defaults();
    recording_pen_start();
    scoring_reset();
}
