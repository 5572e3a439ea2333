#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture at the top of the README: a real frame of the game,
# taken in a private X server (Xvfb) with the end-to-end helpers. The saucer lifts off from the
# home base and flies left over the land for 8 seconds, firing, towards the tank and the first buildings.
# Usage: tools/readme_screenshot.sh [BUILD_DIR] [OUT.png]   (after building vorplex, sfx and
# x_close_window in BUILD_DIR)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$root/docs/screenshot.png}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac

export VORPLEX_BIN="$build/vorplex" VORPLEX_RUN_DIR="$build"
export X_CLOSE_WINDOW="$build/tests/e2e/x_close_window" E2E_LIB="$root/tests/e2e/lib.sh"
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
# Normal difficulty, the default 640 x 480 window.
printf 'difficulty = 1\n' >vorplex.cfg
e2e_launch
e2e_wait_window
e2e_start_game_from_title
e2e_keydown Up
sleep "${VORPLEX_SHOT_LIFT:-0.3}"
e2e_keyup Up
e2e_keydown Left
sleep "${VORPLEX_SHOT_FLIGHT:-8}"
e2e_keydown z; e2e_keydown x
sleep 0.4
e2e_screenshot "$out"
e2e_keyup z; e2e_keyup x
e2e_keyup Left
e2e_close_and_expect_exit_0
echo "wrote $out"
