// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/simulate.h"

#include "game/command_line_table.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/core/file_ops.h"
#include "engine/core/file_read.h"
#include "engine/core/fixed_step.h"
#include "engine/core/game.h"
#include "engine/core/headless.h"
#include "engine/platform/joysticks.h"
#include "engine/platform/process.h"
#include "engine/audio/sound.h"
#include "engine/core/warnings.h"
#include "entities/entity_kind.h"
#include "entities/player.h"
#include "game/controls.h"
#include "game/input_script.h"
#include "game/play_state.h"
#include "presentation/sound_effects.h"
#include "world/entity_factory.h"
#include "world/room.h"
#include "world/room_doors.h"
#include "game/stations.h"

using namespace Varno;

namespace {

// Refuses larger sides in parse_side, whose five-digit limit alone would let 99999 through.
constexpr int max_window_side = 16384;

// Returns the text quoted and escaped for JSON. Quotes, backslashes and bytes below 0x20 are the
// characters JSON does not take raw inside a string; other bytes, those of UTF-8 sequences among
// them, are copied as they are.
String json_string(const String& text) {
    String out = "\"";
    // The byte must be unsigned: where char is signed, the bytes of a UTF-8 letter would be
    // negative, pass the test for c < 0x20 and be written as bogus escapes.
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
    }
    return out + "\"";
}

// JSON has no NaN or infinity; such a value is written as null.
String json_number(float v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    // Six significant digits: 12.3456789 is written 12.3457, so tests that compare traces see
    // rounded positions and not the exact floats.
    std::snprintf(buf, sizeof buf, "%.6g", double(v));
    return buf;
}

// Returns a plain char pointer, so a caller that starts a sum with a string literal has to wrap
// one side in String first, as trace_line does.
const char* json_bool(bool b) { return b ? "true" : "false"; }

// Solid for every kind, then the states the kind itself names: gates open
// or shut, levers on or off, disks taken or not.
String entity_state_json(const Entity_Base& e) {
    // The text starts with a comma because it continues the object that entity_json has open; it
    // is not valid JSON by itself.
    String s = ",\"solid\":" + String(json_bool(e.is_solid()));
    // A type that find_kind does not know, or a kind without a state function, adds nothing beyond
    // "solid".
    if (const Entity_Kind* kind = find_kind(e.get_type_name()); kind && kind->state)
        for (const auto& [name, value] : kind->state(e)) s += ",\"" + String(name) + "\":" + json_bool(value);
    return s;
}

// Builds one object of the trace's "entities" list: type, position, then the states, which bring
// their own leading commas.
String entity_json(const Entity_Base& e) {
    String s = "{\"type\":" + json_string(e.get_type_name()) + ",\"x\":" + json_number(e.get_position().x) +
               ",\"y\":" + json_number(e.get_position().y);
    s += entity_state_json(e);
    return s + "}";
}

}  // namespace

// A side of digits only, so that an overflowing number is refused, not read.
static bool parse_side(const String& text, int& out) {
    // Five digits at most keep atoi far from overflow; "016" passes and reads as 16, while an
    // empty text, "+5" and "123456" are refused.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != String::npos) return false;
    out = std::atoi(text.c_str());
    return out >= 1 && out <= max_window_side;
}

// Splits at the first x of either case: "800x600" gives 800 and 600. "800x600x2" fails because the
// second side is then "600x2", which is not all digits. `out` is written only when both sides are
// good, so a caller keeps its default on failure.
bool parse_window_size(const String& text, Point2i& out) {
    const auto x = text.find_first_of("xX");
    int w = 0, h = 0;
    if (x == String::npos || !parse_side(text.substr(0, x), w) || !parse_side(text.substr(x + 1), h)) return false;
    out = Point2i(w, h);
    return true;
}

// Digits only: no sign, no spaces, no overflow, and at least one step.
bool parse_step_count(const String& text, long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != String::npos) return false;
    // strtol reports overflow only through errno, and a success does not reset it, so an older
    // ERANGE would refuse a good number without this line.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // "0" passes the digit test and is refused here. `out` keeps its old value on every refusal.
    if (errno == ERANGE || *end != '\0' || v < 1) return false;
    out = v;
    return true;
}

