#!/usr/bin/env bash
# A configuration file with values out of range is read by the acceptance rule and saved corrected.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
cat > vorplex.cfg <<'CFG'
frameskip = 3
windowed = 1
size = 9
depth = 7
difficulty = abc
radar = 0
letterbox = 2
sound = 101
music = 37
joy_enabled = -1
joy_btn_left = 31
joy_btn_menu = 32
CFG

e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480 "an unknown size gives the default"
e2e_close_and_expect_exit_0

# key, value after the round trip (taken, or the default where the stored one was rejected)
while read -r key want; do
    got=$(e2e_config_value "$key")
    [ "$got" = "$want" ] || e2e_fail "$key saved as '$got', expected '$want'"
done <<'EXPECT'
frameskip 0
windowed 1
size 2
depth 3
difficulty 1
radar 0
letterbox 2
sound 100
music 37
joy_enabled 0
joy_btn_left 31
joy_btn_mid 2
joy_btn_menu 0
autozoom -1
EXPECT

e2e_pass "out-of-range values keep their defaults, valid ones are kept"
