#!/usr/bin/env bash
# Without an X display the game says so in one line and ends with status -1, saving nothing,
# instead of crashing in the library's start-up.
. "$E2E_LIB"

e2e_make_run_dir
unset DISPLAY
timeout 20 "$VORPLEX_BIN" >game.log 2>&1
E2E_STATUS=$?
grep -q "needs an X display" game.log || e2e_fail "no message about the missing display"
e2e_expect_failed_start
e2e_pass "no display: message, exit -1, nothing saved"
