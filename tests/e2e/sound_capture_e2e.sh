#!/usr/bin/env bash
# With every sound file present the game starts and keeps running, and once a game is
# under way the saucer's engine is heard: ALSA's file plugin stands in for a sound card
# and records the library's mixed output, which must keep growing and must not be silence.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
captured="$E2E_RUN_DIR/captured.raw"
cat >"$E2E_HOME/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$captured"
    format "raw"
}
ASOUND

e2e_launch
e2e_wait_window 15
# From the title screen: the first key ends the intro, the second picks "Play", the first item.
# (Where the game screen is already running, plain Return does nothing there.)
sleep 1
e2e_key Return
sleep 1
e2e_key Return
sleep 3
e2e_running || e2e_fail "the game ended on its own"
e2e_message_shown 1 && e2e_fail "a message box appeared"
[ -s "$captured" ] || e2e_fail "nothing was captured from the sound output"

# Two seconds of output, well after any menu sound has ended.
size_before=$(stat -c %s "$captured")
sleep 2
size_after=$(stat -c %s "$captured")
[ "$size_after" -gt "$size_before" ] || e2e_fail "the sound output stopped ($size_before bytes, then $size_after)"

# The spread of the 16-bit words around their mean, read as unsigned and as signed
# (the library may mix either way); silence is a constant, so both spreads are 0.
spread=$(tail -c +$((size_before + 1)) "$captured" | head -c $((size_after - size_before)) |
    od -An -v -t u2 -w2 | awk '
        { u = $1; s = (u >= 32768) ? u - 65536 : u
          n++; su += u; su2 += u * u; ss += s; ss2 += s * s }
        END {
            if (n == 0) { print 0; exit }
            vu = su2 / n - (su / n) ^ 2; vs = ss2 / n - (ss / n) ^ 2
            v = (vu < vs) ? vu : vs
            printf "%d\n", (v > 0) ? sqrt(v) : 0
        }')
# About -50 dB of full scale: far above a constant, far below the engine's hum.
[ "$spread" -gt 100 ] || e2e_fail "the captured sound is silence (spread $spread)"

e2e_close_and_expect_exit_0 15
e2e_pass "the engine is heard (spread $spread over $((size_after - size_before)) bytes)"
