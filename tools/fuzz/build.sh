#!/usr/bin/env bash
# Builds the room reader fuzz target with clang's libFuzzer and the address
# and undefined-behaviour sanitizers, into build-fuzz/ (or the folder given).
#
#   bash tools/fuzz/build.sh [BUILD_DIR]
#   build-fuzz/room_reader_fuzz -close_fd_mask=1 -max_len=65536 \
#       -max_total_time=600 -jobs=8 -workers=8 build-fuzz/corpus tools/fuzz/corpus
#
# The game's own objects are compiled here directly (no CMake), since the
# fuzzer needs every one of them built with clang's coverage instrumentation.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-$root/build-fuzz}"
mkdir -p "$out/obj" "$out/corpus"

cxx="${CXX:-clang++}"
flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -I"$root" $(pkg-config --cflags sdl libpng)
       -DPELMORA_SOURCE_DATA_DIR="\"$root\"" -DPELMORA_BUILD_DIR="\"$out\""
       -DPELMORA_INSTALL_DATA_DIR="\"/usr/share/pelmora\"" -DPELMORA_SOURCE_DIR="\"$root\"")

sources=("$root"/engine/*.cpp "$root"/world/*.cpp "$root"/entities/*.cpp "$root"/presentation/*.cpp)
export cxx out
# The flags file changes (and so forces a full rebuild) only when the flags do.
printf '%s\n' "${flags[@]}" > "$out/flags.new"
if cmp -s "$out/flags.new" "$out/flags.txt"; then rm "$out/flags.new"; else mv "$out/flags.new" "$out/flags.txt"; fi

# Compile what changed (the object, its flags or any file it included), in parallel.
compile() {
    local src="$1"
    local obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
    local dep="${obj%.o}.d"
    local stale=1
    if [[ -f "$obj" && -f "$dep" && ! "$out/flags.txt" -nt "$obj" ]]; then
        stale=0
        for f in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$dep"); do
            if [[ ! -f "$f" || "$f" -nt "$obj" ]]; then stale=1; break; fi
        done
    fi
    if (( stale )); then
        mapfile -t fl < "$out/flags.txt"
        "$cxx" "${fl[@]}" -MMD -MF "$dep" -c "$src" -o "$obj"
    fi
}
export -f compile
export root
printf '%s\n' "${sources[@]}" "$root/tools/fuzz/room_reader_fuzz.cpp" | xargs -P "$(nproc)" -I{} bash -c 'compile "$@"' _ {}

"$cxx" -fsanitize=fuzzer,address,undefined -o "$out/room_reader_fuzz" "$out"/obj/*.o \
    $(pkg-config --libs pugixml sdl SDL_image SDL_ttf SDL_mixer libpng gl) -lpthread
echo "built $out/room_reader_fuzz"
