# Full screen on today's screens under a real window manager ($E2E_WM), sourced by the
# shell_full_screen_*_e2e.sh scripts.
#
# On screens of 1366x768, 1920x1080 and 2560x1440 in turn: full screen keeps the screen's size
# and shows the game's 640x480 view scaled to the screen's height and centred, black to either
# side (the sky reaches the picture's top and sides, the ground its bottom and sides); keys reach
# the game after every change (F switches the frame counter); back in the window, the window has
# its own size again. Alt+Enter on every screen, the video menu's Apply on 1920x1080 and a start
# in full screen on 2560x1440. On 1366x768 the 1280x1024 window of the settings file opens at
# the largest listed size that fits the work area (1024x768, or 800x600 beside a panel). On the first screen the window's class, title and
# icon are read back.
. "$E2E_LIB"

SKY="0,128,255"
GROUND="177,135,90"

e2e_make_run_dir

# The drawing window: in a window inside the managed one, in full screen the size of the screen.
GAME=""
game_shot() { [ -n "$GAME" ] && xwd -id "$GAME" -silent | convert xwd:- "png:$1" 2>/dev/null; }

# Succeeds once the managed window is found and the drawing window with it.
found_game()
{
    E2E_WIN=$(xdotool search --name '^Vorplex$' 2>/dev/null | head -n 1)
    [ -n "$E2E_WIN" ] || { E2E_WHY="no managed window named Vorplex"; return 1; }
    GAME=$(e2e_game_window)
    [ -n "$GAME" ] || { E2E_WHY="no drawing window"; return 1; }
}

e2e_diagnose()
{
    echo "screen $E2E_SCREEN, managed window $E2E_WIN, drawing window $GAME, focus on $(xdotool getwindowfocus 2>/dev/null)"
    xwininfo -root -children 2>/dev/null | sed -n '/children:/,$p' | head -n 12
}

