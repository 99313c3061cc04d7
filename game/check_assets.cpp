// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/check_assets.h"

#include "engine/core/file_ops.h"
#include "engine/platform/process.h"

#include <algorithm>
#include <iostream>

#include "engine/core/headless.h"
#include "entities/animation.h"
#include "presentation/sound_effects.h"
#include "presentation/zone_look.h"
#include "world/cell_kind.h"
#include "world/entity_factory.h"

using Varno::String;

namespace {

// Names drawn by the view, the HUD, the player and the effects rather than
// through an entity kind's own picture.
const char* const drawn_textures[] = {"space",
                                      "wall",
                                      "block",
                                      "outline",
                                      "stars",
                                      "terminal",
                                      "disk_small",
                                      "disk_small_outline",
                                      "action_button",
                                      "key_cap",
                                      "lever_left",
                                      "lever_right",
                                      "gate_lever_left",
                                      "gate_lever_right",
                                      "computer",
                                      "npc",
                                      "enemy",
                                      "player",
                                      "dot_4",
                                      "dot_6",
                                      "gate_open",
                                      "gate_closed",
                                      "disk_gate_closed",
                                      "laserdisk_gate_open",
                                      "laserdisk_gate_closed",
                                      "disk",
                                      "disk_collected",
                                      "laserdisk",
                                      "cannon",
                                      "cannon_left",
                                      "rocket",
                                      "bullet",
                                      "barrel",
                                      "box",
                                      "spikes",
                                      "ladder",
                                      "arrow_up",
                                      "arrow_down",
                                      "arrow_left",
                                      "arrow_right",
                                      "sparks",
                                      "player_sparks",
                                      "glow",
                                      "checkpoint",
                                      "logo",
                                      "station",
                                      "planet"};
// Nothing here derives the font and colour names from the code that draws with them, so a font or
// colour is checked only once its name stands in one of these two lists.
const char* const fonts[] = {"title", "system_36_800x600", "multitude_native", "multitude", "multitude_small"};
const char* const colors[] = {"title_bg", "title_text", "multitude_text", "terminal_font"};

// Skips an empty name and one already in the list, so that the totals printed at the end count a
// shared picture once. The names keep the order in which they were first added.
void add(std::vector<String>& names, const String& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// Joins the hand-written lists above with the names held by the game's own tables. A new entry in
// those tables is covered without a change here; a picture that only drawing code names has to be
// added to drawn_textures by hand.
Varno::Resource_Names game_resource_names() {
    Varno::Resource_Names names;
    for (const char* t : drawn_textures) add(names.textures, t);
    for (const auto& [code, kind] : cell_kinds().all()) add(names.textures, kind.texture_name);
    for (const Zone_Look& zone : all_zone_looks())
        for (const char* t : {zone.sheet, zone.far_layer, zone.near_layer}) add(names.textures, t);
    // A kind whose prototype has no animation adds no picture. The lookup with at expects each
    // name in prototype_names to have a prototype.
    for (const String& kind : prototype_names())
        if (const auto& animation = prototypes().at(kind)->get_animation())
            add(names.textures, animation->get_texture_name());
    for (const char* f : fonts) add(names.fonts, f);
    for (const char* c : colors) add(names.colors, c);
    // The assignment replaces the whole list, so it has to come before the music tracks are added;
    // the other way round they would be lost.
    names.sounds = game_sound_names();
    for (const String& track : game_music_names()) add(names.sounds, track);
    return names;
}

// Returns 2 for a wrong command line, which keeps a mistyped call apart from a check that ran and
// found problems, which returns 1.
int run_check_assets(int argc, char** argv) {
    // argv[1] is the mode's own flag, so a third argument is already one too many.
    if (argc > 2) {
        std::cerr << "pelmora --check-assets: unknown option '" << argv[2] << "'\nusage: pelmora --check-assets\n";
        return 2;
    }
    // Comes before the names are gathered and checked, so that all the work below already runs
    // headless.
    Varno::Headless::enable();
    // This object and the next act for as long as they live, so both need a name: an unnamed
    // temporary would be gone at its own semicolon, before the check begins.
    const Varno::File_Ops::Player_Folders_Off player_folders_off;
    const Varno::Process::Stop_At_Once stop_at_once;
    const Varno::Resource_Names names = game_resource_names();
    const std::vector<String> problems = Varno::check_resources(names);
    // The problems go to standard output with the totals, while the usage error above goes to
    // standard error.
    for (const String& p : problems) std::cout << p << "\n";
    std::cout << names.textures.size() << " textures, " << names.fonts.size() << " fonts, " << names.colors.size()
              << " colours and " << names.sounds.size() << " sounds checked, " << problems.size() << " problems\n";
    return problems.empty() ? 0 : 1;
}
