// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed logic step of a room and the cell index it keeps for contacts
// and blockers.
#include <algorithm>
#include <cstdint>
#include <functional>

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
std::pair<int, int> covered(float start, float length) { return {cell_floor(start), cell_ceil(start + length) - 1}; }

// An entity that is in no one's contacts and reads none of its own (a spark)
// has its contact handling, with an empty list, at its move: nothing in
// between looks at it, and the contact pass need not touch it.
bool takes_contact_pass(const Entity_Base& e) {
    return e.is_dynamic() && e.is_colliding() && (e.is_indexed() || e.is_reading_contacts());
}

// Off only to hold the resting step to the full one.
bool resting_allowed = true;

}  // namespace

Entity_Span Room::near_for_step(const Entity_Base& e) {
    const auto [x0, x1] = covered(e.get_position().x, e.get_size().x);
    const auto [y0, y1] = covered(e.get_position().y, e.get_size().y);
    return cell_index.near(Point2i(x0, y0), Point2i(x1 - x0, y1 - y0), near_buffer);
}

void Room::set_resting(bool on) { resting_allowed = on; }

void Room::wake_everyone() {
    for (Entity_Base* const s : sleepers) s->set_asleep(false);
    sleepers.clear();
    awake.clear();
    awake.reserve(entities.size());
    next_list_key = 0;
    for (const auto& e : entities)
        if (e) join_awake(*e);
    sleep_stale = false;
    stepped_count = entities.size();
}

void Room::join_awake(Entity_Base& e) {
    e.set_asleep(false);
    e.set_list_key(next_list_key++);
    awake.push_back(&e);
}

void Room::rebuild_still_layer() {
    cell_index.rebuild_still(sleepers, Point2i(width, height));
    still_picture_reach = 0;
    for (const Entity_Base* const e : sleepers) {
        const Vector2f frame = e->get_animation()->get_frame_size();
        still_picture_reach = std::max({still_picture_reach, frame.x - e->get_size().x, frame.y - e->get_size().y});
    }
}

bool Room::entities_to_draw(float x0, float y0, float x1, float y1, float margin, Entity_Refs& out) const {
    if (sleep_stale || entities.size() != stepped_count) return false;
    out.assign(awake.begin(), awake.end());
    if (sleepers.empty()) return true;
    // A cell more on every side than the pictures can reach.
    const float reach = margin + still_picture_reach + 1;
    const auto cell = [](float v) { return static_cast<int>(std::clamp(v, -2.0f * max_side, 2.0f * max_side)); };
    const Point2i first(cell(std::floor(x0 - reach)), cell(std::floor(y0 - reach)));
    const Point2i last(cell(std::ceil(x1 + reach)), cell(std::ceil(y1 + reach)));
    const Entity_Span found = cell_index.near_still(first, Point2i(last.x - first.x, last.y - first.y), draw_buffer);
    const std::size_t moving = out.size();
    // Sorted by identity, so the copies of one entity lie together.
    for (std::size_t i = 0; i < found.size(); ++i)
        if (i == 0 || found[i] != found[i - 1]) out.push_back(found[i]);
    const auto by_key = [](const Entity_Base* a, const Entity_Base* b) {
        return a->get_list_key() < b->get_list_key();
    };
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(moving), out.end(), by_key);
    std::inplace_merge(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(moving), out.end(), by_key);
    return true;
}

