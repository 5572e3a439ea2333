# End-to-end helpers: the real game in a private X server (Xvfb) and a private run directory.
# Source it from a *_e2e.sh script: . "$E2E_LIB"
#
# Environment (set by tests/e2e/CMakeLists.txt): VORPLEX_BIN (the game), VORPLEX_RUN_DIR (the
# build directory holding sfx/), X_CLOSE_WINDOW (sends WM_DELETE_WINDOW), E2E_LIB (this file).
# E2E_SCREEN (optional): the size of the Xvfb screen, WIDTHxHEIGHT (1024x768).
# E2E_DEADLINE (optional): the seconds every wait for the game allows by default (60).
# E2E_KEEP_FAILED (optional): a directory where a failing script leaves its screenshots and the
# game's output (in <script>.<pid>/), which are otherwise removed with the run directory.
# A script may define e2e_diagnose: on a failure its output is printed after the game's, to
# say what state the desktop was in (windows, focus).
#
# Functions (each prints "FAIL: ..." and ends the script with status 1 when it cannot do its job;
# e2e_cleanup runs on exit whatever happens):
#   e2e_start_x                 start Xvfb on a display it picks free ($E2E_SCREEN, 24 bits) and
#                               export DISPLAY
#   e2e_stop_x                  end the window manager and Xvfb that e2e_start_wm and e2e_start_x
#                               started, so that a script can start another screen
#   e2e_make_run_dir            make a temporary run directory holding sfx/, a private HOME and
#                               shots/ for the helpers' screenshots, and cd into it
#                               ($E2E_RUN_DIR, $E2E_HOME, $E2E_SHOTS); a test may put a
#                               vorplex.cfg or $E2E_HOME/.asoundrc there before launching
#   e2e_copy_game_here          run a copy of the game placed in the run directory, so that the
#                               sfx/ there is the one beside the program (the build's own copy
#                               finds the build's sfx/ beside it, wherever it is started)
#   e2e_capture_sound           make ALSA's file plugin the game's sound card (in $E2E_HOME's
#                               .asoundrc, before e2e_launch): the mixed output is recorded raw
#                               into $E2E_CAPTURE
#   e2e_capture_sound_wav FILE  the same, as a 16-bit WAV file FILE (a plug in front of the file
#                               plugin hands it signed 16-bit samples whatever the mixer makes)
#   e2e_sound_spread FROM BYTES print the spread of the recorded 16-bit words from byte FROM on
#                               (0 for silence, which is a constant)
#   e2e_launch [WRAPPER...]     start the game in the background, through WRAPPER if given
#                               (e.g. env LD_PRELOAD=...) ($E2E_PID; output in
#                               $E2E_RUN_DIR/game.log)
#   e2e_wait_window [SECONDS]   wait for the game's window ($E2E_WIN; default $E2E_DEADLINE) and
#                               focus it
#   e2e_window_size             print the window's "WIDTHxHEIGHT"
#   e2e_expect_window_size WxH [WHY]   fail unless the window is WxH (WHY: why that size)
#   e2e_expect_frame [WHAT]     wait until a screenshot of the window shows more than one colour,
#                               and fail when it stays a single colour, as when no frame was
#                               presented (WHAT: the window's name in the message)
#   e2e_end_intro               once the title shows, end its intro with a key that the menu
#                               ignores (A), so that it does the same when the intro has already
#                               ended by itself; returns when the Title menu is shown
#   e2e_start_game_from_title   end the title's intro and choose "Play", the first item of the
#                               Title menu; returns when the game in play is shown
#   e2e_wait_message_gone       wait until the sortie's message has left the middle of the view
#   e2e_menu_in / e2e_play_in / e2e_no_message_in / e2e_frame_in FILE   checks of a screenshot
#                               for e2e_shot_shows: a menu, the game in play, no message, a frame
#                               (at any window size, and in full screen)
#   e2e_on_score_table          true while the window shows a high-score table (its dark blue)
#   e2e_win_game                from the title: play, win at once with the rescue debug key (hold
#                               D, type R until the people counters change; the game scores 0 as
#                               cheated)
#   e2e_win_to_score_table      e2e_win_game, then wait through the departure, the verdict and the
#                               tally until the high-score screen is up
#   e2e_key KEY...              type keys (xdotool names: Escape, Return, alt+Return, f ...)
#   e2e_keydown KEY / e2e_keyup KEY   hold or let go of a key
#   e2e_screenshot FILE.png     the window's contents as a PNG
#   e2e_pixel FILE.png X Y      print "R,G,B" (0-255) of one pixel of a screenshot
#   e2e_view_rect FILE.png WxH+X+Y   print a rectangle of the game's 640x480 view as pixels of
#                               the screenshot FILE of the game's picture: the picture fills the
#                               shot in a window, and sits scaled and centred in a full screen
#   e2e_count_colours FILE.png WxH+X+Y R,G,B...   print how many pixels of the rectangle have
#                               one of the colours (white cannot be one of them)
#   e2e_count_colour FILE.png WxH+X+Y R,G,B   print how many pixels of the rectangle have
#                               that one colour (white included)
#   e2e_close_window            press the window's close button (WM_DELETE_WINDOW)
#   e2e_running                 true while the game is still running
#   e2e_wait_exit [SECONDS]     wait for the game to end (default $E2E_DEADLINE) and set $E2E_STATUS to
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
#                               (default $E2E_DEADLINE)
#   e2e_dismiss_message         press Return in the message box
#   e2e_config_value KEY        print KEY's value from the run directory's vorplex.cfg
#   e2e_put_player_files        put a player's files in the run directory, as a failure must find
#                               them: vorplex.cfg (difficulty 2, radar off) and scores.save (tables
#                               of zeros, "ZZZ"); copies are kept aside for the check below
#   e2e_expect_player_files_kept WHY   fail unless both files are still there byte for byte and
#                               scores.save is the very file put there (not a copy renamed over it)
#   e2e_expect_no_temporary_files WHY   fail when a temporary file of the player's files
#                               ("<name>.tmp...") is left in the run directory
#   e2e_kill_stopped_in_write POINT FILE MARK SECONDS   wait until the fault library has stopped
#                               the game in the write of FILE (it makes MARK), kill it there and
#                               fail unless the player's files are as put and a temporary file
#                               of FILE was being written
#   e2e_wait_until SECONDS WHAT COMMAND...   run COMMAND every 0.2 s until it succeeds; fail
#                               when SECONDS pass first ("WHAT", with $E2E_WHY if COMMAND set it)
#                               or when the game ends while it waits. Everything that waits for
#                               the game waits so, never a fixed time: a busy machine only slows
#                               the game down
#   e2e_shot_shows FILE CHECK [ARGS...]   screenshot the window into FILE and run CHECK FILE ARGS
#   e2e_start_wm NAME           start a window manager (openbox, fluxbox, icewm) on the display
#                               and wait until it manages windows
#   e2e_game_window             print the library's drawing window: inside the managed window in
#                               a window, inside the library's own full-screen window otherwise
#   e2e_window_shown            true while the managed window is mapped and viewable
#   e2e_counter_in FILE         print "shown" or "hidden": the frame counter on a screenshot
#   e2e_keys_taken              on the title or game screen: type F and wait until the frame
#                               counter comes or goes; every key typed before has been taken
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

