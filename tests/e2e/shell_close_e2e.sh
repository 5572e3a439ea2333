#!/usr/bin/env bash
# The game opens a 640x480 window; its close button ends it normally, writing every setting.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
e2e_launch
e2e_wait_window

size=$(e2e_window_size)
[ "$size" = 640x480 ] || e2e_fail "window is $size, expected 640x480"
sleep 0.5
e2e_running || e2e_fail "the game ended by itself"
# The library's Ctrl+Alt+End emergency exit is switched off.
e2e_key ctrl+alt+End
sleep 0.5
e2e_running || e2e_fail "Ctrl+Alt+End killed the game"
e2e_screenshot shot.png
colours=$(convert shot.png -format '%k' info:)
[ "$colours" -gt 1 ] || e2e_fail "the window shows a single colour: no frame was presented"
[ -e vorplex.cfg ] && e2e_fail "vorplex.cfg was written while the game ran"

e2e_close_window
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the close button, expected 0"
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
