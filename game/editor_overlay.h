// What the room editor shows over the game: a panel while editor mode is on
// (the cell under the pointer, the selected entity) and the notice a save
// leaves for a moment. Drawn in whole window pixels over the room view, so
// it stays readable in any window.
#pragma once

#include <vector>

#include "engine/types.h"

class Room;
class Entity_Base;
struct Save_Notice;

// The panel's lines. `cell` is the cell under the pointer, if it is over the view.
std::vector<Varno::String> editor_overlay_lines(const Room& room, const Varno::Point2i* cell,
                                                const Entity_Base* selected);

void draw_editor_overlay(const std::vector<Varno::String>& lines);
// Draws the notice while it is fresh at logic time `now`.
void draw_save_notice(const Save_Notice& notice, float now);