# Every wait for the game ends at a deadline this long unless told otherwise: generous, as a
# machine busy with other work may run the game at a fraction of its speed.
E2E_DEADLINE=${E2E_DEADLINE:-60}
E2E_SCREEN=${E2E_SCREEN:-1024x768}

E2E_XVFB_PID=""
E2E_WM_PID=""
E2E_WM_HOME=""
E2E_PID=""
E2E_WHY=""
E2E_WIN=""
E2E_STATUS=""
E2E_RUN_DIR=""
E2E_HOME=""
E2E_SHOTS=""
E2E_CAPTURE=""
E2E_NAME=$(basename "${0%.sh}")

e2e_fail()
{
    echo "FAIL [$E2E_NAME]: $*" >&2
    if [ -n "$E2E_RUN_DIR" ] && [ -s "$E2E_RUN_DIR/game.log" ]; then
        echo "--- game output ---" >&2
        grep -v '^ALSA lib' "$E2E_RUN_DIR/game.log" | tail -n 20 >&2
    fi
    # Once only: a failure inside the description must not describe itself again.
    if declare -F e2e_diagnose >/dev/null && [ -z "${E2E_DIAGNOSING:-}" ]; then
        E2E_DIAGNOSING=1
        echo "--- state ---" >&2
        e2e_diagnose >&2 2>&1
    fi
    if [ -n "${E2E_KEEP_FAILED:-}" ] && [ -n "$E2E_RUN_DIR" ] && [ -d "$E2E_RUN_DIR" ]; then
        local kept="$E2E_KEEP_FAILED/$E2E_NAME.$$"
        mkdir -p "$kept" && cp -r "$E2E_RUN_DIR"/*.png "$E2E_RUN_DIR"/game.log "$E2E_SHOTS" "$kept"/ 2>/dev/null
        echo "--- pictures and log kept in $kept ---" >&2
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
    e2e_stop_x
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
    # The server picks a free display itself and writes its number once it takes connections:
    # two scripts started at once (two test runs on one machine) can never end up on one display,
    # as they could when each looked for a free number and then started a server on it.
    local number_file
    number_file=$(mktemp "${TMPDIR:-/tmp}/vorplex_display.XXXXXX") || e2e_fail "mktemp failed"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    E2E_XVFB_PID=$!
    local number="" tries
    for tries in $(seq $((E2E_DEADLINE * 10))); do
        number=$(head -n 1 "$number_file")
        [[ "$number" =~ ^[0-9]+$ ]] && break
        number=""
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$number_file"
    [ -n "$number" ] || e2e_fail "Xvfb did not start"
    export DISPLAY=":$number"
    xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb on $DISPLAY does not answer"
}

e2e_stop_x()
{
    if [ -n "$E2E_WM_PID" ] && kill -0 "$E2E_WM_PID" 2>/dev/null; then
        kill "$E2E_WM_PID" 2>/dev/null
        wait "$E2E_WM_PID" 2>/dev/null
    fi
    if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        kill "$E2E_XVFB_PID" 2>/dev/null
        wait "$E2E_XVFB_PID" 2>/dev/null
    fi
    E2E_WM_PID=""
    E2E_XVFB_PID=""
    [ -n "$E2E_WM_HOME" ] && rm -rf "$E2E_WM_HOME"
    E2E_WM_HOME=""
}

e2e_make_run_dir()
{
    E2E_RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/vorplex_e2e.XXXXXX") || e2e_fail "mktemp failed"
    E2E_HOME="$E2E_RUN_DIR/home"
    E2E_SHOTS="$E2E_RUN_DIR/shots"
    mkdir -p "$E2E_HOME" "$E2E_SHOTS"
    ln -s "$VORPLEX_RUN_DIR/sfx" "$E2E_RUN_DIR/sfx"
    cd "$E2E_RUN_DIR" || e2e_fail "cannot enter $E2E_RUN_DIR"
}

e2e_copy_game_here()
{
    [ -n "$E2E_RUN_DIR" ] || e2e_fail "e2e_copy_game_here before e2e_make_run_dir"
    cp "$VORPLEX_BIN" "$E2E_RUN_DIR/vorplex" || e2e_fail "cannot copy the game into $E2E_RUN_DIR"
    VORPLEX_BIN="$E2E_RUN_DIR/vorplex"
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

e2e_capture_sound_wav()
{
    [ -n "$E2E_HOME" ] || e2e_fail "e2e_capture_sound_wav before e2e_make_run_dir"
    cat >"$E2E_HOME/.asoundrc" <<ASOUND
pcm.!default {
    type plug
    slave { pcm "vorplex_capture"; format S16_LE }
}
pcm.vorplex_capture {
    type file
    slave.pcm "null"
    file "$1"
    format "wav"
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
    E2E_COUNTER=hidden
}

e2e_wait_window()
{
    local seconds=${1:-$E2E_DEADLINE}
    # The library sets no _NET_WM_PID, so the window is found by its title, the game's name;
    # the X server is private to this script, so no other window can match.
    E2E_WIN=$(timeout "$seconds" xdotool search --sync --onlyvisible --name '^Vorplex$' 2>/dev/null |
        head -n 1)
    [ -n "$E2E_WIN" ] || e2e_fail "no game window within $seconds s"
    # Keys typed through XTEST go to the focused window.
    timeout 10 xdotool windowfocus --sync "$E2E_WIN" 2>/dev/null || xdotool windowfocus "$E2E_WIN"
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

# Succeeds when the screenshot FILE shows more than one colour: a frame was presented.
e2e_frame_in()
{
    local colours
    colours=$(convert "$1" -format '%k' info:) || e2e_fail "cannot read $1"
    [ "$colours" -gt 1 ] || { E2E_WHY="a single colour: no frame was presented"; return 1; }
}

e2e_expect_frame()
{
    e2e_wait_until "$E2E_DEADLINE" "a frame in ${1:-the window}" \
        e2e_shot_shows "$E2E_SHOTS/frame.png" e2e_frame_in
}

e2e_key() { xdotool key --delay 60 "$@" || e2e_fail "xdotool key $*"; }

E2E_MENU_ITEM="64,255,255"   # the colour of a menu's unselected lines
E2E_HUD_WHITE="255,255,255"  # the score at the top left of the game

# Succeeds when the screenshot FILE shows a menu's lines.
e2e_menu_in()
{
    local n
    n=$(e2e_count_colours "$1" "$(e2e_view_rect "$1" 640x480+0+0)" "$E2E_MENU_ITEM")
    [ "$n" -ge 100 ] || { E2E_WHY="$n pixels of menu lines"; return 1; }
}

# Succeeds when the screenshot FILE shows the game in play: the score at the top left and no
# menu over it.
e2e_play_in()
{
    local score menu
    score=$(e2e_count_colour "$1" "$(e2e_view_rect "$1" 120x34+20+0)" "$E2E_HUD_WHITE")
    menu=$(e2e_count_colours "$1" "$(e2e_view_rect "$1" 640x480+0+0)" "$E2E_MENU_ITEM")
    [ "$score" -ge 8 ] && [ "$menu" -lt 50 ] ||
        { E2E_WHY="$score pixels of the score, $menu of menu lines"; return 1; }
}

# Succeeds when the screenshot FILE shows no message in the middle of the game's view.
e2e_no_message_in()
{
    local n
    n=$(e2e_count_colour "$1" "$(e2e_view_rect "$1" 400x200+120+140)" "$E2E_HUD_WHITE")
    [ "$n" -eq 0 ] || { E2E_WHY="$n white pixels of a message"; return 1; }
}

e2e_end_intro()
{
    # The title's first frames mean it reads keys.
    e2e_expect_frame "the title"
    e2e_key a
    e2e_wait_until "$E2E_DEADLINE" "the title menu" e2e_shot_shows "$E2E_SHOTS/title.png" e2e_menu_in
}

e2e_start_game_from_title()
{
    e2e_end_intro
    e2e_key Return
    e2e_wait_until "$E2E_DEADLINE" "the game in play" e2e_shot_shows "$E2E_SHOTS/play.png" e2e_play_in
}

# Waits until the first sortie's message has gone from the middle of the view.
e2e_wait_message_gone()
{
    e2e_wait_until "$E2E_DEADLINE" "the end of the sortie's message" \
        e2e_shot_shows "$E2E_SHOTS/message.png" e2e_no_message_in
}

e2e_on_score_table()
{
    local shot="$E2E_SHOTS/table.png"
    e2e_screenshot "$shot"
    [ "$(e2e_pixel "$shot" 2 2)" = "0,0,64" ]
}

# The people counters along the top, as one checksum of their pixels.
e2e_counters() { e2e_screenshot "$1"; convert "$1" -crop 300x34+170+0 +repage gray:- | cksum; }

# Succeeds once the people counters differ from those of FILE (typing R with D held first).
e2e_rescued_since()
{
    e2e_key shift+r
    sleep 0.5
    [ "$(e2e_counters "$E2E_SHOTS/after.png")" != "$(cat "$1")" ] ||
        { E2E_WHY="the people counters did not change"; return 1; }
}

e2e_win_game()
{
    e2e_start_game_from_title
    # The debug key is D held while R is typed: D stays down until the counters show everybody
    # saved, however long the game takes to read the key.
    e2e_counters "$E2E_SHOTS/before.png" >"$E2E_SHOTS/counters"
    e2e_keydown d
    e2e_wait_until "$E2E_DEADLINE" "the rescue key" e2e_rescued_since "$E2E_SHOTS/counters"
    e2e_keyup d
}

e2e_win_to_score_table()
{
    e2e_win_game
    # The departure, the verdict and the tally run their course without a key: a Return too
    # many would end the initials' entry on the high-score screen.
    e2e_wait_until 180 "the high-score screen after the game" e2e_on_score_table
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

e2e_view_rect()
{
    local size
    size=$(convert "$1" -format '%w %h' info:) || e2e_fail "cannot read $1"
    # The view's proportions kept, as the game scales its picture: the height sets the scale on
    # a screen wider than 4:3, the width on a narrower one.
    echo "$size $2" | awk '{
        w = $1; h = $2; split($3, r, /[x+]/)
        if (w * 480 < h * 640) { pw = w; ph = int(w * 480 / 640) } else { ph = h; pw = int(h * 640 / 480) }
        x0 = int((w - pw) / 2); y0 = int((h - ph) / 2); sx = pw / 640; sy = ph / 480
        printf "%dx%d+%d+%d\n", r[1] * sx, r[2] * sy, x0 + r[3] * sx, y0 + r[4] * sy }'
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

e2e_count_colour()
{
    convert "$1" -crop "$2" +repage -fill black +opaque "rgb($3)" -fill white -opaque "rgb($3)" \
        -format "%[fx:round(mean*w*h)]" info: || e2e_fail "cannot count colours in $1"
}

e2e_close_window() { "$X_CLOSE_WINDOW" "$E2E_WIN" || e2e_fail "cannot send WM_DELETE_WINDOW"; }

e2e_running() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

e2e_wait_exit()
{
    local seconds=${1:-$E2E_DEADLINE}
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
    e2e_wait_exit "${1:-$E2E_DEADLINE}"
    [ "$E2E_STATUS" = 0 ] || e2e_fail "exit status $E2E_STATUS after the close button, expected 0"
}

e2e_expect_failed_start()
{
    [ "$E2E_STATUS" = 255 ] || e2e_fail "exit status $E2E_STATUS, expected 255 (-1)"
    local file
    for file in vorplex.cfg scores.save; do
        [ -e "$E2E_RUN_DIR/$file" ] && e2e_fail "a failed start-up wrote $file"
    done
    e2e_expect_no_temporary_files "a failed start-up"
}

e2e_kill_stopped_in_write()
{
    local point=$1 file=$2 mark=$3
    e2e_wait_until "$4" "$point: the game stopped in the write of $file" test -e "$mark"
    kill -9 "$E2E_PID"
    e2e_wait_exit
    [ "$E2E_STATUS" = 137 ] || e2e_fail "$point: exit status $E2E_STATUS, expected 137 (killed)"
    # Looked for first: the scores tool's reading of the tables clears a dead copy's leftovers.
    local temp=yes
    ls "$E2E_RUN_DIR/$file".tmp* >/dev/null 2>&1 || temp=no
    e2e_expect_player_files_kept "killed at '$point' in the write of $file"
    [ "$temp" = yes ] || e2e_fail "$point: stopped, but no temporary $file was being written"
}

e2e_expect_no_temporary_files()
{
    local left
    left=$(cd "$E2E_RUN_DIR" && ls -d vorplex.cfg.tmp* scores.save.tmp* last.vrec.tmp* 2>/dev/null | tr '\n' ' ')
    [ -z "$left" ] || e2e_fail "$1: temporary files left behind: $left"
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
    if ! e2e_message_shown "${2:-$E2E_DEADLINE}"; then
        e2e_running && e2e_fail "no message box saying \"$1\" within ${2:-$E2E_DEADLINE} s"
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

e2e_wait_until()
{
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    E2E_WHY=""
    until "$@"; do
        if [ -n "$E2E_PID" ] && ! e2e_running; then
            wait "$E2E_PID" && E2E_STATUS=0 || E2E_STATUS=$?
            E2E_PID=""
            e2e_fail "the game ended (status $E2E_STATUS) while waiting for $what${E2E_WHY:+ ($E2E_WHY)}"
        fi
        [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$what: not within $seconds s${E2E_WHY:+ ($E2E_WHY)}"
        sleep 0.2
    done
}

e2e_shot_shows()
{
    local file=$1 check=$2
    shift 2
    # The window may be between two modes: that is one more try, not a failure. Never with an
    # empty id: xwd would wait for a click on a window instead.
    [ -n "$E2E_WIN" ] && xwd -id "$E2E_WIN" -silent 2>/dev/null | convert xwd:- "png:$file" 2>/dev/null ||
        { E2E_WHY="no screenshot of window $E2E_WIN"; return 1; }
    "$check" "$file" "$@"
}

e2e_start_wm()
{
    command -v "$1" >/dev/null || e2e_fail "$1 is not installed (tools/install_deps.sh test)"
    command -v wmctrl >/dev/null || e2e_fail "wmctrl is not installed (tools/install_deps.sh test)"
    # A home of its own, so that the manager neither reads nor writes the user's settings.
    E2E_WM_HOME=$(mktemp -d "${TMPDIR:-/tmp}/vorplex_wm.XXXXXX") || e2e_fail "mktemp failed"
    local log="$E2E_WM_HOME/wm.log" try deadline
    for try in 1 2 3; do
        case "$1" in
            openbox) HOME="$E2E_WM_HOME" openbox --sm-disable >"$log" 2>&1 & ;;
            fluxbox)
                # Without a background: its wallpaper setter fails on Xvfb and says so in a window
                # that takes the focus from the game.
                mkdir -p "$E2E_WM_HOME/.fluxbox"
                echo "background: none" >"$E2E_WM_HOME/.fluxbox/overlay"
                echo "session.styleOverlay: $E2E_WM_HOME/.fluxbox/overlay" >"$E2E_WM_HOME/.fluxbox/init"
                HOME="$E2E_WM_HOME" fluxbox -rc "$E2E_WM_HOME/.fluxbox/init" >"$log" 2>&1 &
                ;;
            *) HOME="$E2E_WM_HOME" "$1" >"$log" 2>&1 & ;;
        esac
        E2E_WM_PID=$!
        deadline=$((SECONDS + E2E_DEADLINE))
        while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$E2E_WM_PID" 2>/dev/null; do
            e2e_wm_named && return 0
            sleep 0.2
        done
        kill -0 "$E2E_WM_PID" 2>/dev/null &&
            e2e_fail "$1 running: not within $E2E_DEADLINE s ($(tail -n 3 "$log" | tr '\n' ' '))"
        # It ended before it managed anything: started again, twice at most.
        wait "$E2E_WM_PID" 2>/dev/null
        echo "$1 ended at start ($(tail -n 3 "$log" | tr '\n' ' ')); starting it again" >&2
    done
    e2e_fail "$1 ended at start three times"
}

# A manager that follows the desktop conventions names itself on the root window.
e2e_wm_named() { wmctrl -m >/dev/null 2>&1; }

e2e_game_window()
{
    # The drawing window is the only child of the managed window; in full screen the library
    # moves it into an unnamed window of its own that covers the screen.
    local only_child='/ child:$/ { getline; print $1; exit }'
    local child=""
    # Never with an empty id: xwininfo would wait for a click on a window instead.
    [ -n "$E2E_WIN" ] && child=$(xwininfo -children -id "$E2E_WIN" 2>/dev/null | awk "$only_child")
    if [ -z "$child" ]; then
        local screen full
        screen=$(xdpyinfo | awk '/dimensions:/ { print $2; exit }')
        full=$(xwininfo -root -children | awk -v g="$screen+0+0" '$2 == "(has" && $6 == g { print $1 }')
        for full in $full; do
            child=$(xwininfo -children -id "$full" 2>/dev/null | awk "$only_child")
            [ -n "$child" ] && break
        done
    fi
    echo "$child"
}

e2e_window_shown() { [ -n "$E2E_WIN" ] && xwininfo -id "$E2E_WIN" 2>/dev/null | grep -q 'IsViewable'; }

E2E_FPS="64,255,128"              # the frame counter's colour
E2E_FPS_AREA="160x26+240+450"     # around the counter, at the bottom of the 640x480 view

# Prints "shown" or "hidden": whether the frame counter is on the screenshot FILE of the game's
# picture, in a window or full screen.
e2e_counter_in()
{
    local n
    n=$(e2e_count_colours "$1" "$(e2e_view_rect "$1" "$E2E_FPS_AREA")" "$E2E_FPS")
    [ "$n" -ge 20 ] && echo shown || echo hidden
}

e2e_counter_is()
{
    [ "$(e2e_counter_in "$1")" = "$2" ] || { E2E_WHY="the frame counter is not $2"; return 1; }
}

# On the title or the game screen: presses F and waits until the frame counter comes or goes.
# Keys are taken in order, so every key typed before F has then been taken too. The counter
# starts hidden at every launch.
E2E_COUNTER=hidden
e2e_keys_taken()
{
    E2E_COUNTER=$([ "$E2E_COUNTER" = hidden ] && echo shown || echo hidden)
    e2e_key f
    e2e_wait_until "$E2E_DEADLINE" "the keys taken (F: the frame counter $E2E_COUNTER)" \
        e2e_shot_shows "$E2E_SHOTS/counter.png" e2e_counter_is "$E2E_COUNTER"
}

# e2e_expect_gone_within TENTHS WHAT   fail unless the game ends within TENTHS tenths of a
#                          second (WHAT names the case); sets $E2E_STATUS
# True once the game has ended: not running, or a zombie (Z) or on its way out of the process
# table (X, while it is reaped), or its /proc entry gone; one look at the state, so that a state
# that moves on between two looks cannot be taken for a running game.
e2e_gone()
{
    e2e_running || return 0
    ! grep -q '^State:[[:space:]]*[^ZX[:space:]]' "/proc/$E2E_PID/status" 2>/dev/null
}

e2e_expect_gone_within()
{
    local tenths=$1 what=$2 i
    for i in $(seq "$tenths"); do
        e2e_gone && break
        sleep 0.1
    done
    e2e_gone || e2e_fail "$what: still running after $((tenths / 10)) s"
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
