#!/usr/bin/env bash
# Alt+Enter switches between window and full screen. Under Xvfb full screen may work, fall back
# to the window, or fail with "Unable to set a video mode"; every outcome must end well.
. "$E2E_LIB"

# Succeeds once a message box is up, or once the drawing window shows the frame counter in state
# $1: F typed after Alt+Enter has been taken, and so has the switch.
switched()
{
    [ -n "$(e2e_message_window)" ] && return 0
    local shot="$E2E_RUN_DIR/game.png"
    xwd -id "$GAME" -silent | convert xwd:- "png:$shot" 2>/dev/null || return 1
    [ "$(e2e_counter_in "$shot")" = "$1" ] || { E2E_WHY="the frame counter is not $1"; return 1; }
}

# Succeeds once a message box is up or the game's windows have the keyboard again; a key typed
# while the library changes windows would go nowhere.
focused()
{
    [ -n "$(e2e_message_window)" ] && return 0
    local focus
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" = "$((GAME))" ] || [ "$focus" = "$((E2E_WIN))" ] ||
        { E2E_WHY="the keyboard focus is on window $focus"; return 1; }
}

# Alt+Enter, then (once the change has had time to start and the keyboard is the game's) F.
alt_enter_then_f()
{
    e2e_key alt+Return
    local shown_before=$1 i
    for i in $(seq 25); do
        [ -n "$(e2e_message_window)" ] && return 0
        if e2e_window_shown; then [ "$shown_before" = hidden ] && break; else [ "$shown_before" = shown ] && break; fi
        sleep 0.2
    done
    e2e_wait_until "$E2E_DEADLINE" "the keyboard back with the game" focused
    [ -n "$(e2e_message_window)" ] || e2e_key f
}

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window
GAME=$(e2e_game_window)
e2e_expect_frame
alt_enter_then_f shown
e2e_wait_until "$E2E_DEADLINE" "the game after Alt+Enter" switched shown

if e2e_message_shown 1; then
    e2e_dismiss_message
    e2e_wait_exit
    [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the failed switch, expected 0"
    [ -f vorplex.cfg ] || e2e_fail "no vorplex.cfg: the failed switch skipped the normal shutdown"
    e2e_pass "Alt+Enter failed with a message and the game shut down normally"
fi
e2e_running || e2e_fail "the game died after Alt+Enter"

outcome="fell back to the window"
if ! e2e_window_shown; then
    # Full screen: the library shows the picture in a window of its own. Back to the window.
    outcome="went full screen and back"
    alt_enter_then_f hidden
    e2e_wait_until "$E2E_DEADLINE" "the game back from full screen" switched hidden
    e2e_running || e2e_fail "the game died on the way back from full screen"
    e2e_wait_window
fi
e2e_expect_window_size 640x480 "after Alt+Enter"
e2e_expect_frame

e2e_close_and_expect_exit_0
[ "$(e2e_config_value windowed)" != 0 ] || e2e_fail "saved as full screen although it ended in a window"
[ "$(e2e_config_value size)" = 2 ] || e2e_fail "size changed to $(e2e_config_value size)"
[ "$(e2e_config_value depth)" = 3 ] || e2e_fail "depth changed to $(e2e_config_value depth)"
e2e_pass "Alt+Enter $outcome, size and depth kept, close exits 0"
