#!/usr/bin/env bash
# Installed into a scratch prefix, the game gives a vorplex command, the forty sounds, a desktop
# entry and the icon the build drew. The installed command, started from any directory, finds
# its sounds where they were installed and keeps vorplex.cfg and scores.save in the user's data
# directory: $XDG_DATA_HOME/vorplex, or ~/.local/share/vorplex without it, made when missing.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir
prefix="$E2E_RUN_DIR/prefix"
cmake --install "$VORPLEX_RUN_DIR" --prefix "$prefix" >"$E2E_RUN_DIR/install.log" 2>&1 ||
    e2e_fail "cmake --install failed: $(tail -n 5 "$E2E_RUN_DIR/install.log")"

[ -x "$prefix/bin/vorplex" ] || e2e_fail "no bin/vorplex"
sounds=$(ls "$prefix/share/vorplex/sfx"/*.wav 2>/dev/null | wc -l)
[ "$sounds" = 40 ] || e2e_fail "$sounds sounds installed, expected 40"
desktop="$prefix/share/applications/vorplex.desktop"
[ -f "$desktop" ] || e2e_fail "no desktop entry"
grep -qx 'Exec=vorplex' "$desktop" || e2e_fail "the desktop entry does not run vorplex"
grep -qx 'Icon=vorplex' "$desktop" || e2e_fail "the desktop entry names no icon"
icon="$prefix/share/icons/hicolor/scalable/apps/vorplex.svg"
[ -f "$icon" ] || e2e_fail "no icon"
polygons=$(grep -c '<polygon' "$icon")
[ "$polygons" -ge 5 ] || e2e_fail "the icon holds $polygons polygons"

# From a directory that holds nothing, without XDG_DATA_HOME: ~/.local/share/vorplex.
elsewhere="$E2E_RUN_DIR/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere" || e2e_fail "cannot enter $elsewhere"
unset XDG_DATA_HOME
VORPLEX_BIN="$prefix/bin/vorplex"
e2e_launch
e2e_wait_window
e2e_message_shown 1 && e2e_fail "the installed command showed a message (sounds not found?)"
e2e_expect_frame "the installed game's window"
e2e_end_intro
e2e_key Up Return   # "Quit"
e2e_wait_exit
[ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after Quit, expected 0"
data="$E2E_HOME/.local/share/vorplex"
[ -s "$data/vorplex.cfg" ] || e2e_fail "no vorplex.cfg in $data"
[ -s "$data/scores.save" ] || e2e_fail "no scores.save in $data"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "files were written into the working directory: $(ls -A "$elsewhere")"

# With XDG_DATA_HOME set, the files are kept there instead: a size stored there is read at the
# start, and both files are written there at the end.
export XDG_DATA_HOME="$E2E_RUN_DIR/xdg"
mkdir -p "$XDG_DATA_HOME/vorplex"
echo "size = 3" > "$XDG_DATA_HOME/vorplex/vorplex.cfg"
e2e_launch
e2e_wait_window
e2e_expect_window_size 800x600 "the size kept in XDG_DATA_HOME"
e2e_close_and_expect_exit_0
[ "$(sed -n 's/^ *size *= *//p' "$XDG_DATA_HOME/vorplex/vorplex.cfg")" = 3 ] || e2e_fail "vorplex.cfg under XDG_DATA_HOME lost its size"
[ -s "$XDG_DATA_HOME/vorplex/scores.save" ] || e2e_fail "no scores.save under XDG_DATA_HOME"
[ -z "$(ls -A "$elsewhere")" ] || e2e_fail "files were written into the working directory: $(ls -A "$elsewhere")"

# A data directory that cannot be used (XDG_DATA_HOME a file): the files stay in the working
# directory, and one line on stderr says where.
export XDG_DATA_HOME="$E2E_RUN_DIR/a_file"
echo x >"$XDG_DATA_HOME"
e2e_launch
e2e_wait_window
e2e_close_and_expect_exit_0
[ -s "$elsewhere/vorplex.cfg" ] && [ -s "$elsewhere/scores.save" ] ||
    e2e_fail "with the data directory unusable the files are not in the working directory: $(ls -A "$elsewhere")"
said=$(grep -c "kept in $elsewhere\$" "$E2E_RUN_DIR/game.log")
[ "$said" = 1 ] ||
    e2e_fail "no one line on stderr naming where the files went: $(grep -v '^ALSA' "$E2E_RUN_DIR/game.log")"

e2e_pass "installed command, sounds, desktop entry and icon; files kept in the data directory (or, unusable, here)"
