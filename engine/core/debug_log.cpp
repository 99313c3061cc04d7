// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/debug_log.h"

#include <cxxabi.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/identity.h"
#include "engine/core/warnings.h"

namespace Varno::Debug_Log {
namespace {

// Collects lines of text about input events and state changes in one shared Log, and appends them
// to a file in batches. The first question whether logging is on also tries to open the file, and
// that outcome holds for the rest of the process. While the file is open, note queues lines in
// memory; nothing queued reaches the file until frame_done runs, so lines noted after its last
// call are lost.
struct Log {
    bool opened = false;
    std::FILE* file = nullptr;
    std::vector<String> pending;
};

Log& log() {
    static Log l;
    return l;
}

// The environment is looked up and the file opened on the first call only; later calls return the
// stored result, null included.
std::FILE* file() {
    Log& l = log();
    if (l.opened) return l.file;
    // Set before anything can fail, so a missing variable or a failed open is not tried again and
    // the warning comes once.
    l.opened = true;
    const char* name = std::getenv(game_identity().debug_log_variable.c_str());
    if (!name || !*name) return nullptr;
    // Append mode puts each write at the file's current end, so runs sharing it do not overwrite
    // each other; "e" keeps the descriptor from programs started with exec.
    l.file = std::fopen(name, "ae");
    if (!l.file) {
        warn("cannot write the debug log " + printable(name) + "; it is not kept");
        return nullptr;
    }
    // Several runs may share the file; each begins with its process.
    std::fprintf(l.file, "started, process %ld\n", long(getpid()));
    // Flushed at once, so a reader sees the start line before any frame is done.
    std::fflush(l.file);
    return l.file;
}

String point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

String window_event(const SDL_WindowEvent& w) {
    switch (w.event) {
        case SDL_WINDOWEVENT_SHOWN: return "shown";
        case SDL_WINDOWEVENT_HIDDEN: return "hidden";
        case SDL_WINDOWEVENT_EXPOSED: return "exposed";
        case SDL_WINDOWEVENT_SIZE_CHANGED: return "size " + std::to_string(w.data1) + "x" + std::to_string(w.data2);
        case SDL_WINDOWEVENT_ENTER: return "pointer in";
        case SDL_WINDOWEVENT_LEAVE: return "pointer out";
        case SDL_WINDOWEVENT_FOCUS_GAINED: return "focus gained";
        case SDL_WINDOWEVENT_FOCUS_LOST: return "focus lost";
        case SDL_WINDOWEVENT_CLOSE: return "close";
        default: return "event " + std::to_string(w.event);
    }
}

}  // namespace

bool enabled() { return file() != nullptr; }

void note(const String& line) {
    if (enabled()) log().pending.push_back(printable(line));
}

// Asks first so that no description is built while logging is off.
void note_event(const SDL_Event& event) {
    if (enabled()) note(describe(event));
}

void frame_done() {
    Log& l = log();
    // Reads the stored file directly: lines are queued only after a successful open, so this call
    // never has to open it.
    if (l.pending.empty() || !l.file) return;
    for (const String& line : l.pending) std::fprintf(l.file, "%s\n", line.c_str());
    std::fflush(l.file);
    l.pending.clear();
}

String describe(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return String("key ") + (e.type == SDL_KEYDOWN ? "down " : "up ") + SDL_GetKeyName(e.key.keysym.sym) +
                   (e.key.repeat ? " (repeat)" : "");
        case SDL_TEXTINPUT: return String("text ") + e.text.text;
        case SDL_MOUSEMOTION: return "motion to " + point(e.motion.x, e.motion.y);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return String("button ") + (e.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") +
                   std::to_string(e.button.button) + " at " + point(e.button.x, e.button.y);
        // Only the vertical step is told; a purely sideways scroll reads "wheel 0".
        case SDL_MOUSEWHEEL: return "wheel " + std::to_string(e.wheel.y);
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            return String("pad button ") + (e.type == SDL_JOYBUTTONDOWN ? "down " : "up ") +
                   std::to_string(e.jbutton.button);
        case SDL_JOYAXISMOTION: return "pad axis " + std::to_string(e.jaxis.axis) + " " + std::to_string(e.jaxis.value);
        case SDL_JOYHATMOTION: return "pad hat " + std::to_string(e.jhat.value);
        case SDL_CONTROLLERDEVICEADDED: return "pad added";
        case SDL_CONTROLLERDEVICEREMOVED: return "pad removed";
        case SDL_WINDOWEVENT: return "window " + window_event(e.window);
        case SDL_QUIT: return "quit";
        default: return "event " + std::to_string(e.type);
    }
}

String state_name(const Gamestate_Base& state) {
    const char* mangled = typeid(state).name();
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free; on failure the mangled name is
    // used instead.
    const std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                       std::free);
    String name = status == 0 && plain ? String(plain.get()) : String(mangled);
    // For "Varno::Menu" the last "::" is at 5, so the text from 7 on, "Menu", is returned.
    const auto colons = name.rfind("::");
    return colons == String::npos ? name : name.substr(colons + 2);
}

}  // namespace Varno::Debug_Log
