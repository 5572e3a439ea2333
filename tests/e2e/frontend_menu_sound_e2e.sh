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
e2e_wait_window
e2e_end_intro   # silently
captured_some() { [ -s "$captured" ] || { E2E_WHY="the capture is empty"; return 1; }; }
e2e_wait_until "$E2E_DEADLINE" "sound captured from the output" captured_some

# A second of output before any key: silence.
quiet_from=$(stat -c %s "$captured")
sleep 1
# A busy machine may hold the mixer back: waited for until some output came.
grown() { [ "$(stat -c %s "$captured")" -gt "$quiet_from" ] || { E2E_WHY="the capture did not grow"; return 1; }; }
e2e_wait_until "$E2E_DEADLINE" "output captured while the title ran" grown
quiet_to=$(stat -c %s "$captured")
quiet=$(e2e_sound_spread "$quiet_from" $((quiet_to - quiet_from)))
[ "$quiet" -le 100 ] || e2e_fail "the title is not silent before any key (spread $quiet)"

e2e_key Down Down Up
beeps_heard()
{
    beeps=$(e2e_sound_spread "$quiet_to" $(($(stat -c %s "$captured") - quiet_to)))
    [ "$beeps" -gt 100 ] || { E2E_WHY="spread $beeps"; return 1; }
}
e2e_wait_until "$E2E_DEADLINE" "the menu's beeps" beeps_heard

e2e_close_and_expect_exit_0
e2e_pass "silence on the title, then the menu's beeps (spread $quiet, then $beeps)"