void Room::step(float seconds) {
    const auto the_player = std::dynamic_pointer_cast<Player>(player);
    ++steps_begun;
    events.clear();
    spin_cue = std::max(0.0f, spin_cue - seconds);
    scenery_time += seconds;
    if (message_shown) {
        emit_rumble(0, 0);
        if (the_player && the_player->use_request) {
            clear_message();
            the_player->use_request = false;
        }
        return;
    }

    // The entities at rest are left out of the step; they wake when the list
    // or one of them changed behind the step's back. The still layer keeps
    // answering this step's lookups as the index was when the last step ended.
    bool still_changed = false;
    if (sleep_stale || entities.size() != stepped_count) {
        wake_everyone();
        still_changed = true;
    }

    Entity_List spawned;
    Entity_List removed;

    // The ones the contact pass hands a list to are noted while each is at hand.
    contact_readers.clear();
    const std::size_t listed_before = entities.size();
    for (std::size_t i = 0; i < awake.size(); ++i) {
        fetch_ahead_for_step(awake, i);
        Entity_Base* const e = awake[i];
        e->step(seconds, spawned, removed);
        if (takes_contact_pass(*e)) contact_readers.push_back(e);
    }
    // An entity that (wrongly) added to the list itself: the list's own pass
    // would have stepped the newcomers too.
    for (std::size_t i = listed_before; i < entities.size(); ++i)
        if (const auto e = entities[i]) {
            join_awake(*e);
            e->step(seconds, spawned, removed);
            if (takes_contact_pass(*e)) contact_readers.push_back(e.get());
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
        bool sleeper_leaves = false;
        for (const auto& r : removed) {
            if (!r) continue;
            sleeper_leaves = sleeper_leaves || r->is_asleep();
            std::size_t i = slot_of(r.get());
            while (leaving[i] && leaving[i] != r.get()) i = (i + 1) & mask;
            leaving[i] = r.get();
        }
        const auto is_leaving = [&](const Entity_Base* e) {
            if (!e) return false;
            for (std::size_t i = slot_of(e); leaving[i]; i = (i + 1) & mask)
                if (leaving[i] == e) return true;
            return false;
        };
        entities.erase(std::remove_if(entities.begin(), entities.end(),
                                      [&](const std::shared_ptr<Entity_Base>& e) { return is_leaving(e.get()); }),
                       entities.end());
        contact_readers.erase(std::remove_if(contact_readers.begin(), contact_readers.end(), is_leaving),
                              contact_readers.end());
        awake.erase(std::remove_if(awake.begin(), awake.end(), is_leaving), awake.end());
        if (sleeper_leaves) {
            // Out of the still layer when this step's index is made; alive
            // until then, held by `removed`.
            sleepers.erase(std::remove_if(sleepers.begin(), sleepers.end(),
                                          [&](Entity_Base* e) {
                                              if (!is_leaving(e)) return false;
                                              e->set_asleep(false);
                                              return true;
                                          }),
                           sleepers.end());
            still_changed = true;
        }
        entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
    } else if (still_changed) {
        entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
    }
    // Only what had its own step this time may come to rest.
    const std::size_t stepped = awake.size();
    entities.insert(entities.end(), spawned.begin(), spawned.end());
    for (const auto& e : spawned)
        if (e) {
            join_awake(*e);
            if (takes_contact_pass(*e)) contact_readers.push_back(e.get());
        }

    // In the entities' order. Handlers may add entities (the player's contacts
    // may add sparks) but never take any out, so the entity a pass is at
    // stays alive through its own handling; the added ones are handled after.
    const std::size_t listed = entities.size();
    const std::size_t awake_listed = awake.size();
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
    for (std::size_t i = listed; i < entities.size(); ++i)
        if (entities[i]) join_awake(*entities[i]);

    // Moving an entity changes no other's box, so each is where it ends the
    // step once its own move is done: the next index is gathered in the same
    // pass, while lookups still answer from this step's. What comes to rest
    // goes to the still layer instead.
    cell_index.begin_rebuild(Point2i(width, height));
    const std::size_t moved_from = entities.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < awake.size(); ++i) {
        fetch_ahead(awake, i);
        Entity_Base* const e = awake[i];
        if (e->is_dynamic() && e->is_colliding()) {
            if (i < awake_listed && !takes_contact_pass(*e)) e->on_contacts(Entity_Span());
            ::move_entity(*this, *e, near_for_step(*e));
        }
        if (resting_allowed && i < stepped && e->is_at_rest()) {
            e->set_asleep(true);
            sleepers.push_back(e);
            still_changed = true;
        } else {
            cell_index.add(*e);
            awake[kept++] = e;
        }
    }
    awake.resize(kept);
    // Anything a move brought in is moved in the same pass, as the list's own
    // pass would have.
    std::size_t i = moved_from;
    for (; i < entities.size(); ++i) {
        Entity_Base* const e = entities[i].get();
        if (!e) continue;
        join_awake(*e);
        if (e->is_dynamic() && e->is_colliding()) ::move_entity(*this, *e, near_for_step(*e));
        cell_index.add(*e);
    }
    if (const auto p = player) ::move_entity(*this, p, near_for_step(*p));
    // Anything the player's move brought in.
    for (; i < entities.size(); ++i)
        if (Entity_Base* const e = entities[i].get()) {
            join_awake(*e);
            cell_index.add(*e);
        }
    if (sleep_stale) {
        // Something woke the room during the step (a reset): everything is
        // indexed where it now is, and stepped again from the next step on.
        for (Entity_Base* const s : sleepers) cell_index.add(*s);
        cell_index.finish_rebuild();
        wake_everyone();
        rebuild_still_layer();
    } else {
        cell_index.finish_rebuild();
        if (still_changed) rebuild_still_layer();
    }
    stepped_count = entities.size();
}

void Room::rebuild_cell_index() {
    wake_everyone();
    cell_index.rebuild(entities, Point2i(width, height));
}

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