// Checks without parsing, so that the command line can be refused early; load_input_script reads
// the file again under the same size limit and finds any mistakes inside it.
String check_input_script_file(const String& file) {
    // A folder or a stream such as /dev/zero is refused before anything runs.
    const File_Read::Result checked = File_Read::check(file, File_Read::max_script_bytes, "an input script");
    return checked.ok() ? String() : "'" + file + "' " + checked.problem;
}

// `out` is replaced only on success. An unreadable file is reported under the mode's name, a
// mistake in the script as file:line: message.
bool load_input_script(const String& file, const String& mode, std::vector<Script_Event>& out) {
    const File_Read::Result read = File_Read::read(file, File_Read::max_script_bytes, "an input script");
    if (!read.ok()) {
        std::cerr << "pelmora " << mode << ": --input: '" << file << "' " << read.problem << "\n";
        return false;
    }
    Script_Parse_Result parsed = parse_input_script(read.text);
    if (parsed.error_line != 0) {
        std::cerr << file << ":" << parsed.error_line << ": " << parsed.error << "\n";
        return false;
    }
    out = std::move(parsed.events);
    return true;
}

// A null result has two meanings, no trace wanted or a file that would not open, and only `opened`
// tells them apart. The stream returned may point to the caller's `file`, so that object must live
// as long as the trace is written.
std::ostream* open_trace(const String& name, std::ofstream& file, const String& mode, bool& opened) {
    opened = true;
    if (name == "-") return &std::cout;
    if (name.empty()) return nullptr;
    // Truncates a file that is already there, so callers should finish their other checks before
    // this call.
    file.open(name, std::ios::binary | std::ios::trunc);
    if (file) return &file;
    std::cerr << "pelmora " << mode << ": cannot write trace '" << name << "'\n";
    opened = false;
    return nullptr;
}

// `next` is the caller's place in the script and only moves forward, so each event is delivered
// once over the run. The script has to be in step order: an event with a later step holds back the
// ones after it.
void deliver_script_events(const std::vector<Script_Event>& script, std::size_t& next, long step,
                           Script_Event_Builder& builder) {
    // Events marked with this very step are included. With events at steps 0, 3 and 3, step 0
    // delivers the first, steps 1 and 2 nothing, and step 3 both others in their order.
    for (; next < script.size() && script[next].step <= step; ++next) {
        const Script_Event& e = script[next];
        // The kind of pad is a setting of the joysticks and not an event, so it skips the builder
        // and the injection below.
        if (e.kind == Script_Event::Kind::pad_kind) {
            get_Joysticks().set_scripted_kind(static_cast<Pad_Kind>(e.code));
            continue;
        }
        // The held state is set before the event is injected, so code that handles the event and
        // asks for the key already finds it in its new state.
        if (e.kind == Script_Event::Kind::key_down || e.kind == Script_Event::Kind::key_up)
            Headless::set_key_held(e.code, e.kind == Script_Event::Kind::key_down);
        Headless::inject_event(builder.build(e));
    }
}

// The lambda is the early way out: without it a state that has ended or been covered by another
// could be waited on for a step it will not run.
void run_logic_step(Play_State& state, bool shown) {
    // While the state is covered (the pause menu) its clock stands still
    // and the frame runs without a logic step.
    run_one_step(shown, [&state] { return state.has_ended() || get_Game().top().get() != &state; });
}

// The keys come in a fixed order, so two runs can be compared line by line. The room and the
// player may both be missing: the room's name and door are then "", its flags false, the player
// null and the entity list empty.
String trace_line(long step, Play_State& state, const std::vector<String>& sounds, bool entities) {
    const auto& room = state.get_room();
    String s = "{\"step\":" + std::to_string(step);
    s += ",\"room\":" + json_string(room ? room->get_name() : String());
    s += ",\"player\":";
    if (const auto player = state.get_player()) {
        s += "{\"x\":" + json_number(player->get_position().x) + ",\"y\":" + json_number(player->get_position().y) +
             ",\"vx\":" + json_number(player->get_velocity().x) + ",\"vy\":" + json_number(player->get_velocity().y) +
             ",\"on_ground\":" + json_bool(player->is_on_ground()) +
             ",\"ladder\":" + json_bool(player->is_on_ladder()) + ",\"alive\":" + json_bool(player->is_alive()) + "}";
    } else {
        s += "null";
    }
    s += ",\"collected\":" + std::to_string(state.get_collected().size());
    s += ",\"lever\":" + String(json_bool(room && room->get_lever_state()));
    s += ",\"message\":" + String(json_bool(room && room->is_message_shown()));
    s += ",\"finished\":" + String(json_bool(game_finished));
    s += ",\"door\":" + json_string(room ? room->get_entry_door() : String());
    s += ",\"sounds\":[";
    for (std::size_t i = 0; i < sounds.size(); ++i) s += (i ? "," : "") + json_string(sounds[i]);
    s += "]";
    if (entities) {
        s += ",\"entities\":[";
        if (room) {
            bool first = true;
            for (const auto& e : room->get_entities()) {
                // Empty slots in the room's list are skipped, and `first` rather than an index
                // decides the comma, so a skipped slot leaves no stray one.
                if (!e) continue;
                s += (first ? "" : ",") + entity_json(*e);
                first = false;
            }
        }
        s += "]";
    }
    return s + "}";
}

