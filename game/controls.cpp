// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/controls.h"

#include "engine/core/i18n.h"

#include <algorithm>
#include <cctype>

#include "SDL.h"
#include "engine/core/warnings.h"
#include "engine/platform/joysticks.h"
#include "game/input_script.h"
#include "game/actions.h"

using Varno::String;

namespace {

// Keeps the table of controls, one row per action with its keys and pad buttons, and turns it into
// settings, labels and room texts. The table starts as default_controls(), controls_from() lays
// the saved bindings over it, and write_controls() puts it back into the settings. Rebinding goes
// through rebind_key() or rebind_button(), which refuse reserved inputs and then let give_to()
// move the code between rows. The functions work on the Controls passed to them, so a change lasts
// beyond the program once save_controls() is called, and the rumble strength reaches the pads
// through apply_controls().
constexpr int max_pad_button = 31;
// The stick dead zone the game's mapping has always used.
constexpr float default_dead_zone = 0.2500038f;

// What each family prints on buttons 0 to 10, which are in the same places
// on every pad (0 the bottom face button, 1 the right, 2 the left, 3 the
// top); a pad of no known family gets the names most pads share.
constexpr int named_buttons = 11;
const char* const aim_turn_id = "aim_turn";
// The row is picked by the number of the Pad_Kind, so the rows must stay in the order of that
// enum. The names follow the position: button 0 reads "A" in the first row and "B" in the third.
const char* const pad_button_names[][named_buttons] = {
    {"A", "B", "X", "Y", "LB", "RB", "View", "Menu", "LS", "RS", "Guide"},
    {"\u00D7", "\u25CB", "\u25A1", "\u25B3", "L1", "R1", "Share", "Options", "L3", "R3", "PS"},
    {"B", "A", "Y", "X", "L", "R", "-", "+", "LS", "RS", "Home"},
    {"A", "B", "X", "Y", "LB", "RB", "Back", "Start", "LS", "RS", "Guide"},
};

// A range test: it relies on the walking and climbing actions having consecutive numbers from left
// to down. An action numbered between them would count as walking.
bool is_walk(int action) { return action >= Action::left && action <= Action::down; }
bool is_nudge(int action) { return action >= Action::nudge_left && action <= Action::nudge_down; }

bool has(const std::vector<int>& list, int code) { return std::find(list.begin(), list.end(), code) != list.end(); }

void warn(const String& message) { Varno::warn(message); }

// SDL's code for an unknown key is 0, so that is refused along with negative numbers.
bool valid_key(int key) { return key > 0; }
bool valid_button(int button) { return button >= 0 && button <= max_pad_button; }

// The swap: `code` leaves every row it may not share with `row`, and those
// rows get the row's old first code instead, when they lack it.
bool may_take_key(const Control& c, int key) {
    // F12 goes to no row, and Escape to the pause row alone. The rule covers the key a player
    // picks and also the old key that give_to() hands to another row.
    return key != SDLK_F12 && (key != SDLK_ESCAPE || c.action == Action::pause);
}
// The unused int keeps the signature equal to that of may_take_key(), so either can be passed to
// give_to().
bool may_take_button(const Control& c, int) { return !c.stick; }

// Serves keys and pad buttons alike: list_of picks the list, label names a code and may_take says
// which row may receive the old code. The row must be a valid index, which both callers check
// first. With the default buttons, giving 2 to Jump turns Jump's {0, 5, 4} into {2} and Use's {2,
// 3, 1} into {0, 3, 1}. Returns the notice for the player.
template <class List_Of, class Label>
String give_to(Controls& controls, std::size_t row, int code, List_Of list_of, Label label,
               bool (*may_take)(const Control&, int)) {
    Control& target = controls.rows[row];
    std::vector<int>& mine = list_of(target);
    // Read before the list is replaced below. The flag is needed because 0 is a real pad button
    // and cannot stand for "no old code".
    const bool had_old = !mine.empty();
    const int old = had_old ? mine.front() : 0;
    // TRANSLATORS: a control given to another action: "Space is now Jump's".
    String notice = Varno::format_text(_("%1$s is now %2$s's"), {label(code), _(target.label)});
    for (std::size_t i = 0; i < controls.rows.size(); ++i) {
        Control& other = controls.rows[i];
        std::vector<int>& theirs = list_of(other);
        if (i == row || !has(theirs, code) || may_share_inputs(target.action, other.action)) continue;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), code), theirs.end());
        // Without the may_take test a swap could pass on a reserved key: when Pause moves from
        // Escape to Space, Jump loses Space but must not get Escape.
        if (had_old && old != code && !has(theirs, old) && may_take(other, old)) {
            // Goes in front, so on a pad it becomes the button that texts show for the row.
            theirs.insert(theirs.begin(), old);
            // TRANSLATORS: added to the line above: "; Use takes E".
            notice += Varno::format_text(_("; %1$s takes %2$s"), {_(other.label), label(old)});
        } else {
            // TRANSLATORS: added to the line above: "; Use has no more Space".
            notice += Varno::format_text(_("; %1$s has no more %2$s"), {_(other.label), label(code)});
        }
    }
    // The row ends with this single code; its other codes are dropped as well, as with Use, which
    // has two default keys.
    mine = {code};
    return notice;
}

