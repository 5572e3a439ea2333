#!/usr/bin/env bash
# SIGTERM on the title and during play, ten runs each, and SIGINT and SIGHUP once: the normal
# shutdown, settings and tables saved, exit 0.
. "$E2E_LIB"

# A run directory with the player's settings (difficulty 2) and no tables yet.
fresh_dir()
{
    [ -n "$E2E_RUN_DIR" ] && { cd / && rm -rf "$E2E_RUN_DIR"; }
    e2e_make_run_dir
    printf 'difficulty = 2\n' >vorplex.cfg
}

e2e_start_x

# SIGTERM on the title and during play, ten runs each; SIGINT and SIGHUP once.
for screen in title play; do
    for run in $(seq 10); do
        fresh_dir
        e2e_launch
        e2e_wait_window
        case $screen in
            title) sleep 0.3 ;;
            play) e2e_start_game_from_title; sleep 0.3 ;;
        esac
        kill -TERM "$E2E_PID"
        e2e_expect_gone_within 20 "SIGTERM on the $screen screen, run $run"
        [ "$E2E_STATUS" = 0 ] || e2e_fail "SIGTERM on the $screen screen, run $run: exit status $E2E_STATUS"
        e2e_expect_files_saved "SIGTERM on the $screen screen, run $run"
    done
done
for signal in INT HUP; do
    fresh_dir
    e2e_launch
    e2e_wait_window
    kill -"$signal" "$E2E_PID"
    e2e_expect_gone_within 20 "SIG$signal"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "SIG$signal: exit status $E2E_STATUS"
    e2e_expect_files_saved "SIG$signal"
done

e2e_pass "SIGTERM on the title and in play, SIGINT and SIGHUP: the normal shutdown saves and exits 0"
