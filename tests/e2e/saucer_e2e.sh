#!/usr/bin/env bash
# The saucer in the running game: the up arrow lifts it off, each fire key puts shots on
# screen, and Page Up zooms out until black bars show above and below the band.
#
# At zoom 1 the view shows world x 3840..4480, so the saucer standing at 4400 is drawn around
# column 560. It is found by its hull colours anywhere in the band below the HUD's rows; shots
# (and the flashes of their impacts) are pure green or pure blue, counted beside the saucer
# before a fire key and while it is held. Once off the ground the saucer is steered at every
# look, from the first lift-off to the last shot: the saucer hovers without gravity and keeps
# its speed for a long while, so an arrow is never held from one look to the next (on a busy
# machine a look may take seconds, and a held arrow would fly the saucer into the HUD or the
# ground): each look taps the up or the down arrow for a moment when the saucer is too low or
# too high and not already on its way back, or moving fast. Every effect is waited for until it
# shows. Auto-zoom is off, so that a screen row is a world row.
. "$E2E_LIB"

HUD_ROWS=40      # the score, counters and spare saucers live above this row
GROUND_ROW=365   # the radar and the road below: shot pixels are counted above this row
FLOOR_ROW=420    # the saucer's lowest point never goes below the ground line, row 410

e2e_start_x
e2e_make_run_dir
echo "autozoom = 0" >vorplex.cfg
e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480
e2e_start_game_from_title
# Immune (D held while I is typed), so that however slowly the test runs no enemy ends the flight.
# D stays down until F, typed after I, has shown the frame counter: I was taken while D was held.
e2e_keydown d
e2e_key shift+i
e2e_keys_taken
e2e_keyup d
e2e_wait_message_gone

# Takes a screenshot named NAME in the run directory and prints its path.
shoot()
{
    local file="$E2E_RUN_DIR/$1.png"
    e2e_screenshot "$file"
    echo "$file"
}

