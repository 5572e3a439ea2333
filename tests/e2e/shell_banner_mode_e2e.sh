#!/usr/bin/env bash
# "Size: Banner" opens a 468x60 window with the whole view squeezed into it, and is kept.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
echo "size = 7" > vorplex.cfg
e2e_launch
e2e_wait_window
e2e_expect_window_size 468x60
e2e_expect_frame "the banner window"
e2e_close_and_expect_exit_0
[ "$(e2e_config_value size)" = 7 ] || e2e_fail "size saved as $(e2e_config_value size), expected 7"
e2e_pass "banner mode 468x60"
