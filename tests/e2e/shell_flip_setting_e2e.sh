#!/usr/bin/env bash
# "Draw: Flip" where two video pages cannot be had (a window on X11): the game still starts,
# draws through a back buffer, and keeps the setting.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
echo "draw = 1" > vorplex.cfg
e2e_launch
e2e_wait_window
e2e_message_shown 1 && e2e_fail "the game could not set a mode with draw = 1"
e2e_expect_frame
e2e_close_and_expect_exit_0
[ "$(e2e_config_value draw)" = 1 ] || e2e_fail "draw saved as $(e2e_config_value draw), expected 1"
e2e_pass "draw = 1 starts and shows frames"
