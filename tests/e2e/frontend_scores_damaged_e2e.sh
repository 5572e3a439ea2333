#!/usr/bin/env bash
# A damaged "scores.save" gives the default tables without a message: the game starts, runs and
# at its shutdown writes the tables it held, which must then read back as the defaults.
# (A missing file: frontend_quit_e2e.sh; one that cannot be replaced: shell_read_only_dir_e2e.sh.)
. "$E2E_LIB"

# Each damage is made from a good file of zero tables (the argument).
empty() { : >"$1"; }
truncated() { head -c "$(($(stat -c %s "$1") / 2))" "$1" >"$1.cut" && mv "$1.cut" "$1"; }
altered() {
    # One byte of the packed content flipped, halfway through.
    local at=$(($(stat -c %s "$1") / 2))
    local byte
    byte=$(od -An -tu1 -j "$at" -N1 "$1" | tr -d ' ')
    printf "$(printf '\\%03o' $((byte ^ 255)))" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}
garbage() { head -c 300 /dev/urandom >"$1"; }

e2e_start_x

for damage in empty truncated altered garbage; do
    e2e_make_run_dir
    "$SCORES_TOOL" zero
    cp scores.save good.save
    "$damage" scores.save
    cmp -s scores.save good.save && e2e_fail "$damage: the file was not damaged"
    "$SCORES_TOOL" dump | grep -qx '1 1 MKW 50000 0 0 0' || e2e_fail "$damage: the reader still takes the file"

    e2e_launch
    e2e_wait_window
    e2e_end_intro
    e2e_key h   # show a table
    e2e_wait_until "$E2E_DEADLINE" "$damage: a table shown" e2e_on_score_table
    e2e_message_shown 1 && e2e_fail "$damage: a message"
    e2e_close_and_expect_exit_0
    [ "$("$SCORES_TOOL" dump | grep -c -E ' (MKW 50000|DRV 25000|QAX 10000|HGF 5000|TBN 500) 0 0 0$')" = 20 ] ||
        e2e_fail "$damage: the tables saved are not the defaults"
    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
done

e2e_pass "an empty, truncated, altered or random scores.save gives the default tables, no message"
