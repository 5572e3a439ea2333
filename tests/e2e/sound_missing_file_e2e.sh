#!/usr/bin/env bash
# With one of the forty sound files missing the game stops at start-up with the sound
# message and status -1; it writes neither a settings file nor a score file, and leaves a
# player's existing ones as they were.
. "$E2E_LIB"

readonly DEADLINE=90   # seconds for each wait, polled, on a machine however busy

e2e_start_x
e2e_make_run_dir
e2e_copy_game_here
# Every file but one, so the loader gets well into the list before it fails.
rm sfx
mkdir sfx
ln -s "$VORPLEX_RUN_DIR"/sfx/*.wav sfx/
rm sfx/tally.wav
[ "$(ls sfx | wc -l)" = 39 ] || e2e_fail "expected 39 sound files in the run directory, found $(ls sfx | wc -l)"

e2e_launch
e2e_expect_message "Problem loading the sound files, check your installation" "$DEADLINE"
e2e_dismiss_message
e2e_wait_exit "$DEADLINE"
e2e_expect_failed_start

# A player's files already there are left exactly as they were.
e2e_put_player_files
e2e_launch
e2e_expect_message "Problem loading the sound files, check your installation" "$DEADLINE"
e2e_dismiss_message
e2e_wait_exit "$DEADLINE"
[ "$E2E_STATUS" = 255 ] || e2e_fail "exit status $E2E_STATUS with the player's files, expected 255 (-1)"
e2e_expect_player_files_kept "a failed start-up"
e2e_pass "one sound file missing: the sound message, exit -1, nothing saved, nothing changed"
