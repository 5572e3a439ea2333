#!/usr/bin/env bash
# With every sound file present the game starts and keeps running, and in play it is heard at
# a player's level and never clips. ALSA's file plugin stands in for a sound card: a plug in
# front of it hands it 16-bit signed samples, which it records as WAV, and a preloaded shim
# holds the mixer to real time (the file plugin alone lets it run ahead, so that fewer sounds
# overlap than a player hears). In play the mix averages about -23 dBFS with peaks near -9.
. "$E2E_LIB"

[ -n "${SOUND_PACE_SHIM:-}" ] && [ -f "$SOUND_PACE_SHIM" ] || e2e_fail "SOUND_PACE_SHIM is not set (run through ctest)"

# Loudness of the whole mix over its measured stretch, in dB of full scale.
readonly MIN_RMS_DBFS=-32     # a mix turned down to -50 is far below a player's
readonly MAX_RMS_DBFS=-18     # twice as loud (+6 dB) is too loud
readonly MIN_PEAK_DBFS=-14    # shots and their hits stand out of the engine's hum
readonly MEASURE_SECONDS=4
readonly DEADLINE=90          # seconds for each wait, on a machine however busy

e2e_start_x
e2e_make_run_dir
captured="$E2E_RUN_DIR/captured.wav"
e2e_capture_sound_wav "$captured"

# Seconds since the epoch, to a hundredth.
now() { date +%s.%N | cut -c1-13; }

# Little-endian unsigned number of $2 bytes at byte $1 of the capture.
header_number() { od -An -v -j "$1" -N "$2" -t "u$2" --endian=little "$captured" | tr -d ' '; }

# Polls until the capture holds at least $1 bytes; fails after the deadline.
wait_for_bytes()
{
    local want=$1 waited=0
    while [ "$(stat -c %s "$captured" 2>/dev/null || echo 0)" -lt "$want" ]; do
        e2e_running || e2e_fail "the game ended on its own"
        [ "$waited" -ge $((DEADLINE * 10)) ] && e2e_fail "the capture did not reach $want bytes within $DEADLINE s"
        sleep 0.1
        waited=$((waited + 1))
    done
}

# "n rms peak clipped flipped_rms" of the signed 16-bit samples in $2 bytes from byte $1;
# flipped_rms reads the same words as unsigned ones (top bit flipped) would be read.
sample_stats()
{
    tail -c +$(($1 + 1)) "$captured" | head -c "$2" | od -An -v -t d2 --endian=little -w2 | awk '
        { s = $1; n++; sq += s * s; a = (s < 0) ? -s : s
          f = (s >= 0) ? s - 32768 : s + 32768; fsq += f * f
          if (a > peak) peak = a
          if (s >= 32767 || s <= -32768) clipped++ }
        END { if (n == 0) { print "0 0 0 0 0"; exit }
              printf "%d %.1f %d %d %.1f\n", n, sqrt(sq / n), peak, clipped + 0, sqrt(fsq / n) }'
}

dbfs() { awk -v a="$1" 'BEGIN { if (a <= 0) print -200; else printf "%.1f\n", 20 * log(a / 32768) / log(10) }'; }

e2e_launch env LD_PRELOAD="$SOUND_PACE_SHIM"
e2e_wait_window "$DEADLINE"

# The capture's header says what it holds: 16-bit PCM at some rate, mono or stereo.
wait_for_bytes 44
[ "$(head -c 4 "$captured")" = RIFF ] && [ "$(tail -c +9 "$captured" | head -c 4)" = WAVE ] ||
    e2e_fail "the capture is not a WAV file"
[ "$(header_number 20 2)" = 1 ] || e2e_fail "the capture is not PCM (format tag $(header_number 20 2))"
[ "$(header_number 34 2)" = 16 ] || e2e_fail "the capture holds $(header_number 34 2)-bit samples, not 16"
channels=$(header_number 22 2)
rate=$(header_number 24 4)
case "$channels" in 1 | 2) ;; *) e2e_fail "the capture has $channels channels" ;; esac
bytes_per_second=$((rate * channels * 2))

e2e_start_game_from_title
e2e_message_shown 1 && e2e_fail "a message box appeared"

# In play: up off the pad, firing every gun at once, shots flying and striking the ground.
start_bytes=$(stat -c %s "$captured")
start_time=$(now)
e2e_keydown Up
sleep 0.3
e2e_keyup Up
e2e_keydown z
e2e_keydown c
e2e_keydown x
wait_for_bytes $((start_bytes + MEASURE_SECONDS * bytes_per_second))
e2e_keyup z
e2e_keyup c
e2e_keyup x
e2e_running || e2e_fail "the game ended on its own"
end_bytes=$(stat -c %s "$captured")
seconds=$(awk -v a="$start_time" -v b="$(now)" 'BEGIN { printf "%.2f\n", b - a }')
captured_seconds=$(awk -v b=$((end_bytes - start_bytes)) -v r="$bytes_per_second" 'BEGIN { printf "%.2f\n", b / r }')

# Whole frames from the start of play on.
frame=$((channels * 2))
from=$(((start_bytes - 44) / frame * frame + 44))
length=$(((end_bytes - from) / frame * frame))
read -r n rms peak clipped flipped_rms <<<"$(sample_stats "$from" "$length")"
[ "$n" -gt 0 ] || e2e_fail "nothing was captured in play"

# A 16-bit WAV header always says signed. Unsigned samples under it swing about the middle of
# the range, so read as signed they leap between the rails, and read with the top bit flipped
# they are quiet: the smaller reading is the true one.
awk -v s="$rms" -v f="$flipped_rms" 'BEGIN { exit !(s <= f) }' ||
    e2e_fail "the samples are unsigned under a header that says signed (rms $rms as signed, $flipped_rms as unsigned)"

rms_db=$(dbfs "$rms")
peak_db=$(dbfs "$peak")
report="$captured_seconds s of sound in $seconds s: rms $rms_db dBFS, peak $peak_db dBFS, $clipped clipped of $n"
echo "$report"
[ "$clipped" = 0 ] || e2e_fail "the mix clips: $report"
awk -v v="$rms_db" -v lo="$MIN_RMS_DBFS" -v hi="$MAX_RMS_DBFS" 'BEGIN { exit !(v >= lo && v <= hi) }' ||
    e2e_fail "the mix is at $rms_db dBFS, outside $MIN_RMS_DBFS to $MAX_RMS_DBFS: $report"
awk -v v="$peak_db" -v lo="$MIN_PEAK_DBFS" 'BEGIN { exit !(v >= lo) }' ||
    e2e_fail "nothing stands out of the mix (peak $peak_db dBFS): $report"

e2e_close_and_expect_exit_0 "$DEADLINE"
e2e_pass "heard in play: $report"
