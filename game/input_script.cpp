// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/input_script.h"

#include "engine/core/file_read.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>

namespace {

// Converts between text scripts of timed input and SDL events, in both directions.
// parse_input_script() reads lines into events ordered by step, and Script_Event_Builder turns
// those into SDL events, remembering the mouse position and held buttons from one call to the
// next. format_script_line() goes the other way and writes a live event as a line. Reader and
// writer share the key table, the axis scale and the mouse button limit, so a change to one of
// these affects both. Scripted actions travel as SDL user events, packed and unpacked by a pair of
// functions that must agree.
constexpr float axis_full_scale = 32767.0f;
// The largest value that survives the Uint16 casts in build().
constexpr int max_mouse_coordinate = 65535;
// Button 8 has the mask 1 << 7, the last bit that fits the Uint8 used in build().
constexpr int max_mouse_button = 8;

// The key names scripts use, for the keys that are not a printable
// character. Where two names are one key now, the first is written.
const std::vector<std::pair<Varno::String, int>>& key_names() {
    // Built once, on first use. The order matters to name_for_key(), which returns the first
    // match: SDLK_PAUSE is written "pause" though "break" is read too, and SDLK_LGUI is written
    // "left meta", not "left super".
    static const std::vector<std::pair<Varno::String, int>> keys = [] {
        std::vector<std::pair<Varno::String, int>> k = {
            {"backspace", SDLK_BACKSPACE},
            {"tab", SDLK_TAB},
            {"clear", SDLK_CLEAR},
            {"return", SDLK_RETURN},
            {"pause", SDLK_PAUSE},
            {"escape", SDLK_ESCAPE},
            {"space", SDLK_SPACE},
            {"delete", SDLK_DELETE},
            {"[.]", SDLK_KP_PERIOD},
            {"[/]", SDLK_KP_DIVIDE},
            {"[*]", SDLK_KP_MULTIPLY},
            {"[-]", SDLK_KP_MINUS},
            {"[+]", SDLK_KP_PLUS},
            {"enter", SDLK_KP_ENTER},
            {"equals", SDLK_KP_EQUALS},
            {"up", SDLK_UP},
            {"down", SDLK_DOWN},
            {"right", SDLK_RIGHT},
            {"left", SDLK_LEFT},
            {"insert", SDLK_INSERT},
            {"home", SDLK_HOME},
            {"end", SDLK_END},
            {"page up", SDLK_PAGEUP},
            {"page down", SDLK_PAGEDOWN},
            {"numlock", SDLK_NUMLOCKCLEAR},
            {"caps lock", SDLK_CAPSLOCK},
            {"scroll lock", SDLK_SCROLLLOCK},
            {"right shift", SDLK_RSHIFT},
            {"left shift", SDLK_LSHIFT},
            {"right ctrl", SDLK_RCTRL},
            {"left ctrl", SDLK_LCTRL},
            {"right alt", SDLK_RALT},
            {"left alt", SDLK_LALT},
            {"right meta", SDLK_RGUI},
            {"left meta", SDLK_LGUI},
            {"left super", SDLK_LGUI},
            {"right super", SDLK_RGUI},
            {"alt gr", SDLK_MODE},
            {"compose", SDLK_APPLICATION},
            {"help", SDLK_HELP},
            {"print screen", SDLK_PRINTSCREEN},
            {"sys req", SDLK_SYSREQ},
            {"break", SDLK_PAUSE},
            {"menu", SDLK_MENU},
            {"power", SDLK_POWER},
            {"euro", SDLK_CURRENCYUNIT},
            {"undo", SDLK_UNDO},
        };
        // Listed one by one because SDL numbers the keypad from 1 to 9 and then 0, so adding i to
        // SDLK_KP_0 would give wrong keys.
        const Varno::Key keypad[10] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                       SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
        for (int i = 0; i <= 9; ++i) k.push_back({"[" + std::to_string(i) + "]", keypad[i]});
        for (int i = 1; i <= 12; ++i) k.push_back({"f" + std::to_string(i), SDLK_F1 + i - 1});
        // SDL's codes for F13 and up do not follow on from F12, so they need a start of their own.
        for (int i = 13; i <= 15; ++i) k.push_back({"f" + std::to_string(i), SDLK_F13 + i - 13});
        // Printable keys are named by their character; letters are lower case.
        // '#' would start a comment, so that key has a word for a name.
        for (int c = 33; c <= 122; ++c)
            if ((c < 'A' || c > 'Z') && c != '#') k.push_back({Varno::String(1, static_cast<char>(c)), c});
        k.push_back({"hash", SDLK_HASH});
        return k;
    }();
    return keys;
}

// The whole text must be a decimal number: "12x", "+5", an empty text and a number too big for
// long all fail. After a failure out may still have been written, as "12x" stores 12.
bool parse_long(const Varno::String& text, long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

bool parse_int_in(const Varno::String& text, int low, int high, int& out) {
    long v = 0;
    // The range is checked while the value is still a long, so narrowing cannot wrap a big number
    // into the range. On failure out keeps its old value.
    if (!parse_long(text, v) || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
}

bool parse_float(const Varno::String& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // strtof also reads "nan" and "inf", and turns "1e99" into infinity; the finite test turns
    // these down.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Puts a name of several words back together with single spaces, so the spacing in the script does
// not matter. It gives an empty text when from is past the end.
Varno::String join(const std::vector<Varno::String>& words, size_t from) {
    Varno::String s;
    for (size_t i = from; i < words.size(); ++i) {
        if (i > from) s += ' ';
        s += words[i];
    }
    return s;
}

// Parses the words after the step number; returns an error text, empty when fine.
Varno::String parse_event(const std::vector<Varno::String>& w, Script_Event& e) {
    using Kind = Script_Event::Kind;
    // w[0] is the step number, so the event starts at w[1]. Each branch tests n before it reads a
    // word.
    const size_t n = w.size();
    if (n >= 3 && w[1] == "key" && (w[2] == "down" || w[2] == "up")) {
        e.kind = w[2] == "down" ? Kind::key_down : Kind::key_up;
        // The rest of the line is the name: "5 key down page up" looks up "page up". With no name
        // the lookup gets an empty text, which matches no key, and the line is an error.
        const auto key = key_for_name(join(w, 3));
        if (!key) return "unknown key name '" + join(w, 3) + "'";
        e.code = *key;
        return {};
    }
    if (n >= 2 && w[1] == "pad") {
        if (n == 5 && w[2] == "button" && (w[3] == "down" || w[3] == "up")) {
            e.kind = w[3] == "down" ? Kind::pad_button_down : Kind::pad_button_up;
            if (!parse_int_in(w[4], 0, 255, e.code)) return "bad pad button '" + w[4] + "'";
            return {};
        }
        if (n == 5 && w[2] == "axis") {
            e.kind = Kind::pad_axis;
            if (!parse_int_in(w[3], 0, 255, e.code)) return "bad pad axis '" + w[3] + "'";
            // Values outside -1 to 1 would not fit the Sint16 that build() scales them to.
            if (!parse_float(w[4], e.value) || e.value < -1 || e.value > 1) return "axis value must be from -1 to 1";
            return {};
        }
        if (n == 4 && w[2] == "kind") {
            e.kind = Kind::pad_kind;
            // Compared with the words of pad_kind_word(), so the names are kept in one place; the
            // count of 4 must match its table.
            for (int k = 0; k < 4; ++k)
                if (w[3] == pad_kind_word(k)) {
                    e.code = k;  // in Varno::Pad_Kind's order
                    return {};
                }
            return "unknown pad kind '" + w[3] + "'";
        }
        return "expected 'pad button down|up N', 'pad axis N VALUE' or 'pad kind NAME'";
    }
    if (n >= 2 && w[1] == "mouse") {
        if (n == 6 && (w[2] == "down" || w[2] == "up")) {
            e.kind = w[2] == "down" ? Kind::mouse_down : Kind::mouse_up;
            if (!parse_int_in(w[3], 1, max_mouse_button, e.code)) return "bad mouse button '" + w[3] + "'";
            if (!parse_int_in(w[4], 0, max_mouse_coordinate, e.x) || !parse_int_in(w[5], 0, max_mouse_coordinate, e.y))
                return "bad mouse position";
            return {};
        }
        if (n == 5 && w[2] == "move") {
            e.kind = Kind::mouse_move;
            if (!parse_int_in(w[3], 0, max_mouse_coordinate, e.x) || !parse_int_in(w[4], 0, max_mouse_coordinate, e.y))
                return "bad mouse position";
            return {};
        }
        return "expected 'mouse down|up BUTTON X Y' or 'mouse move X Y'";
    }
    // With the wrong number of words this falls through, and "action 5" is reported as an unknown
    // event.
    if (n == 4 && w[1] == "action") {
        e.kind = Kind::action;
        if (!parse_int_in(w[2], 0, 1000000, e.code)) return "bad action number '" + w[2] + "'";
        if (!parse_float(w[3], e.value)) return "bad confidence '" + w[3] + "'";
        return {};
    }
    return "unknown event '" + join(w, 1) + "'";
}

}  // namespace

// Names are tried before numbers, so "7" is the digit key while "07" is key number 7. At or above
// old_key_number_end a number is taken as SDL's own if it is a possible code point, or if its
// scancode, what remains without SDLK_SCANCODE_MASK, is in SDL's range. Anything else gives no
// key.
std::optional<int> key_for_name(const Varno::String& name) {
    for (const auto& [n, key] : key_names())
        if (n == name) return key;
    // A key number has at least two digits ("07", "300"): a single digit is
    // the name of that digit's key.
    int number = 0;
    // Numbers below the old end are the old key numbers; above it SDL's own.
    if (name.size() > 1 && std::isdigit(static_cast<unsigned char>(name[0])) &&
        parse_int_in(name, 1, std::numeric_limits<int>::max(), number)) {
        // A character's code point, or a key with no character.
        if (number >= Varno::old_key_number_end &&
            (number <= 0x10FFFF || (number & ~SDLK_SCANCODE_MASK) < SDL_NUM_SCANCODES))
            return number;
        // A result of 0 means that the number has no key, and the function then returns nothing.
        if (const Varno::Key key = Varno::key_from_old_number(number)) return key;
    }
    return std::nullopt;
}

// Writes a key so that key_for_name() can read it: by name, else by old number, else by SDL's
// number. An empty result means the key cannot be written, and format_script_line() then drops the
// event.
Varno::String script_key_name(int key) {
    if (key < 1) return {};
    Varno::String name = name_for_key(key);
    if (!name.empty()) return name;
    // A key the old numbering had keeps its old number; any other is SDL's
    // own number, which must not read as an old one.
    int number = Varno::old_number_of_key(key);
    // A key below old_key_number_end without an old number gets no text, since its own number
    // would be read back as some other key's old one.
    if (!number && key >= Varno::old_key_number_end) number = key;
    if (!number) return {};
    // Written with two digits at least, so that it never reads as a digit key.
    name = std::to_string(number);
    // Number 7 becomes "07"; a plain "7" would be read as the digit key.
    return name.size() < 2 ? "0" + name : name;
}

Varno::String name_for_key(int key) {
    for (const auto& [name, k] : key_names())
        if (k == key) return name;
    return {};
}

// All or nothing: the first bad line empties the events and returns its number and error, so a
// caller never gets half a script.
Script_Parse_Result parse_input_script(const Varno::String& text) {
    Script_Parse_Result result;
    Varno::String body = text;
    // A byte order mark left in place would stick to the first step number and make it fail to
    // parse.
    Varno::File_Read::skip_byte_order_mark(body);
    std::istringstream in(body);
    Varno::String line;
    int line_number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so error_line is the line as a text
        // editor numbers it.
        ++line_number;
        if (const auto hash = line.find('#'); hash != Varno::String::npos) line.erase(hash);
        std::istringstream words_in(line);
        std::vector<Varno::String> words;
        // Splitting at white space also drops the carriage return that a Windows line ending
        // leaves.
        for (Varno::String word; words_in >> word;) words.push_back(word);
        if (words.empty()) continue;
        Script_Event event;
        Varno::String error;
        if (!parse_long(words[0], event.step) || event.step < 0 || event.step > max_script_step)
            error = "bad step number '" + words[0] + "' (0 to " + std::to_string(max_script_step) + ")";
        else
            error = parse_event(words, event);
        if (!error.empty()) {
            result.events.clear();
            result.error_line = line_number;
            result.error = error;
            return result;
        }
        result.events.push_back(event);
    }
    // Lines for the same step keep their file order.
    std::stable_sort(result.events.begin(), result.events.end(),
                     [](const Script_Event& a, const Script_Event& b) { return a.step < b.step; });
    return result;
}

const char* pad_kind_word(int pad_kind) {
    // In Varno::Pad_Kind's order.
    static const char* const kinds[] = {"xbox", "playstation", "nintendo", "other"};
    // A number outside the table gets the same word as the last kind.
    return pad_kind >= 0 && pad_kind < 4 ? kinds[pad_kind] : "other";
}

// Call this in script order and with one builder for the whole script: mouse events depend on the
// buttons and the position left by those before.
SDL_Event Script_Event_Builder::build(const Script_Event& e) {
    using Kind = Script_Event::Kind;
    // Zeroed, so fields not set below are 0. The pad's which is one of them, and 0 is what
    // format_script_line() accepts. For a pad kind the event goes back with type 0.
    SDL_Event ev{};
    switch (e.kind) {
    case Kind::key_down:
    case Kind::key_up:
        ev.type = e.kind == Kind::key_down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.state = e.kind == Kind::key_down ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = static_cast<Varno::Key>(e.code);
        // Looked up from the key, so the scancode follows the current keyboard layout.
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(ev.key.keysym.sym);
        break;
    case Kind::pad_button_down:
    case Kind::pad_button_up:
        ev.type = e.kind == Kind::pad_button_down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
        ev.jbutton.button = static_cast<Uint8>(e.code);
        ev.jbutton.state = e.kind == Kind::pad_button_down ? SDL_PRESSED : SDL_RELEASED;
        break;
    case Kind::pad_axis:
        ev.type = SDL_JOYAXISMOTION;
        ev.jaxis.axis = static_cast<Uint8>(e.code);
        // 0.5 gives 16383.5, rounded to 16384; -1 gives -32767, so the lowest Sint16 is not
        // reached.
        ev.jaxis.value = static_cast<Sint16>(std::lround(e.value * axis_full_scale));
        break;
    case Kind::mouse_down:
    case Kind::mouse_up: {
        const bool down = e.kind == Kind::mouse_down;
        ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        ev.button.button = static_cast<Uint8>(e.code);
        ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ev.button.x = static_cast<Uint16>(e.x);
        ev.button.y = static_cast<Uint16>(e.y);
        const Uint8 bit = static_cast<Uint8>(SDL_BUTTON(e.code));
        // With buttons 1 and 3 down the mask is 1 | 4 = 5, and releasing button 1 leaves 4. Later
        // moves report this as their state.
        buttons_held = down ? (buttons_held | bit) : (buttons_held & ~bit);
        // Clicks move the remembered position too, so the next move is measured from the click.
        last_x = e.x;
        last_y = e.y;
        break;
    }
    case Kind::mouse_move:
        ev.type = SDL_MOUSEMOTION;
        ev.motion.state = buttons_held;
        ev.motion.x = static_cast<Uint16>(e.x);
        ev.motion.y = static_cast<Uint16>(e.y);
        // Must be worked out before last_x and last_y change: a move from (100, 100) to (130, 90)
        // gives 30 and -10.
        ev.motion.xrel = static_cast<Sint16>(e.x - last_x);
        ev.motion.yrel = static_cast<Sint16>(e.y - last_y);
        last_x = e.x;
        last_y = e.y;
        break;
    case Kind::action: ev = make_action_event(e.code, e.value); break;
    case Kind::pad_kind: break;  // no event: whoever plays the script tells the pads
    }
    return ev;
}

namespace {
// Marks the user events that carry a scripted action.
constexpr int action_event_code = 0x5ac7;
}  // namespace

// The two pointer fields hold plain numbers, not addresses, and must never be followed or freed.
// read_action_event() undoes the same steps in reverse.
SDL_Event make_action_event(int action, float confidence) {
    SDL_Event ev{};
    ev.type = SDL_USEREVENT;
    ev.user.code = action_event_code;
    std::uint32_t bits = 0;
    // Copies the float's bits instead of converting its value, so 0.5 travels as 0x3F000000 and
    // comes back exact.
    std::memcpy(&bits, &confidence, sizeof bits);
    ev.user.data1 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(action));
    ev.user.data2 = reinterpret_cast<void*>(static_cast<std::uintptr_t>(bits));
    return ev;
}

bool read_action_event(const SDL_Event& ev, int& action, float& confidence) {
    // Both type and code are tested, because other user events may carry real pointers. When it
    // returns false, action and confidence are left alone.
    if (ev.type != SDL_USEREVENT || ev.user.code != action_event_code) return false;
    action = static_cast<int>(reinterpret_cast<std::uintptr_t>(ev.user.data1));
    const auto bits = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(ev.user.data2));
    std::memcpy(&confidence, &bits, sizeof confidence);
    return true;
}

