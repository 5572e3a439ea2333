# End-to-end helpers: the real game in a private X server (Xvfb) and a private run directory.
# Source it from a *_e2e.sh script: . "$E2E_LIB"
#
# Environment (set by tests/e2e/CMakeLists.txt): VORPLEX_BIN (the game), VORPLEX_RUN_DIR (the
# build directory holding sfx/), X_CLOSE_WINDOW (sends WM_DELETE_WINDOW), E2E_LIB (this file).
#
# Functions (each prints "FAIL: ..." and ends the script with status 1 when it cannot do its job;
# e2e_cleanup runs on exit whatever happens):
#   e2e_start_x                 start Xvfb on a free display (1024x768x24) and export DISPLAY
#   e2e_make_run_dir            make a temporary run directory holding sfx/ and a private HOME,
#                               and cd into it ($E2E_RUN_DIR, $E2E_HOME); a test may put a
#                               vorplex.cfg or $E2E_HOME/.asoundrc there before launching
#   e2e_capture_sound           make ALSA's file plugin the game's sound card (in $E2E_HOME's
#                               .asoundrc, before e2e_launch): the mixed output is recorded raw
#                               into $E2E_CAPTURE
#   e2e_sound_spread FROM BYTES print the spread of the recorded 16-bit words from byte FROM on
#                               (0 for silence, which is a constant)
#   e2e_launch [WRAPPER...]     start the game in the background, through WRAPPER if given
#                               (e.g. env LD_PRELOAD=...) ($E2E_PID; output in
#                               $E2E_RUN_DIR/game.log)
#   e2e_wait_window [SECONDS]   wait for the game's window ($E2E_WIN; default 10 s) and focus it
#   e2e_window_size             print the window's "WIDTHxHEIGHT"
#   e2e_expect_window_size WxH [WHY]   fail unless the window is WxH (WHY: why that size)
#   e2e_expect_frame [WHAT]     screenshot the window and fail when it shows a single colour, as
#                               when no frame was presented (WHAT: the window's name in the message)
#   e2e_end_intro               end the title's intro with a key that the menu ignores (A), so
#                               that it does the same when the intro has already ended by itself
#   e2e_start_game_from_title   end the title's intro and choose "Play", the first item of the
#                               Title menu; the game screen runs afterwards
#   e2e_on_score_table          true while the window shows a high-score table (its dark blue)
#   e2e_win_to_score_table      from the title: play, win at once with the rescue debug key (hold
#                               D, type R; the game scores 0 as cheated) and press Return through
#                               the verdict and the tally until the high-score screen is up
#   e2e_key KEY...              type keys (xdotool names: Escape, Return, alt+Return, f ...)
#   e2e_keydown KEY / e2e_keyup KEY   hold or let go of a key
#   e2e_screenshot FILE.png     the window's contents as a PNG
#   e2e_pixel FILE.png X Y      print "R,G,B" (0-255) of one pixel of a screenshot
#   e2e_count_colours FILE.png WxH+X+Y R,G,B...   print how many pixels of the rectangle have
#                               one of the colours (white cannot be one of them)
#   e2e_close_window            press the window's close button (WM_DELETE_WINDOW)
#   e2e_running                 true while the game is still running
#   e2e_wait_exit [SECONDS]     wait for the game to end (default 10 s) and set $E2E_STATUS to
#                               its exit status (255 for a start-up failure); call it directly,
#                               not in $(...), which could not collect the status
#   e2e_close_and_expect_exit_0 [SECONDS]   press the close button, wait for the end (as
#                               e2e_wait_exit) and fail unless the game exited with status 0
#   e2e_expect_failed_start     fail unless the game ended with status 255 (-1) and wrote
#                               neither vorplex.cfg nor scores.save, as a start-up failure must
#   e2e_message_shown [SECONDS] true if an allegro_message box (xmessage) appears in time
#   e2e_message_text            print the text of the message box on show (the message
#                               program's arguments)
#   e2e_expect_message TEXT [SECONDS]   fail unless a message box saying TEXT appears in time
#   e2e_dismiss_message         press Return in the message box
#   e2e_config_value KEY        print KEY's value from the run directory's vorplex.cfg
#   e2e_put_player_files        put a player's files in the run directory, as a failure must find
#                               them: vorplex.cfg (difficulty 2, radar off) and scores.save (tables
#                               of zeros, "ZZZ"); copies are kept aside for the check below
#   e2e_expect_player_files_kept WHY   fail unless both files are still there byte for byte and
#                               scores.save is the very file put there (not a copy renamed over it)
#   e2e_fail MESSAGE            report a failure and end the script
#   e2e_pass MESSAGE            report success and end the script (status 0)
#
# Example:
#   . "$E2E_LIB"
#   e2e_start_x; e2e_make_run_dir; e2e_launch; e2e_wait_window
#   e2e_expect_window_size 640x480
#   e2e_close_and_expect_exit_0
#   e2e_pass "closes cleanly"

