# The game under a real window manager ($E2E_WM), sourced by the shell_desktop_*_e2e.sh scripts.
#
# In a game, under the pause menu (the world stands still, so that however long the test takes
# on a busy machine no enemy ends the game): Alt+Enter to full screen and back ten times in a
# row; after every change the game's picture is on show and a key reaches it (F switches the
# frame counter at the bottom on and off, under the menu too). Then the video menu's
# window/full-screen line with Apply, there and back; the window minimised straight after a
# mode change, staying so, and restored; and the manager's own close, which ends the game
# through the normal shutdown with both files saved. Last, a start in full screen from the
# settings file.
. "$E2E_LIB"

SKY="0,128,255"

e2e_start_x
e2e_start_wm "$E2E_WM"
e2e_make_run_dir

# The drawing window: found once, as it keeps its id through every mode change.
GAME=""
game_shot()
{
    # Never with an empty id: xwd would wait for a click on a window instead.
    [ -n "$GAME" ] && xwd -id "$GAME" -silent | convert xwd:- "png:$1" 2>/dev/null
}

# Succeeds when the game's picture is on show in MODE (window or full) with the counter in
# state WANT; sets E2E_WHY otherwise.
showing()
{
    local mode=$1 want=$2
    local shot="$E2E_RUN_DIR/shot.png"
    if [ "$mode" = full ]; then
        e2e_window_shown && { E2E_WHY="the managed window is still shown"; return 1; }
    else
        e2e_window_shown || { E2E_WHY="the managed window is not shown"; return 1; }
    fi
    game_shot "$shot" || { E2E_WHY="no picture of the game's window"; return 1; }
    local sky
    sky=$(e2e_count_colours "$shot" 640x480+0+0 "$SKY")
    [ "$sky" -ge 20000 ] || { E2E_WHY="$sky sky pixels: the game is not on show"; return 1; }
    local counter
    counter=$(e2e_counter_in "$shot")
    [ "$counter" = "$want" ] || { E2E_WHY="the frame counter is $counter"; return 1; }
    # The focus is the game's: the drawing window itself or the managed window around it.
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" = "$((GAME))" ] || [ "$focus" = "$((E2E_WIN))" ] ||
        { E2E_WHY="the keyboard focus is on window $focus"; return 1; }
}

# Presses F and waits until the counter shows WANT, in MODE: the proof that the key arrived.
counter_to()
{
    local mode=$1 want=$2 what=$3
    e2e_key f
    e2e_wait_until "$E2E_DEADLINE" "$what: the game in the $mode with the frame counter $want" \
        showing "$mode" "$want"
}

e2e_launch
e2e_wait_window
GAME=$(e2e_game_window)
[ -n "$GAME" ] || e2e_fail "no drawing window inside the game's window"
e2e_start_game_from_title
e2e_key Escape
e2e_wait_until "$E2E_DEADLINE" "the pause menu" e2e_shot_shows "$E2E_RUN_DIR/pause.png" e2e_menu_in

# On a failure: where the windows and the keyboard focus were.
e2e_diagnose()
{
    echo "managed window $E2E_WIN, drawing window $GAME, focus on $(xdotool getwindowfocus 2>/dev/null)"
    [ -n "$E2E_WIN" ] && xwininfo -id "$E2E_WIN" 2>/dev/null | grep 'Map State'
    [ -n "$E2E_WIN" ] && xprop -id "$E2E_WIN" WM_STATE _NET_WM_STATE 2>/dev/null
    xwininfo -root -children 2>/dev/null | sed -n '/children:/,$p' | head -n 12
}

flip() { [ "$1" = shown ] && echo hidden || echo shown; }

counter=hidden
for round in $(seq 10); do
    e2e_key alt+Return
    e2e_wait_until "$E2E_DEADLINE" "round $round: full screen" showing full "$counter"
    counter=$(flip "$counter")
    counter_to full "$counter" "round $round"
    e2e_key alt+Return
    e2e_wait_until "$E2E_DEADLINE" "round $round: back in the window" showing window "$counter"
    counter=$(flip "$counter")
    counter_to window "$counter" "round $round"
