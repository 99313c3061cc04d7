#!/usr/bin/env bash
# The installed game: `cmake --install` (staged under a temporary DESTDIR)
# lays out the binary, its data, a menu entry and an icon; the installed
# binary then starts from an unrelated folder, shows the title, starts a game,
# and ends with exit code 0 when its window is closed the way a desktop
# closes it (WM_DELETE_WINDOW).
# Usage: bash e2e_install.sh <pelmora binary> <build dir>
set -euo pipefail

if [ -z "${PELMORA_E2E_INNER:-}" ]; then
    export PELMORA_E2E_INNER=1
    exec xvfb-run -a -s '-screen 0 1366x768x24' bash "$0" "$@"
fi

build=$(realpath "$2")
work=$(mktemp -d "$build/e2e_install.XXXXXX")
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export XDG_CONFIG_HOME="$work/config" HOME="$work"
unset PELMORA_HEADLESS

fail() {
    echo "FAIL: $*" >&2
    echo "files kept in $work" >&2
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    exit 1
}

DESTDIR="$work/stage" cmake --install "$build" >"$work/install.log" || fail "cmake --install failed"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root="$work/stage$prefix"

# The binary and everything it reads.
[ -x "$root/bin/pelmora" ] || fail "no executable $prefix/bin/pelmora"
data="$root/share/pelmora"
for list in textures fonts colors sounds; do
    [ -f "$data/assets/$list.txt" ] || fail "no assets/$list.txt in the data folder"
done
for room in room_start room_00 template; do
    [ -f "$data/rooms/$room.xml" ] || fail "no rooms/$room.xml in the data folder"
done
# Every picture and sound the databases name, when given relative to assets/.
while read -r name path _; do
    case "$name" in '' | '#'*) continue ;; esac
    case "$path" in /*) continue ;; esac
    [ -f "$data/assets/$path" ] || fail "assets name $name -> $path, which is not installed"
done < <(cat "$data/assets/textures.txt" "$data/assets/sounds.txt")

# The menu entry starts the installed binary and names an installed icon.
entry="$root/share/applications/pelmora.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Type=Application' "$entry" || fail "the desktop entry is no application"
grep -qx 'Name=Pelmora' "$entry" || fail "the desktop entry is not named Pelmora"
grep -qx "Exec=$prefix/bin/pelmora" "$entry" || fail "the desktop entry does not start $prefix/bin/pelmora"
icon=$(sed -n 's/^Icon=//p' "$entry")
found=""
for f in "$root"/share/icons/hicolor/*/apps/"$icon".png; do
    [ -f "$f" ] || continue
    size=$(identify -format '%wx%h' "$f")
    [ "$(basename "$(dirname "$(dirname "$f")")")" = "$size" ] || fail "icon $f is $size, not its folder's size"
    found=$f
done
[ -n "$found" ] || fail "no icon $icon.png in the icon theme"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "the desktop entry does not validate"
fi

shot() { xwd -root -silent | convert xwd:- "png:$work/$1.png"; }
mean() { # shot x y w h, window-relative
    convert "$work/$1.png" -crop "$4x$5+$((win_x + $2))+$((win_y + $3))" +repage -colorspace Gray \
        -format '%[fx:mean]' info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# What a desktop sends when its close button is used.
close_window() { # window id
    python3 - "$1" <<'EOF'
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
EOF
}

# Started by its full path from a folder that holds nothing of the game.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
"$root/bin/pelmora" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

wid=""
for _ in $(seq 100); do
    wid=$(xdotool search --name '^Pelmora$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the installed pelmora exited before opening its window"
    sleep 0.1
done
[ -n "$wid" ] || fail "no window titled Pelmora"
eval "$(xdotool getwindowgeometry --shell "$wid")"
win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT

sleep 6
shot title
title_mean=$(mean title 0 0 "$win_w" "$win_h")
echo "installed title brightness $title_mean"
above "$title_mean" 0.02 || fail "the installed game's title stays black"

# Enter on the title does nothing (keys are ignored there), so Play is clicked:
# the pointer already rests on it.
xdotool click 1
sleep 2
shot play
kill -0 "$pid" 2>/dev/null || fail "the installed game died on Play"
play_mean=$(mean play 0 0 "$win_w" "$win_h")
echo "installed play brightness $play_mean"
# Large counts come out as 1.2e+06; whole numbers for the shell.
changed=$({ compare -metric AE -fuzz 10% "$work/title.png" "$work/play.png" null: 2>&1 || true; } |
    awk '{ printf "%d\n", $1 }')
[ "$changed" -gt $((win_w * win_h / 4)) ] || fail "Play did not start a game"

close_window "$wid"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "pelmora still runs after its window was closed"
rc=0
wait "$pid" || rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "pelmora exited with $rc after its window was closed"
if grep -viE 'warn' "$work/stderr.txt" | grep -q .; then
    cat "$work/stderr.txt" >&2
    fail "error output beyond warnings"
fi
echo "PASS: installed, started from elsewhere, played and closed"
cd /
rm -rf "$work"
