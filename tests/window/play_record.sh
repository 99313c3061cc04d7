#!/usr/bin/env bash
# Records a short game in a real window under a virtual X server and replays
# the recording headless: Play on the title, 'd' held for a second, Escape,
# and the window closed with the pause menu open. The run must end with
# success, and the replay must start in room_start and walk the player right.
# Usage: bash play_record.sh <pelmora binary> <build dir>
# PELMORA_WINDOW_KEEP=1 keeps the screenshot, the recording and the trace.
set -euo pipefail

if [ -z "${PELMORA_PLAY_RECORD_INNER:-}" ]; then
    export PELMORA_PLAY_RECORD_INNER=1
    exec xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$@"
fi

bin=$(realpath "$1")
repo=$(pwd)
work=$(mktemp -d "$(realpath "${2:-/tmp}")/play_record.XXXXXX")
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Settings the video screen stores stay inside this run.
export XDG_CONFIG_HOME="$work/config"
unset PELMORA_HEADLESS

pid=""
fail() {
    echo "FAIL: $*" >&2
    echo "files kept in $work" >&2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    exit 1
}

shot() { xwd -root -silent | convert xwd:- "png:$work/$1.png"; }

# A point of the 800 x 600 virtual window the title is laid out in (aspect
# kept, centred), in screen pixels.
virtual_to_screen() { # vx vy
    awk -v wx="$win_x" -v wy="$win_y" -v w="$win_w" -v h="$win_h" -v x="$1" -v y="$2" 'BEGIN {
        s = w / 800; if (h / 600 < s) s = h / 600
        printf "%d %d\n", wx + (w - 800 * s) / 2 + x * s, wy + (h - 600 * s) / 2 + y * s }'
}

"$bin" --record "$work/tmp.txt" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

wid=$(timeout 20 xdotool search --sync --name '^Pelmora$' | head -n 1) || true
[ -n "$wid" ] || fail "no window titled Pelmora"
eval "$(xdotool getwindowgeometry --shell "$wid" | tr 'A-Z' 'a-z' | sed 's/^/win_/')"
win_w=$win_width win_h=$win_height
echo "window $wid at $win_x,$win_y size ${win_w}x${win_h}"

# Play is the wide button in the middle of the title, from y 150 to 290.
sleep 1
read -r px py < <(virtual_to_screen 400 220)
xdotool mousemove --sync "$px" "$py"
sleep 0.3
xdotool click 1
sleep 1.5
kill -0 "$pid" 2>/dev/null || fail "pelmora exited after Play"

xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool keydown d
sleep 1
shot play
xdotool keyup d
sleep 0.5

# Escape, pressed and released, leaves the pause menu open over the game;
# the recording leaves it out.
xdotool key Escape
sleep 1
shot paused
crop="${win_w}x${win_h}+${win_x}+${win_y}"
convert "$work/play.png" -crop "$crop" +repage "$work/play_window.png"
convert "$work/paused.png" -crop "$crop" +repage "$work/paused_window.png"
dimmed=$(compare -metric AE -fuzz 10% "$work/play_window.png" "$work/paused_window.png" null: 2>&1 || true)
echo "pixels changed by the pause menu: $dimmed"
[ "$dimmed" -gt $((win_w * win_h / 4)) ] || fail "the pause menu is not open after Escape"

# The window manager's close: WM_DELETE_WINDOW, which SDL turns into a quit
# (xdotool's windowclose destroys the window under the program instead).
python3 - "$wid" <<'PY' || fail "could not ask the window to close"
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class Message(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("message", Message), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(1)
window = int(sys.argv[1])
e = Event()
e.message.type = 33  # ClientMessage
e.message.window = window
e.message.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.message.format = 32
e.message.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "pelmora still runs after its window was closed"
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "pelmora --record exited with $rc: $(cat "$work/stderr.txt")"

rec="$work/tmp.txt"
grep -q ' key down d$' "$rec" || fail "the recording has no 'key down d': $(cat "$rec")"
grep -q ' key up d$' "$rec" || fail "the recording has no 'key up d': $(cat "$rec")"
steps=$(sed -n 's/^# the game ran \([0-9]*\) steps.*/\1/p' "$rec")
[ -n "$steps" ] && [ "$steps" -gt 0 ] || fail "the recording does not say how many steps ran: $(cat "$rec")"
size=$(sed -n 's/^# window \([0-9]*x[0-9]*\)$/\1/p' "$rec")
[ -n "$size" ] || fail "the recording does not give the window size"
echo "recorded $steps steps in a ${size} window:"
grep -v '^#' "$rec"

# The replay runs where the game found its rooms.
cd "$repo"
rc=0
PELMORA_HEADLESS=1 SDL_VIDEODRIVER=offscreen "$bin" --simulate --window "$size" --input "$rec" \
    --steps "$steps" --trace "$work/trace.jsonl" >"$work/sim_stdout.txt" 2>"$work/sim_stderr.txt" || rc=$?
[ "$rc" -eq 0 ] || fail "the replay exited with $rc: $(cat "$work/sim_stderr.txt")"

# Each trace line starts {"step":N,"room":"NAME","player":{"x":X,...
read -r first_room first_x < <(head -n 1 "$work/trace.jsonl" |
    sed -n 's/.*"room":"\([^"]*\)","player":{"x":\([-0-9.e]*\).*/\1 \2/p')
read -r last_room last_x < <(tail -n 1 "$work/trace.jsonl" |
    sed -n 's/.*"room":"\([^"]*\)","player":{"x":\([-0-9.e]*\).*/\1 \2/p')
echo "replay: $first_room x=$first_x -> $last_room x=$last_x"
[ "$first_room" = room_start ] || fail "the replay did not start in room_start"
[ "$last_room" = room_start ] || fail "a one-second walk left room_start"
# A second of walking covers cells, not a fraction of one.
awk -v a="$first_x" -v b="$last_x" 'BEGIN { exit !(b > a + 1) }' || fail "the player did not move right"
[ "$(wc -l <"$work/trace.jsonl")" -eq "$steps" ] || fail "the replay did not run every recorded step"

echo "PASS: recorded a walk in the window and replayed it headless"
if [ -n "${PELMORA_WINDOW_KEEP:-}" ]; then echo "files kept in $work"; else rm -rf "$work"; fi