done

# The video menu, from the pause menu: the window line switched, then Apply (five lines down).
e2e_key Down Down Down Return
e2e_key Right Down Down Down Down Down Return
e2e_wait_until "$E2E_DEADLINE" "Apply: full screen" showing full "$counter"
counter=$(flip "$counter")
counter_to full "$counter" "after Apply"
e2e_key Up Up Up Up Up Right Down Down Down Down Down Return
e2e_wait_until "$E2E_DEADLINE" "Apply: back in the window" showing window "$counter"
counter=$(flip "$counter")
counter_to window "$counter" "after the second Apply"
e2e_key Escape Escape   # out of the video menu and the pause menu: the game runs on

# Minimised straight after a mode change, while the game still watches over its window (it
# takes the keyboard back whenever it loses it): the window goes and stays off the screen, as
# the player asked; restored, the game runs and takes keys.
e2e_key alt+Return
e2e_wait_until "$E2E_DEADLINE" "full screen before the minimise" showing full "$counter"
e2e_key alt+Return
e2e_wait_until "$E2E_DEADLINE" "the window back before the minimise" e2e_window_shown
xdotool windowminimize "$E2E_WIN" || e2e_fail "cannot minimise the window"
hidden_window() { ! e2e_window_shown; }
e2e_wait_until "$E2E_DEADLINE" "the window minimised" hidden_window
for look in $(seq 25); do
    sleep 0.2
    hidden_window || e2e_fail "the minimised window came back on its own (after $look looks 0.2 s apart)"
done
wmctrl -i -a "$E2E_WIN" || e2e_fail "cannot restore the window"
e2e_wait_until "$E2E_DEADLINE" "the restored window" showing window "$counter"
counter=$(flip "$counter")
counter_to window "$counter" "after the restore"

# The manager's close: the normal shutdown, both files written, exit 0.
wmctrl -i -c "$E2E_WIN" || e2e_fail "wmctrl cannot close the window"
e2e_wait_exit 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the manager's close, expected 0"
[ -s vorplex.cfg ] || e2e_fail "no vorplex.cfg after the manager's close"
[ -s scores.save ] || e2e_fail "no scores.save after the manager's close"
# In a window: 1 as the video menu stores it, -1 as Alt+Enter (the last change here) does.
case "$(e2e_config_value windowed)" in
    1 | -1) ;;
    *) e2e_fail "windowed saved as $(e2e_config_value windowed), expected 1 or -1 (in a window)" ;;
esac

# Full screen from the settings file at start-up: shown, and keys reach the title.
sed -i 's/^ *windowed *=.*/windowed = 0/' vorplex.cfg
e2e_launch
# The managed window is made but not shown; the drawing window sits in the full-screen one.
found_game()
{
    E2E_WIN=$(xdotool search --name '^Vorplex$' 2>/dev/null | head -n 1)
    [ -n "$E2E_WIN" ] || { E2E_WHY="no managed window named Vorplex"; return 1; }
    GAME=$(e2e_game_window)
    [ -n "$GAME" ] || { E2E_WHY="no drawing window"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "the game's windows at a full-screen start" found_game
counter=hidden
e2e_wait_until "$E2E_DEADLINE" "a full-screen start" showing full "$counter"
counter_to full shown "a full-screen start"
e2e_key alt+Return
e2e_wait_until "$E2E_DEADLINE" "the window after a full-screen start" showing window shown
wmctrl -i -c "$E2E_WIN" || e2e_fail "wmctrl cannot close the window"
e2e_wait_exit 30
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the second close, expected 0"

e2e_pass "under $E2E_WM: ten full-screen round trips, Apply both ways, minimised straight after a mode change and restored, the manager's close, a full-screen start"
