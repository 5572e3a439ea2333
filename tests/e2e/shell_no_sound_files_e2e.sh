#!/usr/bin/env bash
# Without its sound files the game stops at start-up with a message, status -1, and saves nothing.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
rm sfx
mkdir sfx
e2e_launch
e2e_message_shown "$E2E_DEADLINE" || e2e_fail "no message box about the sound files"
e2e_dismiss_message
e2e_wait_exit
e2e_expect_failed_start
e2e_pass "missing sound files: message, exit -1, nothing saved"