std::vector<int>& keys_of(Control& c) { return c.keys; }
std::vector<int>& buttons_of(Control& c) { return c.buttons; }

}  // namespace

// Null when no row has the action. The pointer refers into rows, so it is good until that vector
// is changed in size.
const Control* Controls::find(int action) const {
    const std::size_t i = index_of(action);
    return i < rows.size() ? &rows[i] : nullptr;
}

// Returns rows.size() when nothing matches, an index that conflicting_rows() and the rebind
// functions treat as out of range.
std::size_t Controls::index_of(int action) const {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].action == action) return i;
    return rows.size();
}

Controls default_controls() {
    Controls c;
    c.dead_zone = default_dead_zone;
    c.rumble = 1;
    // The ids are also the names in the settings file, after "key_" or "pad_", so renaming one
    // orphans saved bindings. The order of codes counts: texts show a row's last key and first
    // button, here E and button 2 for Use. The labels are marked for translation here and
    // translated when they are shown.
    c.rows = {
        {"walk_left", N_("Walk left"), Action::left, {SDLK_a}, {}, true},
        {"walk_right", N_("Walk right"), Action::right, {SDLK_d}, {}, true},
        {"climb_up", N_("Climb up"), Action::up, {SDLK_w}, {}, true},
        {"climb_down", N_("Climb down"), Action::down, {SDLK_s}, {}, true},
        {"jump", N_("Jump"), Action::jump, {SDLK_SPACE}, {0, 5, 4}},
        {"aim", N_("Aim (ladder)"), Action::aim, {SDLK_LSHIFT}, {}, true},
        {"use", N_("Use"), Action::use, {SDLK_x, SDLK_e}, {2, 3, 1}},
        {"shoot", N_("Shoot"), Action::shoot, {SDLK_f}, {}},
        {"pause", N_("Pause"), Action::pause, {SDLK_ESCAPE}, {7}},
        {"editor", N_("Editor mode"), Action::editor_toggle, {SDLK_F2}, {}},
        {"prompt", N_("Text prompt"), Action::prompt, {SDLK_F3}, {}},
        {"save", N_("Save room"), Action::save, {SDLK_F5}, {}},
        {"nudge_left", N_("Nudge left"), Action::nudge_left, {SDLK_LEFT}, {}},
        {"nudge_right", N_("Nudge right"), Action::nudge_right, {SDLK_RIGHT}, {}},
        {"nudge_up", N_("Nudge up"), Action::nudge_up, {SDLK_UP}, {}},
        {"nudge_down", N_("Nudge down"), Action::nudge_down, {SDLK_DOWN}, {}},
        {"delete", N_("Delete"), Action::delete_selected, {SDLK_BACKSPACE}, {}},
    };
    return c;
}

// Starts from the defaults, so a control the settings do not mention keeps its default codes. Bad
// entries cost a warning and are skipped; the rest still apply.
Controls controls_from(const Varno::Settings& settings, const String& origin) {
    Controls c = default_controls();
    if (settings.dead_zone) c.dead_zone = *settings.dead_zone;
    c.rumble = float(settings.rumble) / 100;
    for (const auto& [name, codes] : settings.bindings) {
        // Both prefixes have four characters, so the same cut leaves "jump" from "key_jump" and
        // from "pad_jump".
        const bool key = name.compare(0, 4, "key_") == 0;
        const String id = name.substr(4);
        auto row = std::find_if(c.rows.begin(), c.rows.end(), [&](const Control& r) { return id == r.id; });
        // A stick row has no buttons to set, so a pad entry for it is refused like an unknown
        // name.
        if (row == c.rows.end() || (!key && row->stick)) {
            warn(origin + ": unknown control \"" + name + "\" ignored");
            continue;
        }
        // One bad code rejects the whole list. An empty list passes and leaves the control
        // unbound.
        const bool ok = std::all_of(codes.begin(), codes.end(),
                                    [&](int code) { return key ? valid_key(code) : valid_button(code); });
        if (!ok) {
            warn(origin + ": bad code for \"" + name + "\"; keeping the default");
            continue;
        }
        (key ? row->keys : row->buttons) = codes;
    }
    return c;
}

