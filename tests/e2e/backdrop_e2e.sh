#!/usr/bin/env bash
# The running game paints the sky above and the ground band below: in a 640 x 480 window at
# zoom 1 the ground colour starts on row 371, just under the line y 370 that the skyline sits
# on, and fills the band to the bottom. Clouds and hills are random, so each check samples a
# whole row and allows for them; the saucer's columns at the start are left out.
. "$E2E_LIB"

SKY="0,128,255"
GROUND="177,135,90"
CLOUDS="136,195,255 102,178,255 68,161,255"

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480
e2e_start_game_from_title
shot="$E2E_RUN_DIR/backdrop.png"

# Every sampled pixel of a row in one text block: "x colour" per line.
row()
{
    local y=$1
    local x
    local fx=""
    for x in $(seq 8 16 632); do
        fx+="$x %[fx:round(255*p{$x,$y}.r)],%[fx:round(255*p{$x,$y}.g)],%[fx:round(255*p{$x,$y}.b)]\n"
    done
    convert "$shot" -format "$fx" info: || e2e_fail "cannot read row $y"
}

is_cloud() { [[ " $CLOUDS " == *" $1 "* ]]; }

# The whole picture as it must be once the sortie's message has gone (before anything wakes up).
backdrop_in()
{
    shot=$1
    # Sky: between the score line and the skyline's peak (row 218) only sky and clouds, and
    # some sky showing through (the near clouds are large and may hide most of this area).
    local sky=0 x y colour above below
    for y in $(seq 40 15 215); do
        while read -r x colour; do
            if [ "$colour" = "$SKY" ]; then
                sky=$((sky + 1))
            elif ! is_cloud "$colour"; then
                E2E_WHY="pixel ($x, $y) is $colour: neither sky nor cloud"
                return 1
            fi
        done < <(row "$y")
    done
    [ "$sky" -ge 20 ] || { E2E_WHY="only $sky of 480 samples above the skyline show the sky $SKY"; return 1; }

    # The ground band: nothing but ground colour at its bottom rows (the radar strip lies
    # between).
    for y in 470 479; do
        while read -r x colour; do
            [ "$colour" = "$GROUND" ] ||
                { E2E_WHY="pixel ($x, $y) is $colour, expected the ground $GROUND"; return 1; }
        done < <(row "$y")
    done

    # Where no hill stands, the ground starts exactly on row 371; nowhere does it reach higher.
    edges=0
    paste <(row 369) <(row 371) > "$E2E_RUN_DIR/edge.txt"
    while read -r x above _ below; do
        [ "$x" -ge 500 ] && [ "$x" -le 620 ] && continue   # the saucer
        [ "$above" = "$GROUND" ] && { E2E_WHY="ground colour at ($x, 369), above the band's top"; return 1; }
        [ "$below" = "$GROUND" ] && edges=$((edges + 1))
    done < "$E2E_RUN_DIR/edge.txt"
    [ "$edges" -ge 1 ] || { E2E_WHY="no column shows the ground starting at row 371"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "sky above and ground below" e2e_shot_shows "$shot" backdrop_in

e2e_close_and_expect_exit_0
e2e_pass "sky above, ground from row 371 to the bottom ($edges clear columns at the band's top)"
