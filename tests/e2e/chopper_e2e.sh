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
sleep 3
e2e_running || e2e_fail "the game ended on its own"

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

e2e_keydown d
sleep 0.2
e2e_key shift+a
sleep 0.2
e2e_keyup d

# Five seconds into the 10-second spin-up the chopper is still in its hangar.
sleep 5
spinning=$(shoot spinning)
red_spinning=$(radar_red "$spinning")
[ "$red_spinning" -eq 0 ] || e2e_fail "a red blip on the radar while the chopper spins up"

# Out of the hangar about half a second after the spin-up; allow for a slow machine.
found=0
for attempt in 1 2 3 4 5 6 7 8 9 10; do
    sleep 1
    out=$(shoot "out_$attempt")
    red=$(radar_red "$out")
    if [ "$red" -ge 4 ]; then
        found=1
        break
    fi
done
[ "$found" -eq 1 ] || e2e_fail "no red chopper blip on the radar 15 s after the alert key"
echo "chopper blip: $red red pixels on the radar strip"

e2e_running || e2e_fail "the game ended during the test"
e2e_close_and_expect_exit_0
e2e_pass "after the alert key the chopper spins up, leaves its hangar and shows on the radar"