// The reverse of controls_from(). Fields of the settings other than the dead zone, rumble and
// bindings are left as they were.
void write_controls(const Controls& controls, Varno::Settings& settings) {
    // The game's own dead zone is no round percentage: unchanged, it is not
    // written, so it stays exactly what it was.
    if (controls.dead_zone == default_dead_zone)
        settings.dead_zone.reset();
    else
        settings.dead_zone = controls.dead_zone;
    // The half rounds to the nearest percent: 0.358 gives 36, where the cast alone would give 35.
    settings.rumble = int(controls.rumble * 100 + 0.5f);
    for (const Control& row : controls.rows) {
        // Empty lists are written too; without an entry, an unbound control would get its default
        // back on the next load.
        settings.bindings[String("key_") + row.id] = row.keys;
        // controls_from() would warn about a pad entry for a stick row.
        if (!row.stick) settings.bindings[String("pad_") + row.id] = row.buttons;
    }
}

Controls load_controls() {
    const String path = Varno::settings_path();
    // The path serves as the start of the warnings here, so an empty one is replaced by a plain
    // word.
    return controls_from(Varno::load_settings(), path.empty() ? String("settings") : path);
}

bool save_controls(const Controls& controls) {
    // Loads the stored settings first, so that saving the controls does not wipe the other
    // settings.
    Varno::Settings s = Varno::load_settings();
    write_controls(controls, s);
    return Varno::save_settings(s);
}

// Rows are compared by position and codes in order, so {X, E} differs from {E, X}. The rumble
// strength is not compared.
bool same_bindings(const Controls& a, const Controls& b) {
    if (a.rows.size() != b.rows.size() || a.dead_zone != b.dead_zone) return false;
    for (std::size_t i = 0; i < a.rows.size(); ++i)
        if (a.rows[i].keys != b.rows[i].keys || a.rows[i].buttons != b.rows[i].buttons) return false;
    return true;
}

void apply_controls(const Controls& controls) { Varno::get_Joysticks().set_rumble_strength(controls.rumble); }

// Holds in both directions. Walk left and Nudge left may have the same key; two walking actions,
// or two nudging ones, may not.
bool may_share_inputs(int a, int b) { return (is_walk(a) && is_nudge(b)) || (is_nudge(a) && is_walk(b)); }

// Returns the indices in rising order, and nothing for an index out of range. Keys are compared
// with keys and buttons with buttons, since the same number means different things in the two
// lists. The default table has no conflicts.
std::vector<std::size_t> conflicting_rows(const Controls& controls, std::size_t row) {
    std::vector<std::size_t> found;
    if (row >= controls.rows.size()) return found;
    const Control& mine = controls.rows[row];
    for (std::size_t i = 0; i < controls.rows.size(); ++i) {
        const Control& other = controls.rows[i];
        if (i == row || may_share_inputs(mine.action, other.action)) continue;
        const bool key = std::any_of(mine.keys.begin(), mine.keys.end(), [&](int k) { return has(other.keys, k); });
        const bool button =
            std::any_of(mine.buttons.begin(), mine.buttons.end(), [&](int b) { return has(other.buttons, b); });
        if (key || button) found.push_back(i);
    }
    return found;
}

// A refusal leaves the controls untouched and carries the reason, except for a bad row or code,
// which gives an empty result.
Rebind_Result rebind_key(Controls& controls, std::size_t row, int key) {
    if (row >= controls.rows.size() || !valid_key(key)) return {};
    Control& target = controls.rows[row];
    // Tested ahead of may_take_key(), which refuses F12 too, so that the next line's message about
    // Escape is right whenever it is reached.
    if (key == SDLK_F12) return {false, _("F12 is kept for screenshots")};
    if (!may_take_key(target, key)) return {false, _("Escape is kept for the menus")};
    return {true, give_to(controls, row, key, keys_of, key_label, may_take_key)};
}

Rebind_Result rebind_button(Controls& controls, std::size_t row, int button, Varno::Pad_Kind kind) {
    if (row >= controls.rows.size() || !valid_button(button)) return {};
    if (controls.rows[row].stick)
        return {false, controls.rows[row].action == Action::aim ? _("Aiming is on the right stick")
                                                                : _("Walking and climbing are on the left stick")};
    // Fixes the pad kind, because give_to() calls its label with the code alone.
    const auto label = [kind](int b) { return button_label(b, kind); };
    return {true, give_to(controls, row, button, buttons_of, label, may_take_button)};
}

