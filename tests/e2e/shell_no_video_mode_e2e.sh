#!/usr/bin/env bash
# Video modes the X server refuses, at start-up and on Alt+Enter.
#
# The library's X11 driver opens its window on any server Xvfb can be (depth 8, 15, 16, 24 or
# 30, every visual class, a screen smaller than the window) by converting colours itself, so
# the refusal is made by the fault library (fault_shim.cpp): set_gfx_mode closes the current
# mode and fails, as a driver that cannot give the mode does.
#
#   every mode refused at start-up   "Unable to set a video mode", exit -1, nothing written, a
#                                    player's files left as they were
#   the size asked for refused       the default size, in a window; the settings hold it
#   Alt+Enter: full screen refused   back in the window, the game goes on
#   Alt+Enter: the fall-back refused "Unable to set a video mode", the program quits through
#                                    the normal shutdown: settings saved, the scores (no new
#                                    result) left as they were, exit 0
. "$E2E_LIB"

message="Unable to set a video mode"

# Launches the game with the fault library and the given faults (NAME=VALUE...).
launch_with() { e2e_launch env LD_PRELOAD="$FAULT_SHIM" "$@"; }

next_run()
{
    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
    E2E_KEPT=""
    e2e_make_run_dir
}

e2e_start_x

# Every mode refused at start-up, first in a fresh directory, then over a player's files.
e2e_make_run_dir
launch_with VORPLEX_FAULT_GFX_OK=0
e2e_expect_message "$message"
e2e_dismiss_message
e2e_wait_exit
e2e_expect_failed_start

next_run
e2e_put_player_files
launch_with VORPLEX_FAULT_GFX_OK=0
e2e_expect_message "$message"
e2e_dismiss_message
e2e_wait_exit
[ "$E2E_STATUS" = 255 ] || e2e_fail "exit status $E2E_STATUS with the player's files, expected 255 (-1)"
e2e_expect_player_files_kept "no video mode at start-up"

# 800 x 600 refused (a size that fits the screen, so that it is the one asked for): the
# fall-back is the default window, and that is what is saved.
next_run
echo "size = 3" >vorplex.cfg
launch_with VORPLEX_FAULT_GFX_WIDTH=800
e2e_wait_window
e2e_message_shown 1 && e2e_fail "a message although the fall-back mode was set"
e2e_expect_window_size 640x480 "the fall-back from a refused 800x600"
e2e_expect_frame
e2e_close_and_expect_exit_0
[ "$(e2e_config_value size)" = 2 ] || e2e_fail "size saved as $(e2e_config_value size) after the fall-back, expected 2"

# Alt+Enter where full screen is refused: the window comes back and the game goes on.
next_run
launch_with VORPLEX_FAULT_GFX_FULL=1
e2e_wait_window
e2e_expect_frame
# F after Alt+Enter: once the counter shows, the switch has been made.
e2e_key alt+Return
e2e_keys_taken
e2e_message_shown 1 && e2e_fail "a message although the window could be set again"
e2e_running || e2e_fail "the game ended after a refused full screen"
e2e_wait_window
e2e_expect_window_size 640x480 "back in the window after a refused full screen"
e2e_close_and_expect_exit_0
[ "$(e2e_config_value windowed)" = -1 ] || e2e_fail "windowed saved as $(e2e_config_value windowed), expected -1"

# Alt+Enter where the fall-back fails as well: message, then the normal shutdown saves the
# settings (the difficulty chosen on the title, the window mode that last worked) and scores.
next_run
e2e_put_player_files   # difficulty 2, radar off
launch_with VORPLEX_FAULT_GFX_OK=1
e2e_wait_window
e2e_end_intro
e2e_key Down Left   # "Mode: Hard" becomes "Mode: Normal"
e2e_key alt+Return
e2e_expect_message "$message"
e2e_dismiss_message
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the failed switch, expected 0"
[ "$(e2e_config_value difficulty)" = 1 ] || e2e_fail "difficulty saved as $(e2e_config_value difficulty), expected 1"
[ "$(e2e_config_value radar)" = 0 ] || e2e_fail "radar saved as $(e2e_config_value radar), expected 0"
[ "$(e2e_config_value windowed)" = -1 ] || e2e_fail "windowed saved as $(e2e_config_value windowed), expected -1"
[ "$(e2e_config_value size)" = 2 ] || e2e_fail "size saved as $(e2e_config_value size), expected 2"
cmp -s scores.save "$E2E_KEPT/scores.save" && [ "$(stat -c %i scores.save)" = "$(cat "$E2E_KEPT/scores.inode")" ] ||
    e2e_fail "scores.save was written with no new result"
[ "$("$SCORES_TOOL" dump | grep -c ' ZZZ 0 0 0 0$')" = 20 ] || e2e_fail "scores.save lost its tables"
e2e_expect_no_temporary_files "the failed switch"

e2e_pass "refused modes: start-up fails cleanly, fall-backs take over, a failed Alt+Enter saves and quits"