set -u

E2E_XVFB_PID=""
E2E_PID=""
E2E_WIN=""
E2E_STATUS=""
E2E_RUN_DIR=""
E2E_HOME=""
E2E_CAPTURE=""
E2E_NAME=$(basename "${0%.sh}")

e2e_fail()
{
    echo "FAIL [$E2E_NAME]: $*" >&2
    if [ -n "$E2E_RUN_DIR" ] && [ -s "$E2E_RUN_DIR/game.log" ]; then
        echo "--- game output ---" >&2
        grep -v '^ALSA lib' "$E2E_RUN_DIR/game.log" | tail -n 20 >&2
    fi
    exit 1
}

e2e_pass()
{
    echo "PASS [$E2E_NAME]: $*"
    exit 0
}

e2e_cleanup()
{
    # Only the processes this script started, by their ids.
    if [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null
        sleep 0.2
        kill -9 "$E2E_PID" 2>/dev/null
    fi
    if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    cd /
    [ -n "$E2E_RUN_DIR" ] && rm -rf "$E2E_RUN_DIR"
    return 0
}
trap e2e_cleanup EXIT
trap 'exit 1' INT TERM

e2e_require()
{
    for tool in Xvfb xdotool xwd xwininfo xdpyinfo xmessage convert; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (tools/install_deps.sh test)"
    done
    for var in VORPLEX_BIN VORPLEX_RUN_DIR X_CLOSE_WINDOW; do
        [ -n "${!var:-}" ] || e2e_fail "$var is not set (run through ctest)"
    done
    [ -x "$VORPLEX_BIN" ] || e2e_fail "no game at $VORPLEX_BIN"
    [ -d "$VORPLEX_RUN_DIR/sfx" ] || e2e_fail "no sfx/ in $VORPLEX_RUN_DIR (build the sfx target)"
}

e2e_start_x()
{
    e2e_require
    local n
    for n in $(seq 90 160); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        E2E_XVFB_PID=$!
        local tries
        for tries in $(seq 50); do
            if ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
                break   # lost the race for this display: try the next one
            fi
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                export DISPLAY=":$n"
                return 0
            fi
            sleep 0.1
        done
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
        E2E_XVFB_PID=""
    done
    e2e_fail "could not start Xvfb on any display from :90 to :160"
}

e2e_make_run_dir()
{
    E2E_RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vorplex_e2e.XXXXXX") || e2e_fail "mktemp failed"
    E2E_HOME="$E2E_RUN_DIR/home"
    mkdir -p "$E2E_HOME"
    ln -s "$VORPLEX_RUN_DIR/sfx" "$E2E_RUN_DIR/sfx"
    cd "$E2E_RUN_DIR" || e2e_fail "cannot enter $E2E_RUN_DIR"
}

e2e_capture_sound()
{
    [ -n "$E2E_HOME" ] || e2e_fail "e2e_capture_sound before e2e_make_run_dir"
    E2E_CAPTURE="$E2E_RUN_DIR/captured.raw"
    cat >"$E2E_HOME/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$E2E_CAPTURE"
    format "raw"
}
ASOUND
}

e2e_sound_spread()
{
    # Read as unsigned and as signed (the library may mix either way); the smaller spread wins.
    tail -c +$(($1 + 1)) "$E2E_CAPTURE" | head -c "$2" | od -An -v -t u2 -w2 | awk '
        { u = $1; s = (u >= 32768) ? u - 65536 : u
          n++; su += u; su2 += u * u; ss += s; ss2 += s * s }
        END {
            if (n == 0) { print 0; exit }
            vu = su2 / n - (su / n) ^ 2; vs = ss2 / n - (ss / n) ^ 2
            v = (vu < vs) ? vu : vs
            printf "%d\n", (v > 0) ? sqrt(v) : 0
        }'
}

e2e_launch()
{
    [ -n "$E2E_RUN_DIR" ] || e2e_fail "e2e_launch before e2e_make_run_dir"
    HOME="$E2E_HOME" "$@" "$VORPLEX_BIN" >"$E2E_RUN_DIR/game.log" 2>&1 &
    E2E_PID=$!
}

