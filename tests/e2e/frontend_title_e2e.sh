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

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480

sleep 0.6
intro=$(shot intro)
n=$(name_pixels "$intro")
[ "$n" -ge 300 ] || e2e_fail "no name in the upper part during the intro ($n pixels)"
[ "$(e2e_count_colours "$intro" 640x480+0+0 "$MENU_ITEM")" -lt 50 ] ||
    e2e_fail "the menu is shown during the intro"

e2e_key a   # any key ends the intro; a letter means nothing to the menu
sleep 0.5
title=$(shot title)
n=$(name_pixels "$title")
[ "$n" -ge 300 ] || e2e_fail "no name in the upper part after the intro ($n pixels)"
items=$(e2e_count_colours "$title" 640x300+0+180 "$MENU_ITEM")
[ "$items" -ge 100 ] || e2e_fail "no menu lines under the name ($items pixels)"

# "Play": the game screen, without the name.
e2e_key Return
sleep 3.5
game=$(shot game)
n=$(name_pixels "$game")
[ "$n" -lt 50 ] || e2e_fail "the name is still drawn in the game ($n pixels)"

# ESC: the pause menu, titled, over the game.
e2e_key Escape
sleep 0.5
paused=$(shot paused)
[ "$(e2e_count_colours "$paused" 640x480+0+0 "$MENU_TITLE")" -ge 50 ] || e2e_fail "no pause menu title after ESC"
[ "$(e2e_count_colours "$paused" 640x480+0+0 "$MENU_ITEM")" -ge 100 ] || e2e_fail "no pause menu lines after ESC"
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
sleep 1
back=$(shot back)
n=$(name_pixels "$back")
[ "$n" -ge 300 ] || e2e_fail "abort did not return to the title ($n pixels of the name)"
[ "$(e2e_count_colours "$back" 640x480+0+0 "$MENU_TITLE")" -lt 50 ] || e2e_fail "the pause menu is still shown"

e2e_running || e2e_fail "the game ended on its own"
e2e_close_and_expect_exit_0
e2e_pass "title with its name, play, pause menu over the game, abort back to the title"
