// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/decoration.h"

#include "entities/entity_kind.h"

Decoration::Decoration()
    : Entity_Base("decoration", "", Varno::Point2f(), Varno::Vector2f(1, 1), false, Varno::Point2i(1, 1)) {}

Decoration::~Decoration() = default;

std::shared_ptr<Entity_Base> Decoration::clone() const { return make_entity<Decoration>(*this); }

// Only the key is declared; no rule for the word's value and no state to report are given here.
Entity_Kind Decoration::kind() { return define_kind<Decoration>({.keys = {"piece"}}); }
