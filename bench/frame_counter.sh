#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Pelmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds a small preloadable counter for the window benchmark:
#   bash bench/frame_counter.sh PELMORA_BINARY OUT.so
# It counts presented frames (SDL_GL_SwapBuffers, or SDL_GL_SwapWindow or
# SDL_RenderPresent for other games measured the same way) and every OpenGL call the
# binary makes straight into libGL (one trampoline per imported gl* symbol, so
# no prototypes are needed), and every quarter second writes
#   "frames gl_calls first_frame_realtime now_realtime"
# to the file named by $PELMORA_COUNTER_OUT.
set -euo pipefail
bin=$1 out=$2
src=$(mktemp --suffix=.c)
trap 'rm -f "$src"' EXIT
mapfile -t names < <(nm -D --undefined-only "$bin" | awk '{print $NF}' | sed 's/@.*//' | grep -E '^gl[A-Z]' | sort -u)
{
cat <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
__attribute__((visibility("hidden"))) unsigned long pc_gl_calls;
static unsigned long frames;
static double first_frame, last_dump;
static double now_real(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}
static void count_frame(void);
static void (*real_swap)(void);
void SDL_GL_SwapBuffers(void) {
    if (!real_swap) real_swap = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    real_swap();
    count_frame();
}
/* Peers measured the same way present through the newer call. */
static void (*real_swap_window)(void*);
void SDL_GL_SwapWindow(void* window) {
    if (!real_swap_window) real_swap_window = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real_swap_window(window);
    count_frame();
}
static void (*real_present)(void*);
void SDL_RenderPresent(void* renderer) {
    if (!real_present) real_present = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real_present(renderer);
    count_frame();
}
static void count_frame(void) {
    double now = now_real();
    if (frames++ == 0) first_frame = now;
    if (now - last_dump >= 0.25) {
        last_dump = now;
        const char* path = getenv("PELMORA_COUNTER_OUT");
        if (!path) return;
        char line[160];
        int n = snprintf(line, sizeof line, "%lu %lu %.6f %.6f\n", frames, pc_gl_calls, first_frame, now);
        int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) { if (write(fd, line, n) < 0) {} close(fd); }
    }
}
C
for n in "${names[@]}"; do
  echo "__attribute__((visibility(\"hidden\"))) void* real_$n;"
  echo "__asm__(\".globl $n\\n.type $n,@function\\n$n:\\n lock incq pc_gl_calls(%rip)\\n jmp *real_$n(%rip)\\n\");"
done
echo "__attribute__((constructor)) static void resolve(void) {"
for n in "${names[@]}"; do echo "  real_$n = dlsym(RTLD_NEXT, \"$n\");"; done
echo "}"
} > "$src"
gcc -O2 -shared -fPIC -o "$out" "$src" -ldl
