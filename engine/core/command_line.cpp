// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/command_line.h"

#include <algorithm>
#include <iostream>
#include <sstream>

#include "engine/core/self_test.h"
#include "engine/ui/widget_gamestate.h"
#include "engine/core/warnings.h"

namespace Varno {
namespace {

// Built on the first call, so registering works however early it happens.
std::vector<Command_Line_Mode_Entry>& modes() {
    static std::vector<Command_Line_Mode_Entry> m;
    return m;
}

std::vector<Command_Line_Mode_Entry>::iterator find_entry(const String& flag) {
    return std::find_if(modes().begin(), modes().end(),
                        [&](const Command_Line_Mode_Entry& e) { return e.flag == flag; });
}

}  // namespace

// "--steps N" gives "--steps". Without a space, find() returns npos and substr() takes the whole
// text.
String Command_Line_Option::flag() const { return option.substr(0, option.find(' ')); }

// "--steps N" gives "N"; an option without a space gives an empty name, which parse_mode_options()
// reads as taking no value.
String Command_Line_Option::value_name() const {
    const auto space = option.find(' ');
    return space == String::npos ? String() : option.substr(space + 1);
}

bool Command_Line_Option::positional() const { return option.empty() || option[0] != '-'; }

bool Parsed_Options::has(const String& flag) const {
    return std::any_of(values.begin(), values.end(), [&](const auto& v) { return v.first == flag; });
}

// Searched from the back, so the last one given wins: "--steps 5 --steps 9" yields "9". A flag
// given without a value yields an empty string, not the fallback.
String Parsed_Options::value(const String& flag, const String& fallback) const {
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (it->first == flag) return it->second;
    return fallback;
}

std::vector<String> Parsed_Options::all(const String& flag) const {
    std::vector<String> out;
    for (const auto& v : values)
        if (v.first == flag) out.push_back(v.second);
    return out;
}

// Parsing starts at argv[2], after the program name and the mode's flag. With a table of "--steps
// N" and "FILE", the arguments "--steps 5 a.txt" give the pair ("--steps", "5") and the positional
// "a.txt". On failure error is set and nothing is returned.
std::optional<Parsed_Options> parse_mode_options(const std::vector<Command_Line_Option>& table, int argc, char** argv,
                                                 String& error) {
    // This is an upper limit only: fewer positionals than the table names are accepted, so a mode
    // must check for those it requires.
    std::size_t positionals = 0;
    for (const Command_Line_Option& o : table) positionals += o.positional() ? 1 : 0;
    Parsed_Options parsed;
    for (int i = 2; i < argc && argv[i]; ++i) {
        const String arg = argv[i];
        // A lone "-" or an empty argument counts as positional. Anything longer that starts with
        // '-' must match an option exactly, so "-5" on its own is refused.
        if (arg.size() > 1 && arg[0] == '-') {
            const auto option = std::find_if(table.begin(), table.end(), [&](const Command_Line_Option& o) {
                return !o.positional() && o.flag() == arg;
            });
            if (option == table.end()) {
                error = "unknown option '" + arg + "'";
                return std::nullopt;
            }
            if (option->value_name().empty()) {
                parsed.values.emplace_back(arg, String());
                continue;
            }
            if (i + 1 >= argc || !argv[i + 1]) {
                error = arg + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as it stands, even when it starts with '-', and the
            // increment keeps the loop from reading it again.
            parsed.values.emplace_back(arg, argv[++i]);
        } else if (parsed.positionals.size() < positionals) {
            parsed.positionals.push_back(arg);
        } else {
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
    }
    return parsed;
}

void register_command_line_mode(const String& flag, const String& arguments, const String& description,
                                Command_Line_Mode mode, std::vector<Command_Line_Option> options, bool hidden) {
    Command_Line_Mode_Entry entry{flag, arguments, description, std::move(mode), std::move(options), hidden};
    const auto it = find_entry(flag);
    // Overwriting in place keeps the mode's position in the usage text.
    if (it != modes().end())
        *it = std::move(entry);
    else
        modes().push_back(std::move(entry));
}

Command_Line_Mode find_command_line_mode(const String& flag) {
    const auto it = find_entry(flag);
    return it == modes().end() ? Command_Line_Mode() : it->run;
}

const std::vector<Command_Line_Mode_Entry>& command_line_modes() { return modes(); }

void clear_command_line_modes() { modes().clear(); }

// The mode is registered as hidden: it can still be found and run, but the usage text and
// public_command_line_flags() leave it out.
void register_engine_command_line_modes() {
    register_command_line_mode("--widgets-selftest", "",
                               "open a small window with one button; exit 0 once it is clicked", widgets_selftest, {},
                               true);
}

namespace {

constexpr std::size_t usage_column = 30;

void usage_line(std::ostringstream& out, const String& left, const String& right, std::size_t indent) {
    String text = String(indent, ' ') + left;
    // Descriptions start at column 30, at least two spaces after the left part. "--help" indented
    // by 2 is 8 long and gets 22 spaces; 28 characters get 2. From 29 on the text is too long to
    // pad, so two spaces follow and that description starts further right.
    text += text.size() + 1 < usage_column ? String(usage_column - text.size(), ' ') : String("  ");
    out << text << right << '\n';
}

}  // namespace

String command_line_usage(const String& program) {
    std::ostringstream out;
    out << "Usage: " << program << " [MODE [OPTION...]]\n\n";
    out << "With no mode the game opens its window. Modes:\n";
    usage_line(out, "(none)", "play the game in a window", 2);
    for (const Command_Line_Mode_Entry& e : command_line_modes()) {
        if (e.hidden) continue;
        // The arguments summary is shown only for a mode without options, as options get lines of
        // their own below.
        usage_line(out, e.flag + (e.arguments.empty() || !e.options.empty() ? "" : " " + e.arguments), e.description,
                   2);
        for (const Command_Line_Option& o : e.options) usage_line(out, o.option, o.description, 6);
    }
    usage_line(out, "--help", "print this help and exit", 2);
    usage_line(out, "--version", "print the version and exit", 2);
    return out.str();
}

// An empty result tells the caller to carry on, with the game or with the mode named. Registered
// modes are looked up first, so one registered as "--help" would take the place of the built-in
// answer.
std::optional<int> answer_command_line(int argc, char** argv, const String& version) {
    if (argc < 2 || !argv || !argv[1]) return std::nullopt;
    const String first = argv[1];
    if (find_command_line_mode(first) || first == engine_self_test_flag) return std::nullopt;
    if (first == "--help" || first == "-h") {
        std::cout << command_line_usage("pelmora");
        return 0;
    }
    if (first == "--version") {
        std::cout << "pelmora " << version << '\n';
        return 0;
    }
    // rfind() from position 0 can match only at the start, so this tests whether the argument
    // begins with '-'.
    std::cerr << "pelmora: " << (first.rfind('-', 0) == 0 ? "unknown option '" : "unexpected argument '")
              << printable(first) << "'\n\n"
              << command_line_usage("pelmora");
    return 2;
}

// Flags come in order of first appearance, each once: an option shared by two modes is listed
// under the first. The short "-h" is not included.
std::vector<String> public_command_line_flags() {
    std::vector<String> flags;
    auto add = [&](const String& flag) {
        if (std::find(flags.begin(), flags.end(), flag) == flags.end()) flags.push_back(flag);
    };
    for (const Command_Line_Mode_Entry& e : command_line_modes()) {
        if (e.hidden) continue;
        add(e.flag);
        for (const Command_Line_Option& o : e.options)
            if (!o.positional()) add(o.flag());
    }
    add("--help");
    add("--version");
    return flags;
}

}  // namespace Varno
