#!/usr/bin/env bash
# With one of the forty sound files missing the game stops at start-up with the sound
# message and status -1, and writes no settings file.
. "$E2E_LIB"

message="Problem loading the sound files, check your installation"

e2e_start_x
e2e_make_run_dir
# Every file but one, so the loader gets well into the list before it fails.
rm sfx
mkdir sfx
ln -s "$VORPLEX_RUN_DIR"/sfx/*.wav sfx/
rm sfx/tally.wav
[ "$(ls sfx | wc -l)" = 39 ] || e2e_fail "expected 39 sound files in the run directory, found $(ls sfx | wc -l)"

e2e_launch
if command -v xmessage >/dev/null; then
    e2e_message_shown 10 || e2e_fail "no message box about the sound files"
    # The box's text is the message program's argument.
    shown=""
    for child in $(pgrep -P "$E2E_PID"); do
        shown+=$(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null)
    done
    case "$shown" in
        *"$message"*) ;;
        *) e2e_fail "the message box does not say \"$message\" (it runs: $shown)" ;;
    esac
    e2e_dismiss_message
    e2e_wait_exit
else
    e2e_wait_exit
    grep -qF "$message" game.log || e2e_fail "\"$message\" was not printed"
fi
e2e_expect_failed_start
e2e_pass "one sound file missing: the sound message, exit -1, nothing saved"