String key_label(int key) {
    String name = name_for_key(key);
    // Covers keys without a name, and also ensures that name[0] below exists.
    if (name.empty()) return "key " + std::to_string(key);
    // "left shift" -> "Left shift", "f5" -> "F5"
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Numbers outside 0 to 10 have no printed name: 11 becomes "button 11".
String button_label(int button, Varno::Pad_Kind kind) {
    if (button >= 0 && button < named_buttons) return pad_button_names[static_cast<int>(kind)][button];
    return "button " + std::to_string(button);
}

String keys_label(const std::vector<int>& keys) {
    if (keys.empty()) return _("none");
    String text;
    for (const int k : keys) text += (text.empty() ? "" : " / ") + key_label(k);
    return text;
}

String buttons_label(const Control& control, Varno::Pad_Kind kind) {
    // Must come before the stick test: the aim row is a stick row as well and would be labelled
    // with the left stick.
    if (control.action == Action::aim) return _("right stick");
    if (control.stick) return _("left stick");
    String text;
    for (const int b : control.buttons) text += (text.empty() ? "" : " / ") + button_label(b, kind);
    // Jump gets the triggers besides its buttons, so it does not read "none" even with an empty
    // list.
    if (control.action == Action::jump) text += String(text.empty() ? "" : " / ") + _("triggers");
    return text.empty() ? _("none") : text;
}

// Copies the text in one pass and replaces each [id] that names a bound control. `at` is the first
// character not yet copied, and inserted names are not searched again. The calls to itself end
// after two levels at most: aim_turn, climb, climb_up.
String fill_in_controls(const String& text, const Controls& controls, bool pad) {
    String out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('[', at);
        const std::size_t close = open == String::npos ? String::npos : text.find(']', open);
        // No complete bracket pair is left; the rest is copied after the loop.
        if (close == String::npos) break;
        const String id = text.substr(open + 1, close - open - 1);
        const auto row =
            std::find_if(controls.rows.begin(), controls.rows.end(), [&](const Control& c) { return id == c.id; });
        String name;
        // Two rows named at once: "A and D" on the keys, the stick on a pad.
        static const struct {
            const char* id;
            const char* first;
            const char* second;
        } pairs[] = {{"walk", "[walk_left]", "[walk_right]"}, {"climb", "[climb_up]", "[climb_down]"}};
        for (const auto& pair : pairs)
            if (id == pair.id) {
                // A placeholder that comes back unchanged has nothing bound. Both halves must have
                // a name, or the whole placeholder stays. On a pad both read as the left stick,
                // which is then named once.
                const String a = fill_in_controls(pair.first, controls, pad);
                const String b = fill_in_controls(pair.second, controls, pad);
                // TRANSLATORS: two keys in a room's text: "A and D".
                if (a != pair.first && b != pair.second)
                    name = a == b ? a : Varno::format_text(_("%1$s and %2$s"), {a, b});
            }
        // Turning the aim on a ladder: the climbing keys (with the aim key
        // held), or on a pad the stick that aims.
        if (id == aim_turn_id) {
            const String placeholder = pad ? "[aim]" : "[climb]";
            const String shown = fill_in_controls(placeholder, controls, pad);
            if (shown != placeholder) name = shown;
        }
        if (name.empty() && row != controls.rows.end()) {
            // The last key of a row that has several: Use is X and E, and E
            // is the one its prompt shows.
            if (!pad && !row->keys.empty())
                name = key_label(row->keys.back());
            else if (pad && row->stick)
                name = buttons_label(*row);
            else if (pad && !row->buttons.empty())
                name = button_label(row->buttons.front());
        }
        if (name.empty()) {
            // Not ours: the bracket stays, and the text goes on after it.
            out.append(text, at, open + 1 - at);
            // Moves past the opening bracket alone, so a placeholder inside is still found: in
            // "[[jump]" the id "[jump" is unknown, the first bracket is copied, and "[jump]" is
            // then replaced.
            at = open + 1;
            continue;
        }
        out.append(text, at, open - at);
        out += name;
        at = close + 1;
    }
    out.append(text, at, String::npos);
    return out;
}

// Asks with the default controls instead of the player's, so a control the player has unbound does
// not change the answer.
bool names_controls(const String& text) { return fill_in_controls(text, default_controls()) != text; }
