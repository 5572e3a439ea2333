#!/usr/bin/env bash
# The program starts on the title screen, with the spinning name in the upper part of the
# window over the sky; a key ends the intro and Return plays; ESC opens the pause
# menu over the frozen game, and its "abort" returns to the title.
#
# The name is found by colour: between rows 50 and 200 of the title view there is only sky,
# clouds and the name, and the name's colours are neither sky nor cloud.
. "$E2E_LIB"

SKY_AND_CLOUDS="0,128,255 136,195,255 102,178,255 68,161,255 0,0,0"
UPPER="440x150+100+50"
MENU_TITLE="64,255,128"   # the colour of a menu's title
MENU_ITEM="64,255,255"    # the colour of its unselected lines

# Pixels of the upper part that are neither sky nor cloud.
name_pixels()
{
    local all others
    all=$(convert "$1" -crop "$UPPER" +repage -format "%[fx:w*h]" info:)
    others=$(e2e_count_colours "$1" "$UPPER" $SKY_AND_CLOUDS)
    echo $((all - others))
}

shot()
{
    local file="$E2E_RUN_DIR/$1.png"
    e2e_screenshot "$file"
    echo "$file"
}

# Succeeds when the name shows in the upper part of FILE with at least (or, with "less", fewer
# than) $2 pixels.
name_in()
{
    local n
    n=$(name_pixels "$1")
    if [ "${3:-}" = less ]; then
        [ "$n" -lt "$2" ] || { E2E_WHY="$n pixels of the name"; return 1; }
    else
        [ "$n" -ge "$2" ] || { E2E_WHY="$n pixels of the name"; return 1; }
    fi
}

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window
launched=${EPOCHREALTIME/./}
e2e_expect_window_size 640x480

# The intro lasts 160 ticks from about when the window shows, and play never runs faster than
# the clock: a picture taken within a second of finding the window (which takes up to half a
# second itself) shows no menu yet.
intro="$E2E_RUN_DIR/intro.png"
e2e_wait_until "$E2E_DEADLINE" "the name during the intro" e2e_shot_shows "$intro" name_in 300
intro_ms=$(((${EPOCHREALTIME/./} - launched) / 1000))
if [ "$intro_ms" -le 1000 ]; then
    [ "$(e2e_count_colours "$intro" 640x480+0+0 "$MENU_ITEM")" -lt 50 ] ||
        e2e_fail "the menu is shown during the intro"
else
    echo "the first picture of the name came $intro_ms ms after the window: too late to judge the intro"
fi

e2e_key a   # any key ends the intro; a letter means nothing to the menu
title_in()
{
    name_in "$1" 300 || return 1
    local items
    items=$(e2e_count_colours "$1" 640x300+0+180 "$MENU_ITEM")
    [ "$items" -ge 100 ] || { E2E_WHY="no menu lines under the name ($items pixels)"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "the name with the menu under it" e2e_shot_shows "$E2E_RUN_DIR/title.png" title_in

# "Play": the game screen, without the name.
e2e_key Return
game_in() { e2e_play_in "$1" && name_in "$1" 50 less; }
e2e_wait_until "$E2E_DEADLINE" "the game without the name" e2e_shot_shows "$E2E_RUN_DIR/game.png" game_in

# ESC: the pause menu, titled, over the game.
e2e_key Escape
paused_in()
{
    [ "$(e2e_count_colours "$1" 640x480+0+0 "$MENU_TITLE")" -ge 50 ] || { E2E_WHY="no pause menu title"; return 1; }
    [ "$(e2e_count_colours "$1" 640x480+0+0 "$MENU_ITEM")" -ge 100 ] || { E2E_WHY="no pause menu lines"; return 1; }
}
paused="$E2E_RUN_DIR/paused.png"
e2e_wait_until "$E2E_DEADLINE" "the pause menu after ESC" e2e_shot_shows "$paused" paused_in
# The world stands still: apart from the menu's pulsing lines, a picture a second later is
# the same (the top rows and the ground band below the menu).
sleep 1
still=$(shot still)
for rect in 640x60+0+0 640x80+0+400; do
    convert "$paused" -crop "$rect" +repage "$E2E_RUN_DIR/a.png"
    convert "$still" -crop "$rect" +repage "$E2E_RUN_DIR/b.png"
    moved=$(compare -metric AE "$E2E_RUN_DIR/a.png" "$E2E_RUN_DIR/b.png" null: 2>&1) || true
    [ "$moved" = 0 ] || e2e_fail "$moved pixels of $rect changed under the pause menu"
done

# "abort" is the last line: up from the first wraps to it.
e2e_key Up Return
back_in()
{
    name_in "$1" 300 || return 1
    [ "$(e2e_count_colours "$1" 640x480+0+0 "$MENU_TITLE")" -lt 50 ] || { E2E_WHY="the pause menu is still shown"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "abort back to the title" e2e_shot_shows "$E2E_RUN_DIR/back.png" back_in
e2e_close_and_expect_exit_0
e2e_pass "title with its name, play, pause menu over the game, abort back to the title"
