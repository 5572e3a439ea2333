#!/usr/bin/env bash
# A desktop logging out: SIGTERM with the X server stopped at once, and the X server stopped
# alone, ten runs each during play: the game is gone within two seconds every time, with its
# settings and tables saved and the game in play kept as last.vrec (they never need the display).
. "$E2E_LIB"

fresh_dir()
{
    [ -n "$E2E_RUN_DIR" ] && { cd / && rm -rf "$E2E_RUN_DIR"; }
    e2e_make_run_dir
    printf 'difficulty = 2\n' >vorplex.cfg
}

for how in "SIGTERM and the X server" "the X server alone"; do
    for run in $(seq 10); do
        [ -n "$E2E_XVFB_PID" ] || e2e_start_x
        fresh_dir
        e2e_launch
        e2e_wait_window
        e2e_start_game_from_title
        [ "$how" = "the X server alone" ] || kill -TERM "$E2E_PID"
        kill "$E2E_XVFB_PID"
        e2e_expect_gone_within 20 "$how, run $run"
        wait "$E2E_XVFB_PID" 2>/dev/null
        E2E_XVFB_PID=""
        e2e_expect_files_saved "$how, run $run"
        [ -s last.vrec ] || e2e_fail "$how, run $run: the game in play was not kept as last.vrec"
    done
done

e2e_pass "SIGTERM with the X server stopping, and the X server stopping alone: gone within 2 s, files saved, the game kept"
