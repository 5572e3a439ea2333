#!/usr/bin/env bash
# The game opens a 640x480 window; its close button ends it normally, writing every setting.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window

e2e_expect_window_size 640x480
e2e_expect_frame
# The library's Ctrl+Alt+End emergency exit is switched off: the game takes keys after it.
e2e_key ctrl+alt+End
e2e_keys_taken
e2e_running || e2e_fail "Ctrl+Alt+End killed the game"
[ -e vorplex.cfg ] && e2e_fail "vorplex.cfg was written while the game ran"

e2e_close_and_expect_exit_0
[ -f vorplex.cfg ] || e2e_fail "no vorplex.cfg after a normal shutdown"

# Every key once, with its default; no section header.
expected="autozoom=-1 depth=3 difficulty=1 draw=0 frameskip=0 joy_btn_left=3 joy_btn_menu=0
joy_btn_mid=2 joy_btn_right=1 joy_enabled=0 letterbox=0 music=100 radar=-1 size=2 sound=100
windowed=-1"
actual=$(grep -v '^[[:space:]]*$' vorplex.cfg | tr -d ' \r' | sort | tr '\n' ' ' | sed 's/ $//')
expected=$(echo $expected)
[ "$actual" = "$expected" ] || e2e_fail "vorplex.cfg holds: $actual
expected: $expected"

e2e_pass "640x480 window survives Ctrl+Alt+End; close button exits 0 and saves the settings"
