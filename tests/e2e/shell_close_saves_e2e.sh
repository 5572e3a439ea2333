#!/usr/bin/env bash
# The window's close button ends the program through the normal shutdown, during play and on the
# title: the settings it holds at that moment are written, and the score tables hold every result
# entered, exit 0. A run that entered no result leaves scores.save as it was.
#
# Run 1, closed during play: a game on hard (the player's setting) is won with the rescue debug
# key and its initials entered, then a second game is started, the radar is switched on in the
# pause menu, play resumes and the window is closed. Run 2, closed on the title: the difficulty
# is changed there first. Each time the files are read back.
. "$E2E_LIB"

expect_tables_with_entry()
{
    # Score 0 (a cheated game); saved and lost depend on how fast the cheat came.
    "$SCORES_TOOL" dump | grep -Eqx '2 1 abc 0 [0-9]+ [0-9]+ [0-9]+' ||
        e2e_fail "$1: no new entry at the top of the hard table: $("$SCORES_TOOL" dump | sed -n 11,15p | tr '\n' ';')"
    [ "$("$SCORES_TOOL" dump | grep -c ' ZZZ 0 0 0 0$')" = 19 ] || e2e_fail "$1: the other rows were not kept"
    e2e_expect_no_temporary_files "$1"
    return 0
}

e2e_start_x
e2e_make_run_dir
e2e_put_player_files   # difficulty 2 (hard), radar off, tables of zeros

e2e_launch
e2e_wait_window
e2e_win_to_score_table
e2e_key a b c Return
# The table stays 5 seconds, then the title comes back.
off_table() { ! e2e_on_score_table; }
e2e_wait_until "$E2E_DEADLINE" "the title after the high-score screen" off_table
e2e_start_game_from_title
e2e_key Escape Down Return Right   # pause menu, "game", radar on
e2e_key Escape Up Return           # back, "continue"
e2e_keys_taken
e2e_close_and_expect_exit_0
[ "$(e2e_config_value radar)" = 1 ] || e2e_fail "in play: radar saved as $(e2e_config_value radar), expected 1"
[ "$(e2e_config_value difficulty)" = 2 ] || e2e_fail "in play: difficulty saved as $(e2e_config_value difficulty), expected 2"
expect_tables_with_entry "closed in play"
# The file itself and its time of last change: a file written again differs in one of them.
written=$(stat -c '%i %y' scores.save)

e2e_launch
e2e_wait_window
e2e_end_intro
e2e_key Down Left   # "Mode: Normal"
e2e_keys_taken
e2e_close_and_expect_exit_0
[ "$(e2e_config_value difficulty)" = 1 ] || e2e_fail "on the title: difficulty saved as $(e2e_config_value difficulty), expected 1"
[ "$(e2e_config_value radar)" = 1 ] || e2e_fail "on the title: radar saved as $(e2e_config_value radar), expected 1"
expect_tables_with_entry "closed on the title"
[ "$(stat -c '%i %y' scores.save)" = "$written" ] || e2e_fail "on the title: scores.save was written with no new result"

e2e_pass "the close button in play and on the title saves the settings and the tables held"
