// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The three kinds of cell a room grid is made of, and the registry that maps
// the code characters of room files to them.
#pragma once

#include <map>

#include "engine/core/types.h"

struct Cell_Kind {
    Varno::String texture_name;   // also the kind's name
    unsigned int texture_id = 0;  // the name's id, looked up once; 0 for an empty name
    char code = 0;                // the character in a room file
    bool solid = false;           // stops movement
};

// "space" '.', "wall" '-', "block" '_'; only "block" is solid. Kept in code
// order: '-', '.', '_'.
class Cell_Kinds {
public:
    Cell_Kinds();

    // Any character that is not a code gives the "wall" kind.
    const Cell_Kind* kind_for_code(char code) const;
    // Next code; the first code for a non-code; the last code stays put.
    char next_code(char code) const;
    // Previous code; the first code for a non-code or the first code.
    char previous_code(char code) const;

    const Cell_Kind* space() const { return &kinds.at('.'); }
    const Cell_Kind* wall() const { return &kinds.at('-'); }
    const Cell_Kind* block() const { return &kinds.at('_'); }
    const std::map<char, Cell_Kind>& all() const { return kinds; }

private:
    std::map<char, Cell_Kind> kinds;
};

// Made on first use, kept until the program ends.
const Cell_Kinds& cell_kinds();