// Returns nothing for an event that a script line cannot express, so the caller must be ready to
// skip it. A left arrow press at step 120 becomes "120 key down left".
std::optional<Varno::String> format_script_line(long step, const SDL_Event& ev) {
    const Varno::String at = std::to_string(step) + " ";
    switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Varno::String name = script_key_name(ev.key.keysym.sym);
        if (name.empty()) return std::nullopt;
        return at + "key " + (ev.type == SDL_KEYDOWN ? "down " : "up ") + name;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // A script line has no place for a pad's number, so input from any pad but 0 is left out
        // instead of being mixed in with it.
        if (ev.jbutton.which != 0) return std::nullopt;
        return at + "pad button " + (ev.type == SDL_JOYBUTTONDOWN ? "down " : "up ") +
               std::to_string(ev.jbutton.button);
    case SDL_JOYAXISMOTION: {
        if (ev.jaxis.which != 0) return std::nullopt;
        // -32768 / 32767 is slightly below -1, which parse_event() would refuse, so it is clamped.
        const float v = std::clamp(ev.jaxis.value / axis_full_scale, -1.0f, 1.0f);
        char buf[32];
        // Six digits are enough to get the same axis value back: 16384 is written as 0.500015,
        // which scales to 16383.99 and rounds to 16384.
        std::snprintf(buf, sizeof buf, "%.6g", v);
        return at + "pad axis " + std::to_string(ev.jaxis.axis) + " " + buf;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Only the buttons a script can name.
        if (ev.button.button < 1 || ev.button.button > max_mouse_button) return std::nullopt;
        return at + "mouse " + (ev.type == SDL_MOUSEBUTTONDOWN ? "down " : "up ") + std::to_string(ev.button.button) +
               " " + std::to_string(ev.button.x) + " " + std::to_string(ev.button.y);
    case SDL_MOUSEMOTION: return at + "mouse move " + std::to_string(ev.motion.x) + " " + std::to_string(ev.motion.y);
    // Scripted actions end here too, as user events have no case above.
    default: return std::nullopt;
    }
}
