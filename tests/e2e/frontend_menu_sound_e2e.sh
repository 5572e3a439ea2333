#!/usr/bin/env bash
# A sound played by the menu reaches the sound output: ALSA's file plugin stands in for a
# sound card and records the library's mix. On the title nothing plays until a key moves the
# menu's selection, which plays its beep.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
e2e_capture_sound
captured=$E2E_CAPTURE

e2e_launch
e2e_wait_window 15
e2e_end_intro   # silently
sleep 1.5
[ -s "$captured" ] || e2e_fail "nothing was captured from the sound output"

quiet_from=$(stat -c %s "$captured")
sleep 1
quiet_to=$(stat -c %s "$captured")
quiet=$(e2e_sound_spread "$quiet_from" $((quiet_to - quiet_from)))
[ "$quiet" -le 100 ] || e2e_fail "the title is not silent before any key (spread $quiet)"

e2e_key Down Down Up
sleep 1
beeps_to=$(stat -c %s "$captured")
beeps=$(e2e_sound_spread "$quiet_to" $((beeps_to - quiet_to)))
[ "$beeps" -gt 100 ] || e2e_fail "the menu's beeps were not heard (spread $beeps)"

e2e_close_and_expect_exit_0 15
e2e_pass "silence on the title, then the menu's beeps (spread $quiet, then $beeps)"
