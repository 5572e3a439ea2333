#!/usr/bin/env bash
# Installations in the running game: on hard the first three start to rise as the game begins
# and are armed 3.34 seconds later. With the whole world in view (End: zoom 7), their turrets
# and posts, grey and blue-grey, are hidden below the ground at first and stand above it a few
# seconds into the game; their concrete bases show throughout.
. "$E2E_LIB"

TURRET="80,80,90 40,40,50 140,140,160 70,70,90"   # turret and post colours of both kinds
BASE="182,173,167 60,66,60"                        # the two halves of a base

e2e_start_x
e2e_make_run_dir
cat > vorplex.cfg <<'CFG'
difficulty = 2
autozoom = 0
CFG
e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480
e2e_start_game_from_title

# Pixels of the given "R,G,B" colours in a screenshot.
count_colours()
{
    local file=$1
    shift
    local args=() c
    for c in "$@"; do
        args+=(-opaque "rgb($c)")
    done
    convert "$file" -fill black -opaque white -fill white "${args[@]}" -fill black +opaque white \
        -format "%[fx:round(mean*w*h)]" info: || e2e_fail "cannot read $file"
}

e2e_key End
sleep 0.2
early="$E2E_RUN_DIR/early.png"
e2e_screenshot "$early"
# shellcheck disable=SC2086
early_turrets=$(count_colours "$early" $TURRET)
# shellcheck disable=SC2086
early_bases=$(count_colours "$early" $BASE)

sleep 5
e2e_running || e2e_fail "the game ended on its own"
late="$E2E_RUN_DIR/late.png"
e2e_screenshot "$late"
# shellcheck disable=SC2086
late_turrets=$(count_colours "$late" $TURRET)
# shellcheck disable=SC2086
late_bases=$(count_colours "$late" $BASE)
echo "turret pixels: $early_turrets at first, $late_turrets later; base pixels: $early_bases, $late_bases"

[ "$early_bases" -ge 20 ] || e2e_fail "only $early_bases pixels of installation bases in the whole world"
# Half a second in, only the tops of the rising turrets can show; once risen, three stand whole.
[ "$early_turrets" -le 10 ] || e2e_fail "$early_turrets turret pixels before anything could have risen"
[ "$late_turrets" -ge $((early_turrets + 30)) ] ||
    e2e_fail "only $late_turrets turret pixels once three installations have risen ($early_turrets at first)"

e2e_close_and_expect_exit_0
e2e_pass "on hard, installations rise out of the ground in their colours"
