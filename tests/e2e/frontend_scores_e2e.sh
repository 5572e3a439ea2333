#!/usr/bin/env bash
# A finished game whose result makes the table takes initials typed on the high-score screen,
# and they survive a restart.
#
# The tables start as tables of zeros, so even a cheated game (score 0, everybody saved) makes
# rank 1: the rescue debug key (hold D, type R) counts everybody as saved, the saucer flies
# away, and Return steps through the verdict and the tally to the high-score screen.
. "$E2E_LIB"

TABLE_BLUE="0,0,64"

e2e_start_x
e2e_make_run_dir
"$SCORES_TOOL" zero
"$SCORES_TOOL" dump | grep -qx '1 1 ZZZ 0 0 0 0' || e2e_fail "could not prepare the tables of zeros"

e2e_launch
e2e_wait_window
e2e_start_game_from_title
sleep 1
e2e_keydown d
e2e_key shift+r
e2e_keyup d

# Return until the high-score screen is up (never once more: it would end the entry).
shot="$E2E_RUN_DIR/wait.png"
for i in $(seq 60); do
    sleep 0.5
    e2e_screenshot "$shot"
    [ "$(e2e_pixel "$shot" 2 2)" = "$TABLE_BLUE" ] && break
    e2e_running || e2e_fail "the game ended on its own"
    e2e_key Return
done
[ "$(e2e_pixel "$shot" 2 2)" = "$TABLE_BLUE" ] || e2e_fail "no high-score screen after the game"

# Five letters: only three are kept; Return ends the entry.
e2e_key k q x w v
sleep 0.3
e2e_key Return
sleep 0.3
e2e_close_and_expect_exit_0
"$SCORES_TOOL" dump | grep -qx '1 1 kqx 0 64 0 0' ||
    e2e_fail "the new entry is not in the table: $("$SCORES_TOOL" dump | head -n 6 | tail -n 5 | tr '\n' ';')"

# A restart reads the table back: H shows it on the title (normal is the second table).
e2e_launch
e2e_wait_window
e2e_end_intro
e2e_key h
sleep 0.5
e2e_screenshot "$shot"
[ "$(e2e_pixel "$shot" 2 2)" = "$TABLE_BLUE" ] || e2e_fail "H did not show a table on the title"
e2e_close_and_expect_exit_0
"$SCORES_TOOL" dump | grep -qx '1 1 kqx 0 64 0 0' || e2e_fail "the entry was lost over the restart"
"$SCORES_TOOL" dump | grep -qx '1 2 ZZZ 0 0 0 0' || e2e_fail "the old rank 1 did not move down"

e2e_pass "typed initials enter the table and survive a restart"
