#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real game in a window under a virtual X server and prints JSON with,
# for the title, the first room, the station's densest room, a generated
# 200 x 200 room of 5,000 entities, the hangar (room_big) scrolling as the
# player crosses it, the ending (the drift out) and (with
# --large) generated 1000 x 1000 rooms of 5,000 entities and of 100,000 of
# which 1,000 move: frames per second, CPU % of one core (all
# threads), CPU ms per frame, OpenGL calls per frame, start to first frame (s)
# and peak memory (MB).
#
#   bash bench/window_bench.sh [--build DIR] [--cores LIST] [--seconds S] [--title-after-fade] [--large]
#   bash bench/window_bench.sh --peer NAME [--cores LIST] -- COMMAND...
#
# --peer measures another game's opening screen the same way, for comparison
# (it is started with its own empty home folder and left on its first screen).
# --cores 0,1 pins the game to those cores (taskset). --title-after-fade also
# measures the title once its fade-in is over (from 6 s). Needs xvfb-run, xdotool
# and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build cores="" seconds=5 warmup=2 peer="" after_fade="" large=""
while [ $# -gt 0 ]; do
    case $1 in
        --peer) peer=$2; shift 2 ;;
        --) shift; break ;;
        --build) build=$(realpath -m "$2"); shift 2 ;;
        --cores) cores=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --title-after-fade) after_fade=1; shift ;;
        --large) large=1; shift ;;
        *) echo "usage: $0 [--build DIR] [--cores LIST] [--seconds S] [--title-after-fade] [--large]" >&2; exit 2 ;;
    esac
done
if [ -z "${PELMORA_BENCH_INNER:-}" ]; then
    export PELMORA_BENCH_INNER=1
    exec xvfb-run -a -s '-noreset -screen 0 1366x768x24' bash "$0" --build "$build" --seconds "$seconds" ${after_fade:+--title-after-fade} ${large:+--large} \
        ${cores:+--cores "$cores"} ${peer:+--peer "$peer" -- "$@"}
fi

