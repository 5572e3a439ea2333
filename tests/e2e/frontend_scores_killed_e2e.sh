#!/usr/bin/env bash
# The program killed while it writes "scores.save" as a new result enters the table: the
# previous table survives, and the next start leaves nothing of the cut-short write behind.
#
# The fault library (fault_shim.cpp) stops the program for good at one point of the write and
# the test kills it there with SIGKILL: after the temporary file is created (empty), after half
# of it is written, and just before it would replace the old file. Each time the old file must be
# the very same file, byte for byte, and a restart must read the old table.
. "$E2E_LIB"

e2e_start_x

for point in open write rename; do
    e2e_make_run_dir
    e2e_put_player_files   # tables of zeros: the cheated game's result enters them
    mark="$E2E_RUN_DIR/stopped"
    e2e_launch env LD_PRELOAD="$FAULT_SHIM" VORPLEX_FAULT_FILE=scores.save VORPLEX_FAULT_STOP="$point" \
        VORPLEX_FAULT_MARK="$mark"
    e2e_wait_window
    # The high-score table is never drawn: the save of the result stops the game first.
    e2e_win_game
    e2e_kill_stopped_in_write "$point" scores.save "$mark" 180

    # The next start reads the old table and clears the leftover; with no new result its
    # shutdown writes no table.
    e2e_launch
    e2e_wait_window
    e2e_close_and_expect_exit_0
    [ "$("$SCORES_TOOL" dump | grep -c ' ZZZ 0 0 0 0$')" = 20 ] ||
        e2e_fail "$point: the restart did not keep the old table"
    e2e_expect_no_temporary_files "$point: after a clean restart"
    [ "$(e2e_config_value difficulty)" = 2 ] || e2e_fail "$point: the player's difficulty was lost"

    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
done

e2e_pass "killed after creating, while writing and before renaming the new file: the old table survives"
