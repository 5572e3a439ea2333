#!/usr/bin/env bash
# A finished game whose result makes the table takes initials typed on the high-score screen,
# and they survive a restart.
#
# The tables start as tables of zeros, so even a cheated game (score 0, everybody saved) makes
# rank 1: the rescue debug key (hold D, type R) counts everybody as saved, the saucer flies
# away, and Return steps through the verdict and the tally to the high-score screen.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
"$SCORES_TOOL" zero
"$SCORES_TOOL" dump | grep -qx '1 1 ZZZ 0 0 0 0' || e2e_fail "could not prepare the tables of zeros"

e2e_launch
e2e_wait_window
e2e_win_to_score_table

# Five letters: only three are kept; Return ends the entry, and the title comes back.
e2e_key k q x w v Return
off_table() { ! e2e_on_score_table; }
e2e_wait_until "$E2E_DEADLINE" "the title after the entry" off_table
e2e_close_and_expect_exit_0
"$SCORES_TOOL" dump | grep -qx '1 1 kqx 0 64 0 0' ||
    e2e_fail "the new entry is not in the table: $("$SCORES_TOOL" dump | head -n 6 | tail -n 5 | tr '\n' ';')"

# A restart reads the table back: H shows it on the title (normal is the second table).
e2e_launch
e2e_wait_window
e2e_end_intro
e2e_key h
e2e_wait_until "$E2E_DEADLINE" "a table on the title after H" e2e_on_score_table
e2e_close_and_expect_exit_0
"$SCORES_TOOL" dump | grep -qx '1 1 kqx 0 64 0 0' || e2e_fail "the entry was lost over the restart"
"$SCORES_TOOL" dump | grep -qx '1 2 ZZZ 0 0 0 0' || e2e_fail "the old rank 1 did not move down"

e2e_pass "typed initials enter the table and survive a restart"
