#!/usr/bin/env bash
# Demos in the window: --timedemo prints its one line; a session recorded with --record, in
# which a high score is entered, plays back by --play (run 4x with the right arrow held) with
# the headless replayer's digests after every tick, and leaves the player's files (and the
# last game) as they were; the game of that session, kept as last.vrec, plays back too.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir

# --timedemo: one line of figures, exit 0; the tick count is the recording's.
regression="$VORPLEX_SOURCE_DIR/tests/replay/duel_hard.vrec"
ticks=$("$VORPLEX_REPLAY" "$regression" | sed -n 's/^end \([0-9]*\) .*/\1/p')
e2e_launch_args --timedemo "$regression"
e2e_wait_exit 120
[ "$E2E_STATUS" = 0 ] || e2e_fail "--timedemo: exit status $E2E_STATUS"
line=$(grep '^timedemo:' game.log)
echo "$line" | grep -qE "^timedemo: $ticks ticks, [0-9]+ frames, [0-9.]+ seconds, [0-9.]+ frames per second, slowest frame [0-9.]+ ms, a frame's draw [0-9.]+ ms and blit to the window [0-9.]+ ms$" ||
    e2e_fail "--timedemo printed \"$line\" (the recording has $ticks ticks)"

# A session with a result good enough for the tables of zeros, recorded.
e2e_put_player_files
e2e_launch_args --record session.vrec
e2e_wait_window
e2e_win_to_score_table
e2e_key a b c Return
off_table() { ! e2e_on_score_table; }
e2e_wait_until "$E2E_DEADLINE" "the title after the entry" off_table
e2e_close_and_expect_exit_0
[ -s session.vrec ] || e2e_fail "--record wrote no session.vrec"
"$SCORES_TOOL" dump | grep -q ' abc ' || e2e_fail "the recorded game entered no high score"

# The game itself, from "Play" on, was kept as last.vrec: it plays back as the replayer does.
[ -s last.vrec ] || e2e_fail "no last.vrec after the game"
VORPLEX_DIGESTS="$E2E_RUN_DIR/last.digests" e2e_launch_args --timedemo last.vrec
e2e_wait_exit 120
[ "$E2E_STATUS" = 0 ] || e2e_fail "--timedemo last.vrec: exit status $E2E_STATUS"
"$VORPLEX_REPLAY" --every 1 last.vrec >last_replay.digests || e2e_fail "vorplex_replay cannot read last.vrec"
cmp -s last.digests last_replay.digests || e2e_fail "last.vrec in the window parts from vorplex_replay"

# The player's files as they stand now; the demo must leave them so.
mkdir -p before
cp vorplex.cfg scores.save last.vrec before/
inode=$(stat -c %i scores.save)

VORPLEX_DIGESTS="$E2E_RUN_DIR/play.digests" e2e_launch_args --play session.vrec
e2e_wait_window
e2e_keydown Right
e2e_wait_exit 120
xdotool keyup Right
[ "$E2E_STATUS" = 0 ] || e2e_fail "--play: exit status $E2E_STATUS"

"$VORPLEX_REPLAY" --every 1 session.vrec >replay.digests || e2e_fail "vorplex_replay cannot read session.vrec"
[ "$(wc -l <replay.digests)" -gt 500 ] || e2e_fail "the session is too short to tell: $(wc -l <replay.digests) lines"
first=$(diff play.digests replay.digests | sed -n 's/^[<>] //p' | head -n 2)
[ -z "$first" ] || e2e_fail "--play parts from vorplex_replay: $first"

for file in vorplex.cfg scores.save; do
    cmp -s "before/$file" "$file" || e2e_fail "--play changed $file"
done
[ "$(stat -c %i scores.save)" = "$inode" ] || e2e_fail "--play replaced scores.save"
cmp -s before/last.vrec last.vrec || e2e_fail "--play changed last.vrec"

e2e_pass "--timedemo prints its line; --play of a --record session agrees with the replayer tick by tick and leaves the files alone"
