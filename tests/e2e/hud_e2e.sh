#!/usr/bin/env bash
# The HUD of a running game: the score in white at the top left, the three people counters
# in their green along the top, and the two spare saucers (white hulls, purple domes) at the
# top right while the first of three flies.
. "$E2E_LIB"

# Pixels of exactly R,G,B in the rectangle WxH+X+Y of a screenshot.
count_colour() { e2e_count_colour "$1" "$3" "$2"; }

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window
e2e_start_game_from_title
shot="$E2E_RUN_DIR/hud.png"

hud_in()
{
    local x counter
    score=$(count_colour "$1" "255,255,255" 120x34+20+0)
    [ "$score" -ge 8 ] || { E2E_WHY="no white score at the top left ($score pixels)"; return 1; }
    for x in 180 280 385; do
        counter=$(count_colour "$1" "64,255,128" "60x34+$x+0")
        [ "$counter" -ge 8 ] ||
            { E2E_WHY="no green counter near column $((x + 25)) ($counter pixels)"; return 1; }
    done
    domes=$(count_colour "$1" "128,0,128" 140x34+500+0)
    hulls=$(count_colour "$1" "255,255,255" 140x34+500+0)
    [ "$domes" -ge 10 ] && [ "$hulls" -ge 20 ] ||
        { E2E_WHY="no spare saucers at the top right ($hulls white, $domes purple pixels)"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "the HUD along the top" e2e_shot_shows "$shot" hud_in
echo "score $score, counters green, spare saucers $hulls white and $domes purple pixels"

e2e_close_and_expect_exit_0
e2e_pass "score, people counters and spare saucers along the top"
