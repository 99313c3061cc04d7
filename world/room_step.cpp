// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed logic step of a room and the cell index it keeps for contacts
// and blockers.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/joysticks.h"
#include "entities/player.h"
#include "world/cell_math.h"
#include "world/collision.h"
#include "world/fetch_ahead.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// First and last covered cell of a box along one axis; a box whose far edge
// lies exactly on a boundary does not cover the cell beyond it.
std::pair<int, int> covered(float start, float length) {
    return {cell_floor(start), cell_ceil(start + length) - 1};
}

// An entity that is in no one's contacts and reads none of its own (a spark)
// has its contact handling, with an empty list, at its move: nothing in
// between looks at it, and the contact pass need not touch it.
bool takes_contact_pass(const Entity_Base& e) {
    return e.is_dynamic() && e.is_colliding() && (e.is_indexed() || e.is_reading_contacts());
}

}  // namespace

Entity_Span Room::near_for_step(const Entity_Base& e) {
    const auto [x0, x1] = covered(e.get_position().x, e.get_size().x);
    const auto [y0, y1] = covered(e.get_position().y, e.get_size().y);
    return cell_index.near(Point2i(x0, y0), Point2i(x1 - x0, y1 - y0), near_buffer);
}

void Room::step(float seconds) {
    const auto the_player = std::dynamic_pointer_cast<Player>(player);
    spin_cue = std::max(0.0f, spin_cue - seconds);
    scenery_time += seconds;
    if (message_shown) {
        Varno::get_Joysticks().set_xinput_vibration(0, 0, 0);
        if (the_player && the_player->use_request) {
            clear_message();
            the_player->use_request = false;
        }
        return;
    }

    Entity_List spawned;
    Entity_List removed;

    // Copies of the pointers, so an entity that (wrongly) changes the list
    // while stepping cannot pull the ground from under the loop. The ones the
    // contact pass hands a list to are noted while each is at hand.
    contact_readers.clear();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        fetch_ahead_for_step(entities, i);
        if (const auto e = entities[i]) {
            e->step(seconds, spawned, removed);
            if (takes_contact_pass(*e)) contact_readers.push_back(e.get());
        }
    }
    if (player) player->step(seconds, spawned, removed);

    // Every entry of a removed entity goes, in one pass however many leave:
    // the leaving ones are put in a small open-addressed set of addresses.
    if (!removed.empty()) {
        std::size_t capacity = 16;
        while (capacity < 2 * removed.size()) capacity *= 2;
        leaving.assign(capacity, nullptr);
        const std::size_t mask = capacity - 1;
        const auto slot_of = [mask](const Entity_Base* e) {
            return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(e) >> 4) * 0x9E3779B97F4A7C15ull >> 40) &
                   mask;
        };
        for (const auto& r : removed) {
            if (!r) continue;
            std::size_t i = slot_of(r.get());
            while (leaving[i] && leaving[i] != r.get()) i = (i + 1) & mask;
            leaving[i] = r.get();
        }
        const auto is_leaving = [&](const std::shared_ptr<Entity_Base>& e) {
            if (!e) return false;
            for (std::size_t i = slot_of(e.get()); leaving[i]; i = (i + 1) & mask)
                if (leaving[i] == e.get()) return true;
            return false;
        };
        entities.erase(std::remove_if(entities.begin(), entities.end(), is_leaving), entities.end());
        contact_readers.erase(std::remove_if(contact_readers.begin(), contact_readers.end(),
                                             [&](const Entity_Base* e) {
                                                 for (std::size_t i = slot_of(e); leaving[i]; i = (i + 1) & mask)
                                                     if (leaving[i] == e) return true;
                                                 return false;
                                             }),
                              contact_readers.end());
    }
    entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
    entities.insert(entities.end(), spawned.begin(), spawned.end());
    for (const auto& e : spawned)
        if (e && takes_contact_pass(*e)) contact_readers.push_back(e.get());

    // In the entities' order. Handlers may add entities (the player's contacts
    // may add sparks) but never take any out, so the entity a pass is at
    // stays alive through its own handling; the added ones are handled after.
    const std::size_t listed = entities.size();
    for (std::size_t i = 0; i < contact_readers.size(); ++i) {
        fetch_ahead(contact_readers, i);
        Entity_Base* const e = contact_readers[i];
        e->on_contacts(e->is_reading_contacts() ? near_for_step(*e) : Entity_Span());
    }
    for (std::size_t i = listed; i < entities.size(); ++i) {
        Entity_Base* const e = entities[i].get();
        if (e && e->is_dynamic() && e->is_colliding())
            e->on_contacts(e->is_reading_contacts() ? near_for_step(*e) : Entity_Span());
    }
    // Keep the player alive through its own handling (it may reset the room).
    if (const auto p = player) p->on_contacts(near_for_step(*p));

    // Moving an entity changes no other's box, so each is where it ends the
    // step once its own move is done: the next index is gathered in the same
    // pass, while lookups still answer from this step's.
    cell_index.begin_rebuild(Point2i(width, height));
    std::size_t i = 0;
    for (; i < entities.size(); ++i) {
        fetch_ahead(entities, i);
        Entity_Base* const e = entities[i].get();
        if (!e) continue;
        if (e->is_dynamic() && e->is_colliding()) {
            if (i < listed && !takes_contact_pass(*e)) e->on_contacts(Entity_Span());
            ::move_entity(*this, *e, near_for_step(*e));
        }
        cell_index.add(*e);
    }
    if (const auto p = player) ::move_entity(*this, p, near_for_step(*p));
    // Anything the player's move brought in.
    for (; i < entities.size(); ++i)
        if (entities[i]) cell_index.add(*entities[i]);
    cell_index.finish_rebuild();
}

void Room::rebuild_cell_index() { cell_index.rebuild(entities, Point2i(width, height)); }

Entity_Refs Room::entities_near(const Point2f& position, const Vector2f& size) const {
    const auto [x0, x1] = covered(position.x, size.x);
    const auto [y0, y1] = covered(position.y, size.y);
    return entities_in_cells(Point2i(x0, y0), Point2i(x1 - x0, y1 - y0));
}

Entity_Refs Room::entities_in_cells(const Point2i& first, const Point2i& span) const {
    Entity_Refs result;
    const Entity_Span found = cell_index.near(first, span, result);
    if (found.data() != result.data()) result.assign(found.begin(), found.end());
    return result;
}
