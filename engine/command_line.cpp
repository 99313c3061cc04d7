#include "engine/command_line.h"

#include <map>

namespace Varno {
namespace {
// A function-local map, so that registrations from static initialisers of
// other files find it built.
std::map<String, Command_Line_Mode>& modes() {
    static std::map<String, Command_Line_Mode> m;
    return m;
}
}  // namespace

void register_command_line_mode(const String& flag, Command_Line_Mode mode) { modes()[flag] = std::move(mode); }

Command_Line_Mode find_command_line_mode(const String& flag) {
    const auto it = modes().find(flag);
    return it == modes().end() ? Command_Line_Mode() : it->second;
}

}  // namespace Varno
