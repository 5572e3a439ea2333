#!/usr/bin/env bash
# The chopper in the running game on hard: it wakes at alert level 1, which the debug alert
# key (hold D, type Shift+A) raises; it spins up in its hangar for 1000 ticks, climbs out, and
# from then on its red triangle shows on the radar strip near the bottom of the view.
#
# The radar maps world y 0..480 onto rows 0.95 * 480 minus up to 16, so a flying craft's blip
# lies between rows 430 and 460; pure red there is the chopper's blip and nothing else.
. "$E2E_LIB"

RADAR_TOP=425
RADAR_BOTTOM=462

e2e_start_x
e2e_make_run_dir
echo "difficulty = 2" >"$E2E_RUN_DIR/vorplex.cfg"
e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480
e2e_start_game_from_title

# Takes a screenshot named NAME in the run directory and prints its path.
shoot()
{
    local file="$E2E_RUN_DIR/$1.png"
    e2e_screenshot "$file"
    echo "$file"
}

# Pure red pixels in the radar strip.
radar_red()
{
    convert "$1" -crop "640x$((RADAR_BOTTOM - RADAR_TOP + 1))+0+$RADAR_TOP" +repage \
        -fill black -opaque white -fill white -opaque "rgb(255,0,0)" \
        -fill black +opaque white -format "%[fx:round(mean*w*h)]" info: ||
        e2e_fail "cannot read $1"
}

before=$(shoot before)
red_before=$(radar_red "$before")
[ "$red_before" -eq 0 ] || e2e_fail "$red_before red pixels on the radar before the alert"

# The alert key (D held while A is typed), then ESC: the pause menu stops the world a few ticks
# after the alert, however slowly the game reads its keys; D is let go once the menu shows, so
# it was held when the A came in. The spin-up runs from the moment the menu goes again.
e2e_keydown d
e2e_key shift+a Escape
e2e_wait_until "$E2E_DEADLINE" "the pause menu after the alert key" \
    e2e_shot_shows "$E2E_RUN_DIR/paused.png" e2e_menu_in
e2e_keyup d
resumed=$SECONDS
e2e_key Escape

# The spin-up takes 10 s of play, and play never runs faster than the clock: every picture of
# the game begun within 8 s of leaving the menu shows the chopper still in its hangar.
spinning="$E2E_RUN_DIR/spinning.png"
spin_pictures=0
while [ $((SECONDS - resumed)) -lt 7 ]; do
    e2e_shot_shows "$spinning" e2e_play_in || { sleep 0.2; continue; }
    red_spinning=$(radar_red "$spinning")
    [ "$red_spinning" -eq 0 ] ||
        e2e_fail "a red blip on the radar while the chopper spins up ($((SECONDS - resumed)) s after the menu)"
    spin_pictures=$((spin_pictures + 1))
done
[ "$spin_pictures" -gt 0 ] || e2e_fail "no picture of the game during the spin-up"

# Out of the hangar about half a second after the spin-up.
blip_in()
{
    red=$(radar_red "$1")
    [ "$red" -ge 4 ] || { E2E_WHY="$red red pixels on the radar"; return 1; }
}
e2e_wait_until $((E2E_DEADLINE + 10)) "a red chopper blip on the radar after the alert key" \
    e2e_shot_shows "$E2E_RUN_DIR/out.png" blip_in
echo "chopper blip: $red red pixels on the radar strip"

e2e_running || e2e_fail "the game ended during the test"
e2e_close_and_expect_exit_0
e2e_pass "after the alert key the chopper spins up, leaves its hangar and shows on the radar"
