#!/usr/bin/env bash
# The settings' write at shutdown, killed or failing: vorplex.cfg is the old file or the new one,
# never empty or half written.
#
# The fault library (fault_shim.cpp) stops the program for good at one point of the write of
# vorplex.cfg and the test kills it there with SIGKILL: after the temporary file is created
# (empty), after half of it is written, and just before it would replace the old file. Then the
# same write fails as on a full disk (ENOSPC): the program says so and ends normally. Each time
# the player's vorplex.cfg must be the old one, byte for byte, and a restart must read it.
. "$E2E_LIB"

e2e_start_x

# Launches the game with the fault library on vorplex.cfg, changes the difficulty on the title
# (so that the settings to write differ from the file) and closes the window.
change_and_close()
{
    e2e_launch env LD_PRELOAD="$FAULT_SHIM" VORPLEX_FAULT_FILE=vorplex.cfg "$@"
    e2e_wait_window
    e2e_end_intro
    e2e_key Down Left   # "Mode: Hard" becomes "Mode: Normal"
    e2e_keys_taken
    e2e_close_window
}

for point in open write rename; do
    e2e_make_run_dir
    e2e_put_player_files   # difficulty 2, radar off
    mark="$E2E_RUN_DIR/stopped"
    change_and_close VORPLEX_FAULT_STOP="$point" VORPLEX_FAULT_MARK="$mark"
    e2e_kill_stopped_in_write "$point" vorplex.cfg "$mark" "$E2E_DEADLINE"

    # The next start reads the old settings, clears the leftover and saves them whole.
    e2e_launch
    e2e_wait_window
    e2e_close_and_expect_exit_0
    [ "$(e2e_config_value difficulty)" = 2 ] || e2e_fail "$point: the restart did not read the old settings"
    [ "$(e2e_config_value radar)" = 0 ] || e2e_fail "$point: the restart lost the radar setting"
    e2e_expect_no_temporary_files "$point: after a clean restart"

    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
done

# A full disk: the write fails, the old file stays, the player is told on stderr.
e2e_make_run_dir
e2e_put_player_files
change_and_close VORPLEX_FAULT_FULL=1
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "full disk: exit status $E2E_STATUS, expected 0"
e2e_expect_player_files_kept "full disk"
e2e_expect_no_temporary_files "full disk"
grep -q '^vorplex.cfg could not be saved: No space left on device' game.log ||
    e2e_fail "full disk: not said on stderr: $(grep -v '^ALSA' game.log | tail -n 3 | tr '\n' ' ')"

e2e_pass "killed after creating, while writing and before renaming vorplex.cfg, or on a full disk: the old settings survive"
