# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the window tests share: a virtual X server, the game's window, the
# pointer on the menus' layout, screenshots measured with ImageMagick, the
# close a desktop sends, and waits on the game's debug log and on the picture
# in place of fixed pauses. Sourced by the scripts next to this folder; it lives
# outside their glob so it is no test of its own.

# Runs the calling script again inside a virtual X server, once. The server
# is kept from resetting when its last client leaves: a game started just then
# would find no display.
run_under_xvfb() { # "$@" of the script
    if [ -z "${PELMORA_WINDOW_INNER:-}" ]; then
        export PELMORA_WINDOW_INNER=1
        exec xvfb-run -a -s '-noreset -screen 0 1366x768x24' bash "$0" "$@"
    fi
}

# The real window and a silent sound device. With $work set, the game keeps
# its debug log there (every input event it took and every state it entered,
# each written once the frame after it is shown): what the waits below read.
use_real_window() {
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    unset PELMORA_HEADLESS
    if [ -n "${work:-}" ]; then export PELMORA_DEBUG_LOG="$work/debug_log.txt"; fi
}

# Needs $work (kept for a look) and $pid (the game, stopped) when they are set.
fail() {
    echo "FAIL: $*" >&2
    echo "files kept in ${work:-}" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

# Waits for the window titled Pelmora (or the title pattern given) of the
# game $pid and sets wid, win_x, win_y, win_w and win_h.
find_game_window() { # [title pattern]
    wid=""
    for _ in $(seq 200); do
        wid=$(xdotool search --name "${1:-^Pelmora\$}" 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && break
        kill -0 "$pid" 2>/dev/null || fail "pelmora exited before opening its window"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no window titled ${1:-Pelmora}"
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
    # Input sent before the first frame may be lost while the window maps,
    # and a motion soon after the game put the pointer somewhere itself:
    # the pointer is nudged where it is until the game sees it there (for a
    # while only: a replay takes no input from the window).
    if [ -n "${PELMORA_DEBUG_LOG:-}" ]; then
        wait_until 60 "the game's first frame" first_frame_shown
        local px py
        read -r px py < <(xdotool getmouselocation --shell | awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } END { print x, y }')
        if [ "$px" -ge "$win_x" ] && [ "$py" -ge "$win_y" ] && [ "$px" -lt $((win_x + win_w - 1)) ] &&
            [ "$py" -lt $((win_y + win_h)) ]; then
            tries=10 move_pointer $((px - win_x)) $((py - win_y)) || true
        fi
    fi
}

# Whether the game $pid has shown its first frame: its debug log's first
# state comes with it.
first_frame_shown() {
    [ -f "$PELMORA_DEBUG_LOG" ] &&
        awk -v p="started, process $pid" '$0 == p { on = 1 } on && /^push / { found = 1 } END { exit !found }' \
            "$PELMORA_DEBUG_LOG"
}

# --- The debug log -----------------------------------------------------------
# log_mark sets mark to the log's length; logged_since tells whether COUNT
# lines matching PATTERN (an extended regular expression) came after it, await_logged waits for them.
# The helpers that send input keep a mark of their own, not the caller's.
log_mark() {
    local lines=()
    if [ -f "$PELMORA_DEBUG_LOG" ]; then mapfile -t lines <"$PELMORA_DEBUG_LOG"; fi
    mark=${#lines[@]}
}
logged_since() { # mark pattern [count]
    [ -f "$PELMORA_DEBUG_LOG" ] || return 1
    local lines line n=0
    mapfile -t -s "$1" lines <"$PELMORA_DEBUG_LOG"
    for line in "${lines[@]}"; do
        [[ $line =~ $2 ]] && n=$((n + 1))
    done
    [ "$n" -ge "${3:-1}" ]
}
await_logged() { # mark pattern what [count [seconds]]
    poll_seconds=0.02 wait_until "${5:-30}" "$3" logged_since "$1" "$2" "${4:-1}"
}
# The same, also content when the game $pid has ended: a key or click that
# quits may end it before it shows the frame after.
await_taken() { # mark pattern what [count]
    poll_seconds=0.02 wait_until 30 "$3" taken_or_gone "$1" "$2" "${4:-1}"
}
taken_or_gone() { logged_since "$@" || { [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; }; }

# Presses each key (an xdotool name, or a chord as ctrl+s) and waits until
# the game has taken it and shown a frame after it: no key is sent into a
# frame still busy with the one before.
press() { # key...
    local k mark
    for k in "$@"; do
        log_mark
        xdotool key "$k"
        await_taken "$mark" '^key up ' "the game to take the key $k" "$(($(tr -cd + <<<"$k" | wc -c) + 1))"
    done
}
# A key held down, or let go, once the game has it.
hold_key() { # key
    local mark
    log_mark
    xdotool keydown "$1"
    await_logged "$mark" '^key down ' "the game to take $1 going down"
}
release_key() { # key
    local mark
    log_mark
    xdotool keyup "$1"
    await_logged "$mark" '^key up ' "the game to take $1 coming up"
}
# Types text into the window a character at a time, each taken by the game
# before the next (a shifted one's first key up is its own, not Shift's).
type_text() { # text
    local LC_ALL=C.UTF-8 i c mark
    for ((i = 0; i < ${#1}; i++)); do
        c=${1:i:1}
        log_mark
        xdotool type "$c"
        await_logged "$mark" '^key up ' "the game to take '$c' of '$1'"
    done
}
# The pointer moved to a window pixel, once the game has seen it there. A
# motion in the second after the game has put the pointer over Play itself
# passes unseen: the pointer goes a pixel aside and back, and is looked for
# again. With `tries` set, it gives up after that many, false.
move_pointer() { # x y
    local x=$1 y=$2 mark X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    # A move --sync to where the pointer already is would wait in vain.
    if [ "$X,$Y" != "$((win_x + x)),$((win_y + y))" ]; then
        log_mark
        xdotool mousemove --sync $((win_x + x)) $((win_y + y))
        poll_seconds=0.02 succeeds_within 0.3 logged_since "$mark" "^motion to $x,$y\$" && return 0
    fi
    for _ in $(seq "${tries:-30}"); do
        log_mark
        xdotool mousemove --sync $((win_x + x + 1)) $((win_y + y))
        xdotool mousemove --sync $((win_x + x)) $((win_y + y))
        poll_seconds=0.02 succeeds_within 0.3 logged_since "$mark" "^motion to $x,$y\$" && return 0
    done
    [ -n "${tries:-}" ] && return 1
    fail "the game never saw the pointer at $x,$y"
}
# A button pressed and let go where the pointer is, once the game has both.
click_here() { # [button]
    local mark
    log_mark
    xdotool click "${1:-1}"
    await_taken "$mark" "^button up ${1:-1} " "the game to take the click"
}

# A point of the 800 x 600 virtual window the menus are laid out in (aspect
# kept, centred) as window pixels.
virtual_to_window() { # vx vy
    awk -v w="$win_w" -v h="$win_h" -v x="$1" -v y="$2" 'BEGIN {
        s = w / 800; if (h / 600 < s) s = h / 600
        printf "%d %d\n", (w - 800 * s) / 2 + x * s, (h - 600 * s) / 2 + y * s }'
}

# The click carries its own place, so it needs no wait after the move.
click_virtual() { # vx vy
    local x y
    read -r x y < <(virtual_to_window "$1" "$2")
    xdotool mousemove --sync $((win_x + x)) $((win_y + y))
    click_here
}

# The play view's cell in pixels and its upper-left corner in the window:
# 21 x 12 cells of 16 pixels, scaled by the largest whole factor that fits.
view_layout() {
    awk -v w="$win_w" -v h="$win_h" 'BEGIN {
        k = w / 336; if (h / 192 < k) k = h / 192; n = int(k); if (n < 1) n = 1; c = 16 * n
        l = int((w - 21 * c) / 2); t = int((h - 12 * c) / 2); if (l < 0) l = 0; if (t < 0) t = 0
        print c, l, t }'
}

shot() { xwd -root -silent | convert xwd:- "png:$work/$1.png"; }

# Mean brightness, 0 to 1, of a window-relative rectangle of a screenshot.
mean() { # shot x y w h
    convert "$work/$1.png" -crop "$4x$5+$((win_x + $2))+$((win_y + $3))" +repage -colorspace Gray \
        -format '%[fx:mean]' info:
}

# Share, 0 to 1, of a rectangle's pixels brighter than half.
bright() { # shot x y w h
    convert "$work/$1.png" -crop "$4x$5+$((win_x + $2))+$((win_y + $3))" +repage -colorspace Gray \
        -threshold 50% -format '%[fx:mean]' info:
}

# Pixels that differ by more than a tenth between two shots, inside a
# window-relative rectangle.
changed() { # shot_a shot_b x y w h
    local crop="$5x$6+$((win_x + $3))+$((win_y + $4))"
    convert "$work/$1.png" -crop "$crop" +repage "$work/crop_a.png"
    convert "$work/$2.png" -crop "$crop" +repage "$work/crop_b.png"
    # Large counts come out as 1.2e+06; whole numbers for the shell.
    { compare -metric AE -fuzz 10% "$work/crop_a.png" "$work/crop_b.png" null: 2>&1 || true; } |
        awk '{ printf "%d\n", $1 }'
}

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# What a desktop sends when its close button is used: WM_DELETE_WINDOW,
# which SDL turns into a quit (xdotool's windowclose destroys the window
# under the program instead).
close_window() { # window id
    python3 - "$1" <<'PY'
import ctypes, sys
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x11.XFlush(display)
x11.XCloseDisplay(display)
PY
}

# Waits up to ten seconds for the game $pid to end, then sets rc to its exit
# code and clears pid. `after` says what should have ended it.
await_exit() { # after
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "pelmora still runs $1"
    rc=0
    wait "$pid" || rc=$?
    pid=""
}

# Warnings on the error output are fine; anything else fails.
no_errors_beyond_warnings() { # stderr file
    if grep -viE 'warn' "$1" | grep -q .; then
        cat "$1" >&2
        fail "error output beyond warnings"
    fi
}

# Polls COMMAND every tenth of a second (poll_seconds) until it succeeds;
# after SECONDS it fails, saying what was waited for. The game $pid, when
# set, must go on running meanwhile.
wait_until() { # seconds what command...
    local seconds=$1 waiting_for=$2
    shift 2
    succeeds_within "$seconds" "$@" || fail "waited in vain for $waiting_for"
}

# The same poll, false (and no failure) when SECONDS pass first. Clock and
# sums in the shell itself: a key waited on this way costs no extra process.
succeeds_within() { # seconds command...
    local whole=${1%.*} fraction=${1#*.}
    [ "$fraction" = "$1" ] && fraction=0
    fraction="${fraction}000000"
    local deadline=$((${EPOCHREALTIME/./} + whole * 1000000 + 10#${fraction:0:6}))
    shift
    until "$@"; do
        if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
            fail "pelmora exited while waiting for ${waiting_for:-$*}"
        fi
        if [ "${EPOCHREALTIME/./}" -gt "$deadline" ]; then return 1; fi
        sleep "${poll_seconds:-0.1}"
    done
}

# Takes the shot named, then runs COMMAND (which looks at it).
shot_then() { # shot command...
    shot "$1"
    shift
    "$@"
}

# wait_until with a fresh shot before each look; the last one is kept.
wait_for_shot() { # seconds shot what command...
    local seconds=$1 name=$2 what=$3
    shift 3
    wait_until "$seconds" "$what" shot_then "$name" "$@"
}

# Waits until a window-relative rectangle holds still: three looks a tenth
# of a second apart with no more than TOLERANCE pixels changed (none by
# default), within 20 s. The last look is left in the shot named.
await_region_still() { # shot x y w h [tolerance]
    local alike=0
    shot "$1"
    for _ in $(seq 200); do
        sleep 0.1
        kill -0 "$pid" 2>/dev/null || fail "pelmora exited while waiting for the picture to hold still"
        shot still_next
        if [ "$(changed "$1" still_next "$2" "$3" "$4" "$5")" -le "${6:-0}" ]; then
            alike=$((alike + 1))
            [ "$alike" -ge 3 ] && return 0
        else
            alike=0
            mv "$work/still_next.png" "$work/$1.png"
        fi
    done
    fail "the picture did not hold still in 20 s"
}

# Waits until the picture has stopped brightening, a fade-in over: the
# window's mean brightness, no longer black, steady within 3 % across half a
# second (while fading it grows by a tenth or more in that time). The last
# look is left in the shot named.
await_faded_in() { # shot
    local before now
    shot "$1"
    before=$(mean "$1" 0 0 "$win_w" "$win_h")
    for _ in $(seq 40); do
        sleep 0.5
        kill -0 "$pid" 2>/dev/null || fail "pelmora exited while fading in"
        shot "$1"
        now=$(mean "$1" 0 0 "$win_w" "$win_h")
        if above "$now" 0.02 && awk -v a="$before" -v b="$now" 'BEGIN { d = b - a; exit !(d < 0.03 * b && -d < 0.03 * b) }'; then
            return 0
        fi
        before=$now
    done
    fail "the picture still brightens after 20 s"
}

# Whether a file holds a line matching the pattern (grep -E).
has_line() { # file pattern
    [ -f "$1" ] && grep -qE "$2" "$1"
}

# Clicks a virtual point of the title until a game has begun: entering its
# first room writes the progress file (newer then than the first click). A
# loaded machine may miss a click while the window settles, so it is given
# again, but only after a wait long enough that it never reaches the game.
click_until_playing() { # vx vy progress_file
    local mark="$work/.before_click"
    touch "$mark"
    sleep 0.05
    for _ in 1 2 3; do
        click_virtual "$1" "$2"
        for _ in $(seq 40); do
            [ "$3" -nt "$mark" ] && return 0
            kill -0 "$pid" 2>/dev/null || fail "pelmora exited before a game began"
            sleep 0.1
        done
    done
    fail "clicking ($1,$2) began no game"
}

# Starts the game ($bin, in $work, its output in stdout_NAME.txt and
# stderr_NAME.txt) and begins play with the keyboard: the pointer goes off
# the title's buttons, where the first Return chooses the first button
# (Continue, or Play) and the next takes it. Sets pid, the window's place and
# cell, left and top of the play view.
start_game_by_keys() { # name
    cd "$work"
    "$bin" >"$work/stdout_$1.txt" 2>"$work/stderr_$1.txt" &
    pid=$!
    find_game_window
    # Keys go to the window under the pointer.
    move_pointer 5 5
    read -r cell left top < <(view_layout)
    log_mark
    local begun=$mark
    for _ in 1 2; do
        press Return
        # A state the key pushed is in the log with the frame after it.
        logged_since "$begun" '^push Play_State$' && return 0
    done
    fail "Return did not leave the title: $(tail -n 5 "$PELMORA_DEBUG_LOG")"
}

# Whether a file holds at least COUNT lines matching the pattern (grep -E).
has_lines() { # file pattern count
    [ -f "$1" ] && [ "$(grep -cE "$2" "$1")" -ge "$3" ]
}