e2e_wait_window()
{
    local seconds=${1:-10}
    # The library sets no _NET_WM_PID, so the window is found by its title, the program's name;
    # the X server is private to this script, so no other window can match.
    E2E_WIN=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^vorplex$' 2>/dev/null |
        head -n 1)
    [ -n "$E2E_WIN" ] || e2e_fail "no game window within $seconds s"
    # Keys typed through XTEST go to the focused window.
    xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null || xdotool windowfocus "$E2E_WIN"
}

e2e_window_size()
{
    xdotool getwindowgeometry "$E2E_WIN" | sed -n 's/.*Geometry: *//p'
}

e2e_expect_window_size()
{
    local size
    size=$(e2e_window_size)
    [ "$size" = "$1" ] || e2e_fail "window is $size, expected $1${2:+ ($2)}"
}

e2e_expect_frame()
{
    local shot="$E2E_RUN_DIR/frame.png"
    local colours
    e2e_screenshot "$shot"
    colours=$(convert "$shot" -format '%k' info:) || e2e_fail "cannot read $shot"
    [ "$colours" -gt 1 ] || e2e_fail "${1:-the window} shows a single colour: no frame was presented"
}

e2e_key() { xdotool key --delay 60 "$@" || e2e_fail "xdotool key $*"; }

e2e_end_intro()
{
    sleep 0.5
    e2e_key a
    sleep 0.3
}

e2e_start_game_from_title()
{
    e2e_end_intro
    e2e_key Return
    sleep 0.3
}
e2e_on_score_table()
{
    local shot="$E2E_RUN_DIR/table.png"
    e2e_screenshot "$shot"
    [ "$(e2e_pixel "$shot" 2 2)" = "0,0,64" ]
}

e2e_win_to_score_table()
{
    e2e_start_game_from_title
    sleep 1
    e2e_keydown d
    e2e_key shift+r
    e2e_keyup d
    # Never one Return more than needed: on the high-score screen it would end the entry.
    local i
    for i in $(seq 60); do
        sleep 0.5
        e2e_on_score_table && return 0
        e2e_running || e2e_fail "the game ended on its own"
        e2e_key Return
    done
    e2e_fail "no high-score screen after the game"
}

e2e_keydown() { xdotool keydown "$1" || e2e_fail "xdotool keydown $1"; }
e2e_keyup() { xdotool keyup "$1" || e2e_fail "xdotool keyup $1"; }

e2e_screenshot()
{
    xwd -id "$E2E_WIN" -silent | convert xwd:- "png:$1" || e2e_fail "screenshot of $E2E_WIN failed"
}

e2e_pixel()
{
    convert "$1" -format "%[fx:round(255*p{$2,$3}.r)],%[fx:round(255*p{$2,$3}.g)],%[fx:round(255*p{$2,$3}.b)]" info: \
        || e2e_fail "cannot read pixel $2,$3 of $1"
}

e2e_count_colours()
{
    local file=$1 rect=$2
    shift 2
    local args=() colour
    for colour in "$@"; do
        args+=(-opaque "rgb($colour)")
    done
    convert "$file" -crop "$rect" +repage -fill black -opaque white -fill white "${args[@]}" \
        -fill black +opaque white -format "%[fx:round(mean*w*h)]" info: ||
        e2e_fail "cannot count colours in $file"
}

e2e_close_window() { "$X_CLOSE_WINDOW" "$E2E_WIN" || e2e_fail "cannot send WM_DELETE_WINDOW"; }

e2e_running() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

e2e_wait_exit()
{
    local seconds=${1:-10}
    local waited=0
    while e2e_running; do
        # A game that has ended but not yet been waited for still answers kill -0.
        if grep -q '^State:[[:space:]]*Z' "/proc/$E2E_PID/status" 2>/dev/null; then
            break
        fi
        [ "$waited" -ge $((seconds * 10)) ] && e2e_fail "the game did not end within $seconds s"
        sleep 0.1
        waited=$((waited + 1))
    done
    # Written so that a script running with set -e survives a non-zero status.
    wait "$E2E_PID" && E2E_STATUS=0 || E2E_STATUS=$?
    E2E_PID=""
}

e2e_close_and_expect_exit_0()
{
    e2e_close_window
    e2e_wait_exit "${1:-10}"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the close button, expected 0"
}

e2e_expect_failed_start()
{
    [ "$E2E_STATUS" = 255 ] || e2e_fail "exit status $E2E_STATUS, expected 255 (-1)"
    local file
    for file in vorplex.cfg scores.save scores.save.tmp; do
        [ -e "$E2E_RUN_DIR/$file" ] && e2e_fail "a failed start-up wrote $file"
    done
    return 0
}

e2e_message_window() { xdotool search --class xmessage 2>/dev/null | head -n 1; }

