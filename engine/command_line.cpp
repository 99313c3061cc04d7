/*
 * Keeps one process-wide table of command-line modes, searched by flag. Registering appends an
 * entry or overwrites the one with the same flag, so a flag appears once and the order of first
 * registration holds. Lookups return a copy of the stored function, while command_line_modes()
 * exposes the live table, whose entries may move when another mode is added.
 */
#include "engine/command_line.h"

#include <algorithm>

#include "engine/widget_gamestate.h"

namespace Varno {
namespace {

std::vector<Command_Line_Mode_Entry>& modes() {
    static std::vector<Command_Line_Mode_Entry> m;
    return m;
}

std::vector<Command_Line_Mode_Entry>::iterator find_entry(const String& flag) {
    return std::find_if(modes().begin(), modes().end(),
                        [&](const Command_Line_Mode_Entry& e) { return e.flag == flag; });
}

}  // namespace

void register_command_line_mode(const String& flag, const String& arguments, const String& description,
                                Command_Line_Mode mode) {
    Command_Line_Mode_Entry entry{flag, arguments, description, std::move(mode)};
    const auto it = find_entry(flag);
    if (it != modes().end())
        *it = std::move(entry);
    else
        modes().push_back(std::move(entry));
}

Command_Line_Mode find_command_line_mode(const String& flag) {
    const auto it = find_entry(flag);
    // An empty function tests false, which is how a caller tells an unknown flag.
    return it == modes().end() ? Command_Line_Mode() : it->run;
}

const std::vector<Command_Line_Mode_Entry>& command_line_modes() { return modes(); }

void clear_command_line_modes() { modes().clear(); }

void register_engine_command_line_modes() {
    register_command_line_mode("--widgets-selftest", "",
                               "open a small window with one button; exit 0 once it is clicked", widgets_selftest);
}

}  // namespace Varno
