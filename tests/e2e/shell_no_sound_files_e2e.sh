#!/usr/bin/env bash
# The sounds are looked for beside the program. Without them the game stops at start-up with a
# message, status -1, and saves nothing; a signal while the message is up ends the message box
# too and keeps that status. Started from another directory, the build's own copy finds the
# sounds beside it and keeps its files in the working directory.
. "$E2E_LIB"

readonly SAYS="Problem loading the sound files, check your installation"
build_game=$VORPLEX_BIN

e2e_start_x
e2e_make_run_dir
e2e_copy_game_here
rm sfx
mkdir sfx
e2e_launch
e2e_expect_message "$SAYS"
e2e_dismiss_message
e2e_wait_exit
e2e_expect_failed_start

# Ctrl+C in the terminal reaches the game and its message box (one process group; a shell
# script's background job would otherwise have SIGINT ignored).
box_gone() { [ -z "$(e2e_message_window)" ] || { E2E_WHY="the message box is still up"; return 1; }; }
e2e_launch env --default-signal=INT setsid
e2e_expect_message "$SAYS"
kill -INT -- -"$E2E_PID"
e2e_expect_gone_within 100 "Ctrl+C during the message"
[ "$E2E_STATUS" = 255 ] || e2e_fail "Ctrl+C during the message: exit status $E2E_STATUS, expected 255 (-1)"
e2e_expect_failed_start
e2e_wait_until 20 "the message box gone after Ctrl+C" box_gone

# SIGTERM to the game alone, as a desktop ending it: the box goes with it.
e2e_launch
e2e_expect_message "$SAYS"
kill -TERM "$E2E_PID"
e2e_expect_gone_within 100 "SIGTERM during the message"
[ "$E2E_STATUS" = 255 ] || e2e_fail "SIGTERM during the message: exit status $E2E_STATUS, expected 255 (-1)"
e2e_expect_failed_start
e2e_wait_until 20 "the message box gone after SIGTERM" box_gone

# The build's copy, started where there is no sfx/: it finds its own.
elsewhere="$E2E_RUN_DIR/elsewhere"
mkdir "$elsewhere"
cd "$elsewhere" || e2e_fail "cannot enter $elsewhere"
VORPLEX_BIN=$build_game
e2e_launch
e2e_wait_window
e2e_message_shown 1 && e2e_fail "started from another directory, the game showed a message (sounds not found?)"
e2e_expect_frame "the title"
e2e_close_and_expect_exit_0
[ -s vorplex.cfg ] && [ -s scores.save ] || e2e_fail "the files are not in the working directory: $(ls -A)"
e2e_pass "sounds beside the program; without them a message, exit -1, nothing saved, and a signal ends the message too"