// The defaults for the room and door come from the current station, so a --pack option must have
// been applied before this call. The first value found wrong sets `error` and ends the parse.
std::optional<Simulate_Options> parse_simulate_options(int argc, char** argv, String& error) {
    // Which options there are, and which take a value, is the mode's table
    // (command_line_table.cpp); what each value may be is checked here.
    const std::optional<Varno::Parsed_Options> parsed =
        Varno::parse_mode_options(game_mode_options("--simulate"), argc, argv, error);
    if (!parsed) return std::nullopt;
    Simulate_Options o;
    o.room = parsed->value("--room", current_station().start_room());
    // Remembered because a default door must not be refused: with --room alone the station's start
    // door is filled in, though the room asked for may have no door of that name.
    const bool door_asked = parsed->has("--door");
    o.door = parsed->value("--door", current_station().start_door());
    if (parsed->has("--steps")) {
        const String v = parsed->value("--steps");
        if (!parse_step_count(v, o.steps)) {
            error = "--steps needs a whole number from 1 to " + std::to_string(LONG_MAX) + ", not '" + v + "'";
            return std::nullopt;
        }
    }
    if (parsed->has("--input")) {
        o.input_file = parsed->value("--input");
        if (const String problem = check_input_script_file(o.input_file); !problem.empty()) {
            error = "--input: " + problem;
            return std::nullopt;
        }
    }
    o.trace_file = parsed->value("--trace", o.trace_file);
    // Comma-separated room names, from every --collected given; a route that
    // starts part way round the station brings the disks taken before it.
    for (const String& v : parsed->all("--collected")) {
        std::size_t start = 0;
        // "a,,b" gives a and b: empty names are dropped. `<=` lets the pass after the last comma
        // run, and since `comma` is at most the size, `start` ends one past it and the loop stops.
        while (start <= v.size()) {
            const std::size_t comma = std::min(v.find(',', start), v.size());
            const String name = v.substr(start, comma - start);
            if (!name.empty()) o.collected.push_back(name);
            start = comma + 1;
        }
    }
    o.trace_entities = parsed->has("--trace-entities");
    if (parsed->has("--window")) {
        const String v = parsed->value("--window");
        if (!parse_window_size(v, o.window)) {
            error = "--window needs WIDTHxHEIGHT, not '" + v + "'";
            return std::nullopt;
        }
    }
    // The default is -1 and parse_step_count accepts nothing below 1, so a negative count means
    // the option was not given.
    if (o.steps < 0) {
        error = "--steps N is required";
        return std::nullopt;
    }
    // Must come before check_room_and_door, which looks for a room file by this name: a name that
    // could lead out of the rooms folder is stopped here.
    if (!is_safe_room_name(o.room)) {
        error = "--room must name a file in rooms/, not '" + o.room + "'";
        return std::nullopt;
    }
    if (const String problem = check_room_and_door(o.room, o.door, door_asked); !problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return o;
}

// Expects a room name already found safe. The door is looked up only when the user asked for one,
// which spares reading the room file for a default.
String check_room_and_door(const String& room, const String& door, bool door_asked) {
    if (!room_file_exists(room))
        return "--room: there is no room '" + room + "' (no " + room + ".xml in " + File_Ops::rooms_dir() + ")";
    if (!door_asked || door.empty()) return String();
    const std::vector<Door_Names> doors = doors_in_room_file(room);
    if (std::none_of(doors.begin(), doors.end(), [&](const Door_Names& d) { return d.door_name == door; }))
        return "--door: the room " + room + " has no door '" + door + "'";
    return String();
}

// Everything that can be refused is checked before the first step, with exit code 2; a trace that
// fails during the run gives 1. The objects that put global state back do so in their destructors,
// so each early return restores it too.
int run_simulate(int argc, char** argv) {
    // Has to stand before use_pack_option, which changes the current station; the scope puts the
    // former one back on return.
    const Station_Scope station_scope;
    String error;
    // Runs ahead of the option parser, whose defaults and room checks depend on the station chosen
    // here.
    if (!use_pack_option(argc, argv, error)) {
        std::cerr << "pelmora --simulate: " << printable(error) << "\n";
        return 2;
    }
    // Rooms come from the station named, the project folder or the shipped
    // data; the player's settings, progress and edited rooms are neither read
    // nor written.
    const File_Ops::Player_Folders_Off player_folders_off;
    const auto options = parse_simulate_options(argc, argv, error);
    if (!options) {
        std::cerr << "pelmora --simulate: " << printable(error) << "\n"
                  << "usage: pelmora --simulate [--pack DIR|ID] [--room NAME] [--door NAME] --steps N [--input FILE]"
                     " [--collected ROOM,...] [--trace FILE|-] [--trace-entities] [--window WxH]\n";
        return 2;
    }

    std::vector<Script_Event> script;
    // Loaded before the trace is opened, so a bad script does not empty a trace file left by an
    // earlier run.
    if (!options->input_file.empty() && !load_input_script(options->input_file, "--simulate", script)) return 2;

    std::ofstream trace_file;
    bool trace_opened = true;
    std::ostream* const trace = open_trace(options->trace_file, trace_file, "--simulate", trace_opened);
    if (!trace_opened) return 2;

    Headless::enable(options->window);
    // Nobody sees a simulation's frames; drawing comes back with the run's end.
    Headless::set_drawing(false);
    struct Drawing_Back {
        ~Drawing_Back() { Headless::set_drawing(true); }
    } drawing_back;
    // Both generators are seeded before the play state is made, so random numbers drawn while it
    // is set up repeat as well.
    seed_game_random(simulate_random_seed);
    std::srand(simulate_random_seed);

    auto state = std::make_shared<Play_State>();
    // A script means the same on every machine: the first bindings, whatever
    // the player has changed.
    state->use_controls(default_controls());
    state->set_next_room(options->room, options->door);
    // Added before the state is pushed, so the disks already count as taken when play begins.
    for (const String& room : options->collected) state->add_collected(room);
    get_Game().push_state(state);

    Script_Event_Builder builder;
    std::size_t next_event = 0;
    bool trace_failed = false;
    int trace_error = 0;
    errno = 0;
    // A stop signal ends the run between steps, the trace whole to its last line.
    for (long step = 0; step < options->steps && !Process::stop_requested(); ++step) {
        deliver_script_events(script, next_event, step, builder);
        // Cleared for each step, so a trace line lists just the sounds of its own step.
        clear_played_sounds();
        run_logic_step(*state, true);

        if (trace) {
            std::vector<String> sounds;
            for (const auto& played : played_sounds()) sounds.push_back(played.name);
            *trace << trace_line(step, *state, sounds, options->trace_entities) << "\n";
            // Flushing each line makes a write error, such as a full disk, show at the step where
            // it happens and not at the end.
            trace->flush();
            if (!*trace) {
                trace_failed = true;
                // Kept at once, since clearing the states and closing the file below may change
                // errno.
                trace_error = errno;
                break;
            }
        }
        // Tested after the trace is written, so the step that ended the game has its line.
        if (state->has_ended()) break;
    }
    get_Game().clear_states();
    if (trace_file.is_open()) {
        // Closing writes out what is still buffered and can fail by itself. errno is cleared so
        // that an older value is not reported as the reason, and a failure noted in the loop keeps
        // its own.
        errno = 0;
        trace_file.close();
        if (!trace_failed && !trace_file) {
            trace_failed = true;
            trace_error = errno;
        }
    }
    if (trace_failed) {
        const int error = trace_error;
        std::cerr << "pelmora --simulate: writing the trace to "
                  << (trace == &std::cout ? String("standard output") : "'" + options->trace_file + "'") << " failed"
                  << (error ? String(": ") + std::strerror(error) : String()) << "\n";
        return 1;
    }
    return Process::exit_code(0);
}