# "left top right bottom" of the hull's pixels below the HUD, or nothing when not in view:
# white is put aside, the hull colours painted white and everything else black, then trimmed.
saucer_box()
{
    local box
    box=$(convert "$1" -crop "640x$((FLOOR_ROW - HUD_ROWS))+0+$HUD_ROWS" +repage \
        -fill black -opaque white -fill white -opaque "rgb(176,176,208)" -opaque "rgb(48,48,64)" \
        -opaque "rgb(224,224,255)" -fill black +opaque white -format "%@" info:) ||
        e2e_fail "cannot read $1"
    # WxH+X+Y; an empty picture trims to a single pixel.
    [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 0
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
    [ "$w" -gt 4 ] || return 0
    echo "$x" $((y + HUD_ROWS)) $((x + w - 1)) $((y + HUD_ROWS + h - 1))
}

# Pure green or pure blue pixels in the rectangle x0..x1, y0..y1.
shot_pixels()
{
    local file=$1 x0=$2 y0=$3 x1=$4 y1=$5
    [ "$x0" -lt 0 ] && x0=0
    [ "$x1" -gt 639 ] && x1=639
    if [ "$x1" -le "$x0" ] || [ "$y1" -le "$y0" ]; then
        echo 0
        return
    fi
    convert "$file" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0" +repage \
        -fill black -opaque white -fill white -opaque "rgb(0,255,0)" -opaque "rgb(0,0,255)" \
        -fill black +opaque white -format "%[fx:round(mean*w*h)]" info: ||
        e2e_fail "cannot read $file"
}

# --- Lift-off ---------------------------------------------------------------------------
rest=$(shoot rest)
read -r l0 t0 r0 b0 <<<"$(saucer_box "$rest")"
[ -n "${t0:-}" ] || e2e_fail "no saucer in view at the start"
centre=$(((l0 + r0) / 2))
[ "$centre" -ge 540 ] && [ "$centre" -le 580 ] || e2e_fail "the saucer stands at column $centre, expected about 560"

# --- Steering ---------------------------------------------------------------------------
# The looks run in subshells: the centre row of the last look is kept in a file.
STEER_LAST="$E2E_RUN_DIR/steer.last"
STEER_BEST_TOP=130      # the centre row is kept between these two
STEER_BEST_BOTTOM=260
STEER_FAST=20           # rows moved since the last look that count as fast

# Holds KEY for a tenth of a second (a few ticks of thrust), in one xdotool run so that the
# press and the release are never further apart on a busy machine.
tap()
{
    xdotool keydown "$1" sleep 0.1 keyup "$1" || e2e_fail "xdotool tap $1"
}

# Steers the saucer of the box "left top right bottom" towards the rows between
# STEER_BEST_TOP and STEER_BEST_BOTTOM, from its centre and how far it moved since the last look.
steer()
{
    local centre=$((($2 + $4) / 2)) last moved
    last=$(cat "$STEER_LAST" 2>/dev/null || echo "$centre")
    echo "$centre" >"$STEER_LAST"
    moved=$((centre - last))   # downwards
    if [ "$centre" -gt "$STEER_BEST_BOTTOM" ] && [ "$moved" -ge -5 ]; then
        tap Up
    elif [ "$centre" -lt "$STEER_BEST_TOP" ] && [ "$moved" -le 5 ]; then
        tap Down
    elif [ "$moved" -gt "$STEER_FAST" ]; then
        tap Up
    elif [ "$moved" -lt "-$STEER_FAST" ]; then
        tap Down
    fi
}

# A look at the saucer in flight: its box "left top right bottom" in the screenshot FILE,
# steered; nothing when it is not in view. Below the HUD the whole band is searched, so a
# saucer not in view is up at the ceiling behind the HUD: it is sent down.
look()
{
    local box
    box=$(saucer_box "$1")
    if [ -z "$box" ]; then
        rm -f "$STEER_LAST"
        tap Down
        return 0
    fi
    # shellcheck disable=SC2086
    steer $box
    echo "$box"
}

# Succeeds once the saucer's top is 20 rows above row $1, tapping the up arrow until it is.
lifted_above()
{
    local box
    box=$(saucer_box "$(shoot lifted)")
    [ -n "$box" ] || { E2E_WHY="the saucer left the view while lifting off"; return 1; }
    read -r _ t1 _ _ <<<"$box"
    [ "$t1" -le $(($1 - 20)) ] || { tap Up; E2E_WHY="its top went from row $1 to $t1"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "the saucer lifting off with the up arrow" lifted_above "$t0"

# Counts shot pixels in a region beside the saucer (left, right or below it) just before and
# just after the fire key; the region follows the saucer as found in each picture.
region()
{
    local side=$1 l=$2 t=$3 r=$4 b=$5
    local margin=14
    case "$side" in
    left) echo 0 $((t - 80 < HUD_ROWS ? HUD_ROWS : t - 80)) $((l - margin)) $((b + 80 > GROUND_ROW ? GROUND_ROW : b + 80)) ;;
    right) echo $((r + margin)) $((t - 120 < HUD_ROWS ? HUD_ROWS : t - 120)) 639 $((b + 80 > GROUND_ROW ? GROUND_ROW : b + 80)) ;;
    below) echo $((l - 60)) $((b + margin)) $((r + 60)) $GROUND_ROW ;;
    esac
}

# Shot pixels in the region on the saucer's SIDE in the screenshot FILE, or nothing when the
# saucer is not in view; the saucer is steered.
shots_beside()
{
    local file=$1 side=$2
    local box reg
    box=$(look "$file")
    [ -n "$box" ] || return 0
    # shellcheck disable=SC2086
    reg=$(region "$side" $box)
    # shellcheck disable=SC2086
    shot_pixels "$file" $reg
}