if [ -n "$peer" ]; then
    [ $# -gt 0 ] || { echo "--peer needs -- COMMAND" >&2; exit 2; }
    game=$(PATH=$PATH:/usr/games command -v "$1") || { echo "no $1 installed" >&2; exit 1; }
    shift; game_args=("$@")
else
    game=$build/pelmora game_args=()
fi
[ -x "$game" ] || { echo "no game at $game; build first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$root/bench/frame_counter.sh" "$game" "$work/counter.so"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
unset PELMORA_HEADLESS
hz=$(getconf CLK_TCK)

# A working folder whose rooms/ starts play in room ROOM (its first door
# becomes "in"); empty ROOM keeps the shipped rooms.
make_scene_dir() { # dir room-file-or-empty
    mkdir -p "$1/home" "$1/rooms"
    [ -n "$2" ] || { rmdir "$1/rooms"; return; }
    cp "$root"/rooms/*.xml "$1/rooms/"
    python3 - "$2" "$1/rooms/room_start.xml" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
text = re.sub(r"<name>[^<]*</name>", "<name>room_start</name>", text, count=1)
text = re.sub(r"(<key>door_name</key>\s*<value>)[^<]*(</value>)", r"\1in\2", text, count=1)
open(sys.argv[2], "w").write(text)
PY
}

stop() { # pid: asked first, then forced
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 30); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Prints one JSON object for a scene.
measure() { # name dir click-play(0/1) [seconds before measuring [seconds measured [game arguments...]]]
    local name=$1 dir=$2 click=$3 wait=${4:-$warmup} span=${5:-$seconds}
    local args=("${game_args[@]}")
    [ $# -gt 5 ] && args=("${@:6}")
    local out=$dir/counter.txt
    local t0 pid
    rm -f "$out"
    t0=$(date +%s.%N)
    (cd "$dir" && HOME=$dir/home XDG_CONFIG_HOME=$dir/home/.config XDG_DATA_HOME=$dir/home/.local/share \
        PELMORA_COUNTER_OUT=$out LD_PRELOAD=$work/counter.so exec ${cores:+taskset -c "$cores"} "$game" ${args[@]+"${args[@]}"}) \
        >"$dir/stdout" 2>"$dir/stderr" &
    pid=$!
    for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.05; done
    [ -s "$out" ] || { echo "{\"$name\": \"no frame\"}"; stop "$pid"; return; }
    # Only our game's own pid is the one to sample; a peer may be a wrapper script.
    local child; child=$(pgrep -P "$pid" | head -n 1 || true)
    [ -n "$child" ] && [ -n "$peer" ] && pid=$child
    local first; first=$(awk '{print $3}' "$out")
    if [ "$click" != 0 ]; then
        sleep 1
        local wid; wid=$(xdotool search --name '^Pelmora$' | head -n 1)
        eval "$(xdotool getwindowgeometry --shell "$wid")"
        # Play sits at (400, 170) of the 800 x 600 menu layout.
        read -r px py < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 800; if (h / 600 < s) s = h / 600
            printf "%d %d\n", X + (w - 800 * s) / 2 + 400 * s, (h - 600 * s) / 2 + 170 * s }' X="$X")
        xdotool mousemove --sync "$px" $((Y + py)) click 1
        sleep 0.5
        xdotool mousemove --sync 5 5
    fi
    if [ "$click" = 2 ]; then
        # The last room's way out: walk west to the torn edge, leap into
        # space, and the ending comes up once the drift has lasted 5.5 s.
        xdotool keydown --window "$wid" a
        sleep 4
        xdotool key --window "$wid" space
        sleep 1
        xdotool keyup --window "$wid" a
    fi
    sleep "$wait"
    local f1 g1 c1 f2 g2 c2 s1 s2
    read -r f1 g1 _ s1 < "$out"; c1=$(cpu_ticks "$pid")
    sleep "$span"
    read -r f2 g2 _ s2 < "$out"; c2=$(cpu_ticks "$pid")
    local peak; peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    stop "$pid"
    python3 - <<PY
import json
frames = $f2 - $f1
span = $s2 - $s1
cpu_s = ($c2 - $c1) / $hz
print(json.dumps({"$name": {
    "fps": round(frames / span, 1) if span > 0 else 0,
    "cpu_percent": round(100 * cpu_s / span, 1) if span > 0 else 0,
    "cpu_ms_per_frame": round(1000 * cpu_s / frames, 2) if frames else None,
    "gl_calls_per_frame": round(($g2 - $g1) / frames) if frames else None,
    "start_to_first_frame_s": round($first - $t0, 3),
    "peak_memory_mb": round($peak / 1024, 1)}}))
PY
}

if [ -n "$peer" ]; then
    make_scene_dir "$work/peer" ""
    measure "$peer" "$work/peer" 0 | python3 -c '
import json, sys
result = {"cores": sys.argv[1] or "all"}
for line in sys.stdin:
    result.update(json.loads(line))
print(json.dumps(result, indent=2))' "$cores"
    exit 0
fi

densest=$(python3 - "$root/rooms" <<'PY'
import glob, os, sys
best = max((open(p).read().count("<entity>"), p) for p in glob.glob(os.path.join(sys.argv[1], "*.xml"))
           if not p.endswith("template.xml"))
print(best[1])
PY
)
make_scene_dir "$work/title" ""
make_scene_dir "$work/first" ""
make_scene_dir "$work/densest" "$densest"
python3 "$root/bench/make_big_room.py" 200 200 5000 generated > "$work/generated.xml"
make_scene_dir "$work/generated" "$work/generated.xml"
if [ -n "$large" ]; then
    python3 "$root/bench/make_big_room.py" 1000 1000 5000 large > "$work/large.xml"
    make_scene_dir "$work/large" "$work/large.xml"
    python3 "$root/bench/make_big_room.py" 1000 1000 100000 crowded 1000 > "$work/crowded.xml"
    make_scene_dir "$work/crowded" "$work/crowded.xml"
fi
make_scene_dir "$work/ending" "$root/rooms/room_end.xml"
# The hangar from its east door: a replay (one frame a logic step, the
# same steps in every build) walks the player west along its floor, over
# the spikes and a block, to its far side; from about step 90 to 270 the
# camera follows, the view scrolling 4 to 15 pixels a frame.
make_scene_dir "$work/scroll" "$root/rooms/room_big.xml"
printf '%s\n' '10 key down a' '92 key down space' '100 key up space' '170 key down space' '178 key up space' \
    '280 key up a' > "$work/scroll/walk.txt"

{
    measure title "$work/title" 0
    # The title fades in from black over its first 5 s.
    [ -z "$after_fade" ] || measure title_after_fade "$work/title" 0 6
    measure first_room "$work/first" 1
    measure densest_room "$work/densest" 1
    measure generated_200x200 "$work/generated" 1
    # The title shows for 2 s before the replay clicks Play; measured from
    # step 100 or so to about 230, while the view scrolls.
    measure scrolling_room_big "$work/scroll" 0 5.5 4 --replay "$work/scroll/walk.txt" --steps 330
    if [ -n "$large" ]; then
        measure generated_1000x1000 "$work/large" 1
        measure crowded_1000x1000 "$work/crowded" 1
    fi
    # Played from the last room (2: Play, then the leap out); measured once the ending is up.
    measure ending "$work/ending" 2 9
} | python3 -c '
import json, sys
result = {"cores": sys.argv[1] or "all", "densest": sys.argv[2]}
for line in sys.stdin:
    result.update(json.loads(line))
print(json.dumps(result, indent=2))' "$cores" "$(basename "$densest")"
