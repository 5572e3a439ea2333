#!/usr/bin/env bash
# "Size: Banner" opens a 468x60 window with the whole view squeezed into it, and is kept.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
echo "size = 7" > vorplex.cfg
e2e_launch
e2e_wait_window
size=$(e2e_window_size)
[ "$size" = 468x60 ] || e2e_fail "window is $size, expected 468x60"
sleep 0.5
e2e_screenshot shot.png
colours=$(convert shot.png -format '%k' info:)
[ "$colours" -gt 1 ] || e2e_fail "the banner window shows a single colour: no frame was presented"
e2e_close_window
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS, expected 0"
[ "$(e2e_config_value size)" = 7 ] || e2e_fail "size saved as $(e2e_config_value size), expected 7"
e2e_pass "banner mode 468x60"