# Succeeds once at least 10 more shot pixels than $3 show on the saucer's side $2.
shots_seen()
{
    local key=$1 side=$2 before=$3
    COUNT_AFTER=$(shots_beside "$(shoot "after_$key")" "$side")
    [ -n "$COUNT_AFTER" ] || { E2E_WHY="no saucer in view while firing $key"; return 1; }
    [ "$COUNT_AFTER" -ge $((before + 10)) ] ||
        { E2E_WHY="$before shot pixels on the saucer's $side before, $COUNT_AFTER while firing"; return 1; }
}

# Succeeds once the saucer is in view with its centre between the rows of the steering band
# (a little slack on either side), steering it; COUNT_BEFORE is then the count of shot pixels
# on its side $2 in that picture.
ready_to_fire()
{
    local key=$1 side=$2 file box t b
    file=$(shoot "before_$key")
    box=$(look "$file")
    [ -n "$box" ] || { E2E_WHY="the saucer is not in view"; return 1; }
    read -r _ t _ b <<<"$box"
    [ $(((t + b) / 2)) -ge $((STEER_BEST_TOP - 30)) ] && [ $(((t + b) / 2)) -le $((STEER_BEST_BOTTOM + 30)) ] ||
        { E2E_WHY="the saucer's centre is at row $(((t + b) / 2))"; return 1; }
    # shellcheck disable=SC2086
    COUNT_BEFORE=$(shot_pixels "$file" $(region "$side" $box))
}

# The gun fires again and again while its key is held: held until its shots show. The saucer is
# steered at every look, before and while the key is held.
fire()
{
    local key=$1 side=$2
    e2e_wait_until "$E2E_DEADLINE" "the saucer in view before firing $key" ready_to_fire "$key" "$side"
    e2e_keydown "$key"
    e2e_wait_until "$E2E_DEADLINE" "fire key $key" shots_seen "$key" "$side" "$COUNT_BEFORE"
    e2e_keyup "$key"
    echo "$key: $COUNT_BEFORE -> $COUNT_AFTER shot pixels on its $side"
}

# Fly left until the camera leads and leaves room on the saucer's right: the saucer is drawn
# left of the middle.
left_of_middle()
{
    local box l r
    box=$(look "$(shoot flying)")
    [ -n "$box" ] || { E2E_WHY="the saucer is not in view"; return 1; }
    read -r l _ r _ <<<"$box"
    [ $(((l + r) / 2)) -le 320 ] || { E2E_WHY="the saucer is at column $(((l + r) / 2))"; return 1; }
}
e2e_keydown Left
e2e_wait_until "$E2E_DEADLINE" "the camera leading the saucer flying left" left_of_middle
e2e_keyup Left
fire c right
fire z left
fire x below

# --- Zoom out ---------------------------------------------------------------------------
# Rows inside the future bars but clear of the HUD (top) and the radar (bottom).
bar_rows="60 90 395 425"
row_black()
{
    local file=$1 y=$2
    local fx="" x
    for x in $(seq 4 20 636); do
        fx+="%[fx:round(255*p{$x,$y}.r)],%[fx:round(255*p{$x,$y}.g)],%[fx:round(255*p{$x,$y}.b)]\n"
    done
    ! convert "$file" -format "$fx" info: | grep -qv '^0,0,0$'
}

wide=$(shoot wide)
for y in $bar_rows; do
    row_black "$wide" "$y" && e2e_fail "row $y is already black at zoom 1"
done
bars_shown()
{
    local zoomed y
    zoomed=$(shoot zoomed)
    for y in $bar_rows; do
        row_black "$zoomed" "$y" || { E2E_WHY="row $y is not black"; return 1; }
    done
}
e2e_keydown Prior
e2e_wait_until "$E2E_DEADLINE" "black bars after zooming out with Page Up" bars_shown
e2e_keyup Prior
# The band itself still shows in the middle.
row_black "$E2E_RUN_DIR/zoomed.png" 240 && e2e_fail "the middle row is black after zooming out"

e2e_running || e2e_fail "the game ended during the test"
e2e_close_and_expect_exit_0
e2e_pass "lift-off, shots from all three guns, letterbox bars when zoomed out"
