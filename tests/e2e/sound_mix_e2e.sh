#!/usr/bin/env bash
# The busiest recorded game (every gun, the tank, the jets' and installations' explosions, a
# saucer lost, the departure) played with sound, the game stopped for 0.3 s every 1.5 s as a busy
# desktop stalls it, so that the ticks it catches up start their sounds in one instant. Heard
# twice: through ALSA's file plugin (held to real time by the pace shim) and through ALSA's pulse
# plugin into a private PulseAudio server, recorded from its null sink with parec. Neither may
# hold one sample at full scale or peak above -1 dBFS, and the mix must sit at a player's
# loudness: the median over five-second windows of sound within -24 +/- 4 dBFS.
. "$E2E_LIB"

for var in SOUND_PACE_SHIM SOUNDMETER VORPLEX_SOURCE_DIR; do
    [ -n "${!var:-}" ] || e2e_fail "$var is not set (run through ctest)"
done
for tool in pulseaudio pactl parec; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (tools/install_deps.sh test)"
done
compgen -G "/usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so" >/dev/null ||
    e2e_fail "ALSA's pulse plugin is not installed (libasound2-plugins, tools/install_deps.sh test)"

readonly RECORDING="$VORPLEX_SOURCE_DIR/tests/replay/busy_hard.vrec"
readonly MAX_PEAK_DBFS=-1
readonly LOUDNESS_DBFS=-24
readonly LOUDNESS_SPREAD=4
readonly STALL_EVERY=1.2     # seconds the game runs between two stalls
readonly STALL_FOR=0.3
readonly MIN_STALLS=10
readonly PLAY_DEADLINE=300   # the recording lasts a minute of real time; a busy machine slows it

E2E_PULSE_PID=""
E2E_PAREC_PID=""
pulse_cleanup()
{
    # The game is stopped last by the library's cleanup; a stalled one is let go first.
    [ -n "$E2E_PID" ] && kill -CONT "$E2E_PID" 2>/dev/null
    [ -n "$E2E_PAREC_PID" ] && kill "$E2E_PAREC_PID" 2>/dev/null
    [ -n "$E2E_PULSE_PID" ] && kill "$E2E_PULSE_PID" 2>/dev/null && wait "$E2E_PULSE_PID" 2>/dev/null
    e2e_cleanup
}
trap pulse_cleanup EXIT

e2e_start_x
e2e_make_run_dir

# Plays the recording in the background and stalls it until it ends; $STALLS: the stalls made.
STALLS=0
play_with_stalls()
{
    HOME="$E2E_HOME" "$@" "$VORPLEX_BIN" --play "$RECORDING" >"$E2E_RUN_DIR/game.log" 2>&1 &
    E2E_PID=$!
    local stalls=0 deadline=$((SECONDS + PLAY_DEADLINE))
    while ! e2e_gone; do
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "the recording did not end within $PLAY_DEADLINE s"
        sleep "$STALL_EVERY"
        kill -STOP "$E2E_PID" 2>/dev/null || break
        sleep "$STALL_FOR"
        kill -CONT "$E2E_PID" 2>/dev/null
        stalls=$((stalls + 1))
    done
    e2e_wait_exit 10
    [ "$E2E_STATUS" = 0 ] || e2e_fail "the recording ended with status $E2E_STATUS"
    [ "$stalls" -ge "$MIN_STALLS" ] || e2e_fail "only $stalls stalls while it played"
    STALLS=$stalls
}

# "key=value ..." of the meter for a capture.
meter() { "$SOUNDMETER" "$1" || { echo "FAIL [$E2E_NAME]: the capture $1 cannot be read" >&2; return 1; }; }
field() { sed -n "s/.* $2=\([^ ]*\).*/\1/p" <<<" $1"; }

# Checks the capture $3 ($1 names it): no clipping, the peak and the loudness, over at least $2
# five-second windows of sound.
check_capture()
{
    local what=$1 min_windows=$2 capture=$3 m
    m=$(meter "$capture") || exit 1
    echo "$what, $STALLS stalls: $m"
    [ "$(field "$m" full_scale)" = 0 ] || e2e_fail "$what: the mix clips ($m)"
    awk -v p="$(field "$m" peak_dbfs)" -v max="$MAX_PEAK_DBFS" 'BEGIN { exit !(p <= max) }' ||
        e2e_fail "$what: the peak is above $MAX_PEAK_DBFS dBFS ($m)"
    [ "$(field "$m" playing_windows)" -ge "$min_windows" ] ||
        e2e_fail "$what: fewer than $min_windows five-second windows of sound ($m)"
    awk -v v="$(field "$m" rms_median_dbfs)" -v t="$LOUDNESS_DBFS" -v s="$LOUDNESS_SPREAD" \
        'BEGIN { exit !(v >= t - s && v <= t + s) }' ||
        e2e_fail "$what: the median loudness is outside $LOUDNESS_DBFS +/- $LOUDNESS_SPREAD dBFS ($m)"
    REPORT="${REPORT:+$REPORT; }$what: peak $(field "$m" peak_dbfs), median $(field "$m" rms_median_dbfs) dBFS"
}

# ---- through the file plugin ----------------------------------------------------------------
captured="$E2E_RUN_DIR/file.wav"
e2e_capture_sound_wav "$captured"
play_with_stalls env LD_PRELOAD="$SOUND_PACE_SHIM"
# Nearly the whole minute is sound here: at least eight windows.
check_capture "file plugin" 8 "$captured"

# ---- through PulseAudio ---------------------------------------------------------------------
pulse_dir="$E2E_RUN_DIR/pulse"
mkdir -p "$pulse_dir"
export PULSE_RUNTIME_PATH="$pulse_dir" PULSE_STATE_PATH="$pulse_dir" PULSE_SERVER="unix:$pulse_dir/native"
# A server of the test's own, even as root: no system mode, no session, no configuration read.
HOME="$E2E_HOME" pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no \
    --disallow-exit -L "module-null-sink sink_name=vorplex_sink rate=44100 channels=2" \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse_dir/native" >"$pulse_dir/server.log" 2>&1 &
E2E_PULSE_PID=$!
pulse_ready() { HOME="$E2E_HOME" pactl info >/dev/null 2>&1; }
e2e_wait_until 30 "the private PulseAudio server" pulse_ready
HOME="$E2E_HOME" pactl set-default-sink vorplex_sink || e2e_fail "cannot choose the null sink"

pulsed="$E2E_RUN_DIR/pulse.wav"
HOME="$E2E_HOME" parec -d vorplex_sink.monitor --file-format=wav --format=s16le --rate=44100 --channels=2 \
    "$pulsed" 2>"$pulse_dir/parec.log" &
E2E_PAREC_PID=$!
cat >"$E2E_HOME/.asoundrc" <<ASOUND
pcm.!default { type pulse }
ctl.!default { type pulse }
ASOUND
play_with_stalls
sleep 0.5
kill -INT "$E2E_PAREC_PID" && wait "$E2E_PAREC_PID"
E2E_PAREC_PID=""
# The pulse plugin falls silent for about two seconds after the output runs dry, which a
# stall makes it do: fewer windows of sound are left.
check_capture "PulseAudio" 2 "$pulsed"

e2e_pass "$REPORT"
