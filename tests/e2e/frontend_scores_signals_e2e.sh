#!/usr/bin/env bash
# A result that nothing can lose: initials entered, then SIGKILL, and the next start has them
# (the tables are saved at the entry); SIGTERM on the high-score screen, ten runs: the normal
# shutdown, settings and tables saved, exit 0.
. "$E2E_LIB"

e2e_start_x

# Initials, then SIGKILL.
e2e_make_run_dir
e2e_put_player_files
e2e_launch
e2e_wait_window
e2e_win_to_score_table
e2e_key a b c Return
# Killed once the entry has ended (the title is back), however long the game takes to get there.
off_table() { ! e2e_on_score_table; }
e2e_wait_until "$E2E_DEADLINE" "the title after the entry" off_table
kill -9 "$E2E_PID"
e2e_wait_exit
"$SCORES_TOOL" dump | grep -q ' abc ' || e2e_fail "the initials entered before SIGKILL are lost"
e2e_launch
e2e_wait_window
e2e_close_and_expect_exit_0
"$SCORES_TOOL" dump | grep -q ' abc ' || e2e_fail "the next start lost the initials"

for run in $(seq 10); do
    cd / && rm -rf "$E2E_RUN_DIR"
    e2e_make_run_dir
    e2e_put_player_files
    e2e_launch
    e2e_wait_window
    e2e_win_to_score_table
    kill -TERM "$E2E_PID"
    e2e_expect_gone_within 20 "SIGTERM on the high-score screen, run $run"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM on the high-score screen, run $run: exit status $E2E_STATUS"
    e2e_expect_files_saved "SIGTERM on the high-score screen, run $run"
done

e2e_pass "initials survive SIGKILL; SIGTERM on the high-score screen saves and exits 0"
