#!/usr/bin/env bash
# Two copies of the game at once, each on an X server of its own, with one data directory: no
# high-score entry is lost whichever copy closes first.
#
#   one idles on the title while the other enters a result; the one that entered closes first,
#   then the idle one; and again with the idle one closing first: the entry is there
#   both play and enter a result, then both close: both entries are there
#
# The lib's helpers act on one game at a time (DISPLAY, E2E_PID, E2E_WIN): copy_use switches
# them between the two copies, copy_keep puts the current one's away.
. "$E2E_LIB"

e2e_start_x
DISPLAY_A=$DISPLAY
XVFB_A=$E2E_XVFB_PID
e2e_start_x   # the lib's clean-up ends this one; the first is ended below
DISPLAY_B=$DISPLAY
copies_cleanup()
{
    local copy pid
    for copy in A B; do
        pid=$(eval echo "\${PID_$copy:-}")
        [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
    done
    kill "$XVFB_A" 2>/dev/null
    wait "$XVFB_A" 2>/dev/null
    e2e_cleanup
}
trap copies_cleanup EXIT

PID_A="" PID_B="" WIN_A="" WIN_B="" COUNTER_A=hidden COUNTER_B=hidden

copy_use()
{
    DISPLAY=$(eval echo "\$DISPLAY_$1")
    E2E_PID=$(eval echo "\$PID_$1")
    E2E_WIN=$(eval echo "\$WIN_$1")
    E2E_COUNTER=$(eval echo "\$COUNTER_$1")
    COPY=$1
}

copy_keep()
{
    eval "PID_$COPY=\$E2E_PID WIN_$COPY=\$E2E_WIN COUNTER_$COPY=\$E2E_COUNTER"
}

# Starts copy A or B in the run directory (its output in game_A.log or game_B.log) and waits
# for its window.
copy_launch()
{
    copy_use "$1"
    HOME="$E2E_HOME" "$VORPLEX_BIN" >"$E2E_RUN_DIR/game_$1.log" 2>&1 &
    E2E_PID=$!
    E2E_COUNTER=hidden
    e2e_wait_window
    copy_keep
}

# Copy A or B plays a game to the high-score screen and enters INITIALS.
copy_enter()
{
    copy_use "$1"
    e2e_win_to_score_table
    e2e_key "${2:0:1}" "${2:1:1}" "${2:2:1}" Return
    off_table() { ! e2e_on_score_table; }
    e2e_wait_until "$E2E_DEADLINE" "$1: the title after the high-score screen" off_table
    copy_keep
}

copy_close()
{
    copy_use "$1"
    e2e_close_and_expect_exit_0
    copy_keep
}

# The hard table holds a row with these initials (score 0: a cheated game).
expect_entry()
{
    "$SCORES_TOOL" dump | grep -Eq "^2 [1-5] $1 0 " ||
        e2e_fail "$2: no entry $1 in the hard table: $("$SCORES_TOOL" dump | sed -n 11,15p | tr '\n' ';')"
}

for order in "entered first" "idle first"; do
    e2e_make_run_dir
    e2e_put_player_files   # difficulty 2 (hard), tables of zeros
    copy_launch A
    copy_use A
    e2e_end_intro          # A idles on the title
    copy_keep
    copy_launch B
    copy_enter B bbb
    if [ "$order" = "entered first" ]; then
        copy_close B
        copy_close A
    else
        copy_close A
        copy_close B
    fi
    expect_entry bbb "one idle, the other entered, $order"
    e2e_expect_no_temporary_files "$order"
    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
done

e2e_make_run_dir
e2e_put_player_files
copy_launch A
copy_launch B
copy_enter A aaa
copy_enter B bbb
copy_close A
copy_close B
expect_entry aaa "both entered"
expect_entry bbb "both entered"
e2e_expect_no_temporary_files "both entered"

e2e_pass "two copies at once: an entry survives the other copy's shutdown, and both copies' entries are kept"
