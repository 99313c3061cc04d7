// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Room texts and prompts name the player's controls as pictures of the
// device used last: key caps, each pad family's own buttons, the sticks.
#include <gtest/gtest.h>

#include "engine/core/headless.h"
#include "engine/ui/text_box.h"
#include "game/actions.h"
#include "game/control_pictures.h"
#include "presentation/key_prompt.h"

using Varno::Input_Device;
using Varno::Pad_Kind;
using Varno::String;
using Varno::Text_Piece;

namespace {

Input_Device pad(Pad_Kind kind) { return Input_Device{true, kind, "a pad"}; }
Text_Piece cap(const String& label) { return {"", "key_cap", label}; }
Text_Piece picture(const String& texture, const String& label = "") { return {"", texture, label}; }
Text_Piece words(const String& text) { return {text, "", ""}; }

TEST(Control_Pictures, EachDeviceShowsItsOwn) {
    Controls rebound = default_controls();
    rebind_key(rebound, rebound.index_of(Action::jump), SDLK_k);
    rebind_button(rebound, rebound.index_of(Action::use), 5);
    const Controls first = default_controls();
    const struct {
        const char* id;
        const Controls& controls;
        Input_Device device;
        std::vector<Text_Piece> shown;
    } cases[] = {
        {"jump", first, Input_Device(), {cap("Space")}},
        {"jump", rebound, Input_Device(), {cap("K")}},
        {"use", first, Input_Device(), {picture("action_button")}},  // E, the last of X and E
        {"walk", first, Input_Device(), {cap("A"), words(" and "), cap("D")}},
        {"jump", first, pad(Pad_Kind::xbox), {picture("pad_xbox_south")}},
        {"jump", first, pad(Pad_Kind::playstation), {picture("pad_playstation_south")}},
        {"jump", first, pad(Pad_Kind::nintendo), {picture("pad_nintendo_south")}},
        {"use", first, pad(Pad_Kind::nintendo), {picture("pad_nintendo_west")}},
        {"use", first, pad(Pad_Kind::other), {picture("pad_other_west")}},
        {"use", rebound, pad(Pad_Kind::playstation), {picture("pad_button", "R1")}},
        {"use", rebound, pad(Pad_Kind::xbox), {picture("pad_button", "RB")}},
        {"pause", first, pad(Pad_Kind::nintendo), {picture("pad_button", "+")}},
        {"walk", first, pad(Pad_Kind::xbox), {picture("pad_stick_left")}},
        {"climb", first, pad(Pad_Kind::playstation), {picture("pad_stick_left")}},
        {"aim", first, pad(Pad_Kind::nintendo), {picture("pad_stick_right")}},
        // Turning the aim: the climbing keys, but the aiming stick on a pad.
        {"aim_turn", first, Input_Device(), {cap("W"), words(" and "), cap("S")}},
        {"aim_turn", first, pad(Pad_Kind::xbox), {picture("pad_stick_right")}},
    };
    for (const auto& c : cases) {
        std::vector<Text_Piece> out;
        ASSERT_TRUE(control_pieces(c.id, c.controls, c.device, out)) << c.id;
        EXPECT_EQ(out, c.shown) << c.id << " on " << (c.device.pad ? int(c.device.pad_kind) : -1);
    }
    // Not a control, or nothing bound on that device: as written.
    std::vector<Text_Piece> out;
    EXPECT_FALSE(control_pieces("nothing", first, Input_Device(), out));
    EXPECT_FALSE(control_pieces("shoot", first, pad(Pad_Kind::xbox), out));
    EXPECT_EQ(use_control_picture(rebound, pad(Pad_Kind::playstation)), picture("pad_button", "R1"));
}

// A text box draws "[name]" as pictures where its source knows the name,
// measures them so, and leaves other brackets as they are.
TEST(Control_Pictures, ATextDrawsItsPlaceholdersAsPictures) {
    Varno::Headless::enable({800, 600});
    Varno::Text_Box box(Varno::Point2f(0, 0), Varno::Point2f(400, 100), "multitude", "Jump [jump] or [what]?");
    box.set_piece_source([](const String& name, std::vector<Text_Piece>& out) {
        if (name != "jump") return false;
        out = {picture("pad_xbox_south")};
        return true;
    });
    const std::vector<Text_Piece> expected = {words("Jump "), picture("pad_xbox_south"), words(" or [what]?")};
    EXPECT_EQ(box.pieces_of(box.get_text()), expected);
    Varno::Headless::clear_draws();
    box.render();
    int buttons = 0;
    String texts;
    for (const auto& d : Varno::Headless::draws()) {
        buttons += d.texture == "pad_xbox_south";
        texts += d.text;
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(texts, "Jump  or [what]?");
}

// A long label on a key cap sits on its face: the cap's picture stretches,
// edges and all, so the cap grows until the label clears the stretched edges.
TEST(Control_Pictures, ALongLabelStaysOnTheCapsFace) {
    Varno::Headless::enable({800, 600});
    for (const String label : {"K", "Space", "Backspace"}) {
        SCOPED_TRACE(label);
        Varno::Text_Box box(Varno::Point2f(0, 0), Varno::Point2f(600, 100), "multitude", "Jump: [jump].");
        box.set_piece_source([&](const String& name, std::vector<Text_Piece>& out) {
            out = {cap(label)};
            return name == "jump";
        });
        Varno::Headless::clear_draws();
        box.render();
        float cap_left = 0, cap_right = -1, text_left = 1e9f, text_right = -1e9f;
        for (const auto& d : Varno::Headless::draws()) {
            if (d.texture == "key_cap") {
                cap_left = std::min(d.corners[0].x, d.corners[2].x);
                cap_right = std::max(d.corners[0].x, d.corners[2].x);
            } else if (d.text == label) {
                for (const auto& c : d.corners) {
                    text_left = std::min(text_left, c.x);
                    text_right = std::max(text_right, c.x);
                }
            }
        }
        ASSERT_LT(cap_left, cap_right);
        ASSERT_LT(text_left, text_right);
        // The picture's face lies between its edges, 3 of its 16 pixels each.
        const float edge = (cap_right - cap_left) * 3 / 16;
        EXPECT_GE(text_left, cap_left + edge);
        EXPECT_LE(text_right, cap_right - edge);
    }
}

}  // namespace
