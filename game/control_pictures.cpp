// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/control_pictures.h"

#include <algorithm>

#include "game/actions.h"

using Varno::Pad_Kind;
using Varno::String;
using Varno::Text_Piece;

namespace {

constexpr int shoulder_left = 4, last_labelled = 10;

const char* kind_name(Pad_Kind kind) {
    switch (kind) {
    case Pad_Kind::xbox: return "xbox";
    case Pad_Kind::playstation: return "playstation";
    case Pad_Kind::nintendo: return "nintendo";
    default: return "other";
    }
}

Text_Piece words(const String& text) { return Text_Piece{text, "", ""}; }

}  // namespace

Text_Piece key_picture(int key) {
    if (key == SDLK_e) return Text_Piece{"", "action_button", ""};
    return Text_Piece{"", "key_cap", key_label(key)};
}

Text_Piece pad_button_picture(int button, Pad_Kind kind) {
    static const char* const faces[] = {"south", "east", "west", "north"};
    if (button >= 0 && button < 4) return Text_Piece{"", String("pad_") + kind_name(kind) + "_" + faces[button], ""};
    if (button >= shoulder_left && button <= last_labelled)
        return Text_Piece{"", "pad_button", button_label(button, kind)};
    static const char* const dpad[] = {"Up", "Down", "Left", "Right"};
    if (button >= 11 && button <= 14) return Text_Piece{"", "pad_button", dpad[button - 11]};
    return Text_Piece{"", "pad_button", std::to_string(button)};
}

bool control_pieces(const String& id, const Controls& controls, const Varno::Input_Device& device,
                    std::vector<Text_Piece>& out) {
    // Two rows named at once: both keys, or on a pad the stick once.
    static const struct {
        const char* id;
        const char* first;
        const char* second;
    } pairs[] = {{"walk", "walk_left", "walk_right"}, {"climb", "climb_up", "climb_down"}};
    for (const auto& pair : pairs) {
        if (id != pair.id) continue;
        std::vector<Text_Piece> a, b;
        if (!control_pieces(pair.first, controls, device, a) || !control_pieces(pair.second, controls, device, b))
            return false;
        out = a;
        if (!(a == b)) {
            out.push_back(words(" and "));
            out.insert(out.end(), b.begin(), b.end());
        }
        return true;
    }
    // Turning the aim on a ladder: the climbing keys (with the aim key held),
    // or on a pad the stick that aims.
    if (id == "aim_turn") return control_pieces(device.pad ? "aim" : "climb", controls, device, out);
    const auto row =
        std::find_if(controls.rows.begin(), controls.rows.end(), [&](const Control& c) { return id == c.id; });
    if (row == controls.rows.end()) return false;
    if (!device.pad) {
        // The last key of a row that has several: Use is X and E, and E is
        // the one its prompt shows.
        if (row->keys.empty()) return false;
        out = {key_picture(row->keys.back())};
        return true;
    }
    if (row->stick) {
        out = {Text_Piece{"", row->action == Action::aim ? "pad_stick_right" : "pad_stick_left", ""}};
        return true;
    }
    if (row->buttons.empty()) return false;
    out = {pad_button_picture(row->buttons.front(), device.pad_kind)};
    return true;
}

Text_Piece use_control_picture(const Controls& controls, const Varno::Input_Device& device) {
    std::vector<Text_Piece> pieces;
    if (control_pieces("use", controls, device, pieces) && pieces.size() == 1) return pieces.front();
    return Text_Piece{"", "action_button", ""};
}
