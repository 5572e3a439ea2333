#!/usr/bin/env bash
# Keyboard, joystick or sound driver installation that fails is ignored: the game still starts,
# runs its ticks, draws, and ends through the normal shutdown with status 0. A timer that cannot
# be installed cannot drive the 100 ticks a second, so the game would only show a blank window:
# instead it says "Unable to start the timer" and ends with status -1, saving nothing.
#
# The failures are made by the fault library (fault_shim.cpp): the installer returns failure
# without installing anything. A machine without a sound card does not get this far by itself:
# there the library falls back to its silent driver and reports success (the case of every other
# end-to-end run here), and without a joystick install_joystick succeeds with none found.
# allegro_init itself is not refused: without the library's system driver nothing at all runs,
# not even the message box.
. "$E2E_LIB"

e2e_start_x

for refused in install_keyboard install_joystick install_sound install_keyboard,install_joystick,install_sound; do
    e2e_make_run_dir
    e2e_launch env LD_PRELOAD="$FAULT_SHIM" VORPLEX_FAULT_REFUSE="$refused"
    e2e_wait_window
    e2e_end_intro
    e2e_key Down Right Down   # moves in the menu, with its sounds, where there is a keyboard
    e2e_message_shown 1 && e2e_fail "$refused refused: a message"
    e2e_running || e2e_fail "$refused refused: the game ended"
    e2e_expect_frame "the window with $refused refused"
    e2e_close_and_expect_exit_0
    [ -s vorplex.cfg ] || e2e_fail "$refused refused: no vorplex.cfg"
    [ -s scores.save ] || e2e_fail "$refused refused: no scores.save"
    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
done

for refused in install_timer install_keyboard,install_joystick,install_sound,install_timer; do
    e2e_make_run_dir
    e2e_launch env LD_PRELOAD="$FAULT_SHIM" VORPLEX_FAULT_REFUSE="$refused"
    e2e_expect_message "Unable to start the timer"
    e2e_dismiss_message
    e2e_wait_exit
    e2e_expect_failed_start
    cd / && rm -rf "$E2E_RUN_DIR"
    E2E_RUN_DIR=""
done

e2e_pass "refused keyboard, joystick and sound installers are ignored; no timer ends the start-up"
