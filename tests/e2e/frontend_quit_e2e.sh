#!/usr/bin/env bash
# The program ends from the title in three ways, each through the normal shutdown that writes
# vorplex.cfg and scores.save and exits 0: the "Quit" item, ESC on the Title menu, and the
# window's close button. A setting changed in the Title menu is saved.
. "$E2E_LIB"

# Starts the game in a fresh run directory and lets the intro end.
start()
{
    e2e_make_run_dir
    e2e_launch
    e2e_wait_window
    e2e_end_intro
}

expect_files_written()
{
    [ -s vorplex.cfg ] || e2e_fail "$1: no vorplex.cfg"
    [ -s scores.save ] || e2e_fail "$1: no scores.save"
    # The tables read back as the defaults through the game's own reader.
    "$SCORES_TOOL" dump | grep -qx '1 1 MKW 50000 0 0 0' || e2e_fail "$1: scores.save does not hold the default tables"
}

# Each run has its own run directory; the previous one is removed first.
next_run()
{
    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
}

e2e_start_x

# "Quit", with the difficulty moved to "Mode: Hard" on the way.
start
e2e_key Down Right Up Up Return
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Quit, expected 0"
expect_files_written "Quit"
[ "$(e2e_config_value difficulty)" = 2 ] || e2e_fail "difficulty saved as $(e2e_config_value difficulty), expected 2"
next_run

# ESC on the Title menu.
start
e2e_key Escape
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after ESC on the title, expected 0"
expect_files_written "ESC"
next_run

# The close button, here during the title.
start
e2e_close_and_expect_exit_0
expect_files_written "the close button"

e2e_pass "Quit, ESC and the close button each save both files and exit 0"
