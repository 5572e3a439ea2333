#!/usr/bin/env bash
# A working directory that has become read-only by the time the game shuts down: the game ends
# normally (exit 0, no message), loses nothing that was on disk and leaves nothing behind.
#
# Root writes through permissions, so as root the directory is made read-only by a read-only
# bind mount in a mount namespace of the game's own; any other user gets a chmod.
#
#   a player's files there   both stay byte for byte, although a setting was changed
#   an empty directory       nothing is created
. "$E2E_LIB"

as_root=$([ "$(id -u)" = 0 ] && echo 1 || echo 0)

launch()
{
    if [ "$as_root" = 1 ]; then
        # The game's own mount namespace, with the run directory mounted over itself.
        e2e_launch unshare -m --propagation private \
            sh -c 'mount --bind "$0" "$0" && cd "$0" && exec "$1"' "$E2E_RUN_DIR"
    else
        e2e_launch
    fi
}

make_read_only()
{
    if [ "$as_root" = 1 ]; then
        nsenter -t "$E2E_PID" -m mount -o remount,bind,ro "$E2E_RUN_DIR" ||
            e2e_fail "cannot remount the run directory read-only"
        nsenter -t "$E2E_PID" -m sh -c 'touch "$0"/probe' "$E2E_RUN_DIR" 2>/dev/null &&
            e2e_fail "the run directory is still writable for the game"
    else
        chmod a-w "$E2E_RUN_DIR" "$E2E_RUN_DIR"/vorplex.cfg "$E2E_RUN_DIR"/scores.save 2>/dev/null
        touch "$E2E_RUN_DIR/probe" 2>/dev/null && e2e_fail "the run directory is still writable"
    fi
    return 0
}

# Only for chmod: the run directory must be writable again to be removed.
make_writable() { [ "$as_root" = 1 ] || chmod -R u+w "$E2E_RUN_DIR"; }

close_read_only()
{
    make_read_only
    e2e_close_window
    e2e_message_shown 2 && e2e_fail "$1: a message at shutdown"
    e2e_wait_exit
    make_writable
    [ "$E2E_STATUS" = 0 ] || e2e_fail "$1: exit status $E2E_STATUS, expected 0"
    e2e_expect_no_temporary_files "$1"
    [ -e probe ] && e2e_fail "$1: the probe got through"
    return 0
}

e2e_start_x

# A player's files: the difficulty is changed on the title, then nothing can be written.
e2e_make_run_dir
e2e_put_player_files   # difficulty 2
launch
e2e_wait_window
e2e_end_intro
e2e_key Down Left
e2e_keys_taken
close_read_only "a player's files"
e2e_expect_player_files_kept "read-only at shutdown"
cd / && rm -rf "$E2E_RUN_DIR"
E2E_RUN_DIR=""

# An empty directory: nothing can be created, and nothing is.
e2e_make_run_dir
launch
e2e_wait_window
e2e_expect_frame
close_read_only "an empty directory"
leftover=$(ls -A | grep -v -x -e sfx -e home -e shots -e game.log)
[ -z "$leftover" ] || e2e_fail "files appeared in the read-only directory: $leftover"

e2e_pass "read-only at shutdown: exit 0, the old files intact, nothing left behind"