e2e_message_shown()
{
    local seconds=${1:-5}
    local tries
    for tries in $(seq $((seconds * 10))); do
        [ -n "$(e2e_message_window)" ] && return 0
        e2e_running || return 1
        sleep 0.1
    done
    return 1
}

e2e_message_text()
{
    local child
    for child in $(pgrep -P "$E2E_PID"); do
        tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null
    done
}

e2e_expect_message()
{
    if ! e2e_message_shown "${2:-5}"; then
        e2e_running && e2e_fail "no message box saying \"$1\" within ${2:-5} s"
        e2e_fail "the game ended without a message box saying \"$1\""
    fi
    local shown
    shown=$(e2e_message_text)
    case "$shown" in
        *"$1"*) ;;
        *) e2e_fail "the message box does not say \"$1\" (it runs: $shown)" ;;
    esac
}

e2e_dismiss_message()
{
    local win
    win=$(e2e_message_window)
    [ -n "$win" ] || e2e_fail "no message box to dismiss"
    xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
    xdotool key Return
}

e2e_config_value()
{
    sed -n "s/^ *$1 *= *//p" "$E2E_RUN_DIR/vorplex.cfg" 2>/dev/null | head -n 1
}

E2E_KEPT=""

e2e_put_player_files()
{
    printf 'difficulty = 2\nradar = 0\n' >"$E2E_RUN_DIR/vorplex.cfg"
    (cd "$E2E_RUN_DIR" && "$SCORES_TOOL" zero) || e2e_fail "cannot write the tables of zeros"
    E2E_KEPT="$E2E_RUN_DIR/kept"
    mkdir -p "$E2E_KEPT"
    cp "$E2E_RUN_DIR/vorplex.cfg" "$E2E_RUN_DIR/scores.save" "$E2E_KEPT/"
    stat -c %i "$E2E_RUN_DIR/scores.save" >"$E2E_KEPT/scores.inode"
}

e2e_expect_player_files_kept()
{
    [ -n "$E2E_KEPT" ] || e2e_fail "e2e_expect_player_files_kept before e2e_put_player_files"
    local file
    for file in vorplex.cfg scores.save; do
        [ -f "$E2E_RUN_DIR/$file" ] || e2e_fail "$1: $file is gone"
        cmp -s "$E2E_KEPT/$file" "$E2E_RUN_DIR/$file" || e2e_fail "$1: $file was changed"
    done
    [ "$(stat -c %i "$E2E_RUN_DIR/scores.save")" = "$(cat "$E2E_KEPT/scores.inode")" ] ||
        e2e_fail "$1: scores.save was replaced"
    [ "$(cd "$E2E_RUN_DIR" && "$SCORES_TOOL" dump | grep -c ' ZZZ 0 0 0 0$')" = 20 ] ||
        e2e_fail "$1: scores.save no longer reads as the tables of zeros"
}

# e2e_launch_args ARG...   start the game in the background with these arguments ($E2E_PID;
#                          output in $E2E_RUN_DIR/game.log), as e2e_launch does
e2e_launch_args()
{
    [ -n "$E2E_RUN_DIR" ] || e2e_fail "e2e_launch_args before e2e_make_run_dir"
    HOME="$E2E_HOME" "$VORPLEX_BIN" "$@" >"$E2E_RUN_DIR/game.log" 2>&1 &
    E2E_PID=$!
}

# e2e_expect_gone_within TENTHS WHAT   fail unless the game ends within TENTHS tenths of a
#                          second (WHAT names the case); sets $E2E_STATUS
e2e_expect_gone_within()
{
    local tenths=$1 what=$2 i
    for i in $(seq "$tenths"); do
        e2e_running || break
        grep -q '^State:[[:space:]]*Z' "/proc/$E2E_PID/status" 2>/dev/null && break
        sleep 0.1
    done
    if e2e_running && ! grep -q '^State:[[:space:]]*Z' "/proc/$E2E_PID/status" 2>/dev/null; then
        e2e_fail "$what: still running after $((tenths / 10)) s"
    fi
    e2e_wait_exit 1
}

# e2e_expect_files_saved WHAT   fail unless the shutdown wrote vorplex.cfg whole (every key,
#                          the player's difficulty 2 kept) and a readable scores.save
e2e_expect_files_saved()
{
    [ "$(e2e_config_value frameskip)" = 0 ] || e2e_fail "$1: vorplex.cfg was not saved"
    [ "$(e2e_config_value difficulty)" = 2 ] || e2e_fail "$1: the player's difficulty was lost"
    "$SCORES_TOOL" dump >/dev/null 2>&1 && [ -s scores.save ] || e2e_fail "$1: scores.save was not saved"
}
