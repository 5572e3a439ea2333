#!/usr/bin/env bash
# The HUD of a running game: the score in white at the top left, the three people counters
# in their green along the top, and the two spare saucers (white hulls, purple domes) at the
# top right while the first of three flies.
. "$E2E_LIB"

# Pixels of exactly R,G,B in the rectangle WxH+X+Y of a screenshot.
count_colour()
{
    convert "$1" -crop "$3" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format "%[fx:round(mean*w*h)]" info: || e2e_fail "cannot read $1"
}

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window
e2e_start_game_from_title
sleep 3.5
sleep 1
e2e_running || e2e_fail "the game ended on its own"
shot="$E2E_RUN_DIR/hud.png"
e2e_screenshot "$shot"

score=$(count_colour "$shot" "255,255,255" 120x34+20+0)
[ "$score" -ge 8 ] || e2e_fail "no white score at the top left ($score pixels)"
for x in 180 280 385; do
    counter=$(count_colour "$shot" "64,255,128" "60x34+$x+0")
    [ "$counter" -ge 8 ] || e2e_fail "no green counter near column $((x + 25)) ($counter pixels)"
done
domes=$(count_colour "$shot" "128,0,128" 140x34+500+0)
hulls=$(count_colour "$shot" "255,255,255" 140x34+500+0)
[ "$domes" -ge 10 ] && [ "$hulls" -ge 20 ] ||
    e2e_fail "no spare saucers at the top right ($hulls white, $domes purple pixels)"
echo "score $score, counters green, spare saucers $hulls white and $domes purple pixels"

e2e_close_and_expect_exit_0
e2e_pass "score, people counters and spare saucers along the top"