# At least PERCENT of the rectangle RECT of the shot FILE has the colour.
share_at_least()
{
    local file=$1 rect=$2 colour=$3 percent=$4 what=$5
    local size=${rect%%+*}
    local area=$((${size%x*} * ${size#*x}))
    local n
    n=$(e2e_count_colour "$file" "$rect" "$colour")
    [ $((n * 100)) -ge $((area * percent)) ] || { E2E_WHY="$what: $n of $area pixels"; return 1; }
}

# Every pixel of the rectangle RECT of the shot FILE is black: its brightest channel is 0.
all_black()
{
    local max
    max=$(convert "$1" -crop "$2" +repage -format '%[max]' info:) || e2e_fail "cannot read $1"
    [ "$max" = 0 ] || { E2E_WHY="$3 is not all black"; return 1; }
}

# Succeeds when the whole screen shows the game in full screen: the picture where the screen's
# size puts it, its bands reaching its edges, black beside it, and the frame counter in state
# $1 (which also says that F reached the game).
full_screen_shows()
{
    local want=$1
    e2e_window_shown && { E2E_WHY="the managed window is still shown"; return 1; }
    local shot="$E2E_RUN_DIR/screen.png"
    xwd -root -silent | convert xwd:- "png:$shot" 2>/dev/null || { E2E_WHY="no picture of the screen"; return 1; }
    local w=${E2E_SCREEN%x*} h=${E2E_SCREEN#*x}
    local pw=$((h * 4 / 3))
    local x0=$(((w - pw) / 2))
    local right=$((x0 + pw))
    all_black "$shot" "${x0}x${h}+0+0" "left of the picture" || return 1
    all_black "$shot" "$((w - right))x${h}+${right}+0" "right of the picture" || return 1
    share_at_least "$shot" "${pw}x1+${x0}+0" "$SKY" 25 "sky along the top" || return 1
    share_at_least "$shot" "${pw}x1+${x0}+$((h - 1))" "$GROUND" 75 "ground along the bottom" || return 1
    local side
    for side in "$x0" "$((right - 1))"; do
        share_at_least "$shot" "1x${h}+${side}+0" "$SKY" 20 "sky down the side at x $side" || return 1
        share_at_least "$shot" "1x${h}+${side}+0" "$GROUND" 10 "ground down the side at x $side" || return 1
    done
    local counter
    counter=$(e2e_counter_in "$shot")
    [ "$counter" = "$want" ] || { E2E_WHY="the frame counter is $counter"; return 1; }
}

# Succeeds when the game is back in its window of SIZE, on show, with the counter in state $2.
window_shows()
{
    local size=$1 want=$2
    e2e_window_shown || { E2E_WHY="the managed window is not shown"; return 1; }
    [ "$(e2e_window_size)" = "$size" ] || { E2E_WHY="the window is $(e2e_window_size)"; return 1; }
    local shot="$E2E_RUN_DIR/window.png"
    game_shot "$shot" || { E2E_WHY="no picture of the game's window"; return 1; }
    local counter
    counter=$(e2e_counter_in "$shot")
    [ "$counter" = "$want" ] || { E2E_WHY="the frame counter is $counter"; return 1; }
}

# The work area the manager publishes, as WIDTHxHEIGHT; fails until it has published one.
work_area()
{
    xprop -root _NET_WORKAREA 2>/dev/null | awk -F' = ' 'NF == 2 { split($2, a, ", "); print a[3] "x" a[4]; ok = 1 } END { exit !ok }'
}

flip() { [ "$1" = shown ] && echo hidden || echo shown; }

# F typed, and the picture in MODE (full, or the window's size) with the counter switched.
COUNTER=hidden
key_f_shows()
{
    COUNTER=$(flip "$COUNTER")
    e2e_key f
    expect_mode "$1" "$2: F"
}

expect_mode()
{
    if [ "$1" = full ]; then
        e2e_wait_until "$E2E_DEADLINE" "$E2E_SCREEN, $2: full screen, counter $COUNTER" full_screen_shows "$COUNTER"
    else
        e2e_wait_until "$E2E_DEADLINE" "$E2E_SCREEN, $2: the $1 window, counter $COUNTER" window_shows "$1" "$COUNTER"
    fi
}

# The class, title and icon a dock matches with the desktop entry.
expect_window_named()
{
    local props
    props=$(xprop -id "$E2E_WIN" WM_CLASS WM_NAME _NET_WM_ICON 2>/dev/null | head -n 4)
    grep -qx 'WM_CLASS(STRING) = "vorplex", "Vorplex"' <<<"$props" || e2e_fail "class: $props"
    grep -qx 'WM_NAME(STRING) = "Vorplex"' <<<"$props" || e2e_fail "title: $props"
    grep -q 'Icon (64 x 64)' <<<"$props" || e2e_fail "no 64x64 icon in _NET_WM_ICON: $props"
}

for E2E_SCREEN in 1366x768 1920x1080 2560x1440; do
    e2e_start_x
    e2e_start_wm "$E2E_WM"
    window=640x480
    e2e_wait_until "$E2E_DEADLINE" "$E2E_WM's work area" work_area
    case "$E2E_SCREEN" in
        1366x768)
            # 1280x1024 is too tall: 1024x768 where nothing takes the screen's edge, 800x600 where
            # a panel does.
            printf 'size = 6\n' >vorplex.cfg
            area=$(work_area)
            window=800x600
            [ "${area#*x}" -ge 768 ] && [ "${area%x*}" -ge 1024 ] && window=1024x768
            ;;
        2560x1440) printf 'windowed = 0\n' >vorplex.cfg ;;
        *) rm -f vorplex.cfg ;;
    esac
    e2e_launch
    e2e_wait_until "$E2E_DEADLINE" "$E2E_SCREEN: the game's windows" found_game
    COUNTER=hidden
    if [ "$E2E_SCREEN" = 2560x1440 ]; then
        # Started in full screen: the title, then the window and full screen again.
        expect_mode full "a full-screen start"
        key_f_shows full "a full-screen start"
        e2e_key alt+Return
        expect_mode "$window" "Alt+Enter from a full-screen start"
        key_f_shows "$window" "the window after a full-screen start"
    else
        e2e_wait_window
        [ "$E2E_SCREEN" = 1366x768 ] && expect_window_named
        e2e_expect_window_size "$window" "the size setting's window, on this screen"
        # In a game under the pause menu, where the picture stands still.
        e2e_start_game_from_title
        e2e_key Escape
        e2e_wait_until "$E2E_DEADLINE" "the pause menu" e2e_shot_shows "$E2E_RUN_DIR/pause.png" e2e_menu_in
    fi
    e2e_key alt+Return
    expect_mode full "Alt+Enter"
    key_f_shows full "Alt+Enter"
    e2e_key alt+Return
    expect_mode "$window" "Alt+Enter back"
    key_f_shows "$window" "Alt+Enter back"
    if [ "$E2E_SCREEN" = 1920x1080 ]; then
        # The video menu, from the pause menu: the window line switched, then Apply.
        e2e_key Down Down Down Return
        e2e_key Right Down Down Down Down Down Return
        expect_mode full "Apply"
        key_f_shows full "Apply"
        e2e_key Up Up Up Up Up Right Down Down Down Down Down Return
        expect_mode "$window" "Apply back"
        key_f_shows "$window" "Apply back"
    fi
    wmctrl -i -c "$E2E_WIN" || e2e_fail "wmctrl cannot close the window"
    e2e_wait_exit 30
    [ "$E2E_STATUS" = 0 ] || e2e_fail "$E2E_SCREEN: exit status $E2E_STATUS after the close, expected 0"
    [ "$E2E_SCREEN" != 1366x768 ] || [ "$(e2e_config_value size)" = 6 ] ||
        e2e_fail "the size setting became $(e2e_config_value size); the window alone was to shrink"
    e2e_stop_x
done

e2e_pass "under $E2E_WM on 1366x768, 1920x1080 and 2560x1440: full screen fills the screen with the picture scaled and centred, keys after every change, the window's size back; the window fits the screen; class, title and icon set"
