#!/usr/bin/env bash
# With every sound file present the game starts and keeps running, and once a game is
# under way the saucer's engine is heard: ALSA's file plugin stands in for a sound card
# and records the library's mixed output, which must keep growing and must not be silence.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
e2e_capture_sound
captured=$E2E_CAPTURE

e2e_launch
e2e_wait_window 15
e2e_start_game_from_title
sleep 3
e2e_running || e2e_fail "the game ended on its own"
e2e_message_shown 1 && e2e_fail "a message box appeared"
[ -s "$captured" ] || e2e_fail "nothing was captured from the sound output"

# Two seconds of output, well after any menu sound has ended.
size_before=$(stat -c %s "$captured")
sleep 2
size_after=$(stat -c %s "$captured")
[ "$size_after" -gt "$size_before" ] || e2e_fail "the sound output stopped ($size_before bytes, then $size_after)"

spread=$(e2e_sound_spread "$size_before" $((size_after - size_before)))
# About -50 dB of full scale: far above a constant, far below the engine's hum.
[ "$spread" -gt 100 ] || e2e_fail "the captured sound is silence (spread $spread)"

e2e_close_and_expect_exit_0 15
e2e_pass "the engine is heard (spread $spread over $((size_after - size_before)) bytes)"
