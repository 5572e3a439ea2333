#!/usr/bin/env bash
# Installations in the running game: on hard the first three start to rise as the game begins
# and are armed 3.34 seconds later. With the whole world in view (End: zoom 7), their turrets
# and posts, grey and blue-grey, are hidden below the ground at first and stand above it a few
# seconds into the game; their concrete bases show throughout. End is held from the title on,
# so that the first picture of the game already shows the whole world.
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

# The first picture of the whole world in play, as soon as it comes.
e2e_end_intro
e2e_keydown End
e2e_key Return
played=${EPOCHREALTIME/./}
early="$E2E_RUN_DIR/early.png"
bases_in()
{
    # shellcheck disable=SC2086
    early_bases=$(count_colours "$1" $BASE)
    [ "$early_bases" -ge 20 ] || { E2E_WHY="$early_bases pixels of installation bases"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "the installations' bases in the whole world" e2e_shot_shows "$early" bases_in
early_ms=$(((${EPOCHREALTIME/./} - played) / 1000))
e2e_keyup End
# shellcheck disable=SC2086
early_turrets=$(count_colours "$early" $TURRET)

# Once risen, three stand whole.
risen_in()
{
    # shellcheck disable=SC2086
    late_turrets=$(count_colours "$1" $TURRET)
    [ "$late_turrets" -ge $((early_turrets + 30)) ] ||
        { E2E_WHY="only $late_turrets turret pixels ($early_turrets at first)"; return 1; }
}
late="$E2E_RUN_DIR/late.png"
e2e_wait_until "$E2E_DEADLINE" "three installations risen" e2e_shot_shows "$late" risen_in
# shellcheck disable=SC2086
late_bases=$(count_colours "$late" $BASE)
echo "turret pixels: $early_turrets at first (${early_ms} ms in), $late_turrets later; base pixels: $early_bases, $late_bases"

# Play never runs faster than the clock: a first picture within 0.8 s of Play shows at most the
# tops of the rising turrets. Later than that the rise is well on, and only the growth above
# tells that they came out of the ground.
if [ "$early_ms" -le 800 ]; then
    [ "$early_turrets" -le 10 ] || e2e_fail "$early_turrets turret pixels before anything could have risen"
else
    echo "the first picture came $early_ms ms into play: too late to see the turrets hidden"
fi

e2e_close_and_expect_exit_0
e2e_pass "on hard, installations rise out of the ground in their colours"
