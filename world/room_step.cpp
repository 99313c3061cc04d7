// The fixed logic step of a room and the cell index it keeps for contacts
// and blockers.
#include <algorithm>
#include <functional>

#include "engine/joysticks.h"
#include "entities/player.h"
#include "world/cell_math.h"
#include "world/collision.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Point2i;
using Varno::Vector2f;

namespace {

// Identity order: the entities' addresses, the same in every cell list.
bool by_identity(const std::shared_ptr<Entity_Base>& a, const std::shared_ptr<Entity_Base>& b) {
    return std::less<const Entity_Base*>()(a.get(), b.get());
}

// First and last covered cell of a box along one axis; a box whose far edge
// lies exactly on a boundary does not cover the cell beyond it.
std::pair<int, int> covered(float start, float length) {
    return {cell_floor(start), cell_ceil(start + length) - 1};
}

}  // namespace

void Room::step(float seconds) {
    const auto the_player = std::dynamic_pointer_cast<Player>(player);
    if (message_shown) {
        Varno::get_Joysticks().set_xinput_vibration(0, 0, 0);
        if (the_player && the_player->use_request) {
            message_shown = false;
            the_player->use_request = false;
        }
        return;
    }

    Entity_List spawned;
    Entity_List removed;

    // Copies of the pointers, so an entity that (wrongly) changes the list
    // while stepping cannot pull the ground from under the loop.
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (const auto e = entities[i]) e->step(seconds, spawned, removed);
    if (player) player->step(seconds, spawned, removed);

    for (const auto& r : removed)
        if (r) erase_entries(entities, r.get());
    entities.erase(std::remove(entities.begin(), entities.end(), nullptr), entities.end());
    entities.insert(entities.end(), spawned.begin(), spawned.end());

    // The size is read again every time: the player's contacts may add sparks.
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto e = entities[i];
        if (e && e->is_dynamic() && e->is_colliding())
            e->on_contacts(entities_near(e->get_position(), e->get_size()));
    }
    // Keep the player alive through its own handling (it may reset the room).
    if (const auto p = player) p->on_contacts(entities_near(p->get_position(), p->get_size()));

    for (std::size_t i = 0; i < entities.size(); ++i) {
        const auto e = entities[i];
        if (e && e->is_dynamic() && e->is_colliding())
            ::move_entity(*this, e, entities_near(e->get_position(), e->get_size()));
    }
    if (const auto p = player) ::move_entity(*this, p, entities_near(p->get_position(), p->get_size()));

    rebuild_cell_index();
}

void Room::rebuild_cell_index() {
    cell_index.clear();
    // Only cells that a lookup can reach are kept: the grid and one cell
    // around it. A box sized far beyond the room cannot flood the index.
    const int lo_x = -1, hi_x = width, lo_y = -1, hi_y = height;
    for (const auto& e : entities) {
        if (!e || !e->is_indexed()) continue;
        auto [x0, x1] = covered(e->get_position().x, e->get_size().x);
        auto [y0, y1] = covered(e->get_position().y, e->get_size().y);
        x0 = std::max(x0, lo_x);
        x1 = std::min(x1, hi_x);
        y0 = std::max(y0, lo_y);
        y1 = std::min(y1, hi_y);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) cell_index[Point2i(x, y)].push_back(e);
    }
    for (auto& [cell, list] : cell_index) std::sort(list.begin(), list.end(), by_identity);
}

Entity_List Room::entities_near(const Point2f& position, const Vector2f& size) const {
    const auto [x0, x1] = covered(position.x, size.x);
    const auto [y0, y1] = covered(position.y, size.y);
    return entities_in_cells(Point2i(x0, y0), Point2i(x1 - x0, y1 - y0));
}

Entity_List Room::entities_in_cells(const Point2i& first, const Point2i& span) const {
    Entity_List result;
    if (span.x < 0 || span.y < 0 || cell_index.empty()) return result;
    // Cells outside the index's reach hold nothing; skipping them keeps a
    // query for a huge box short.
    const int x0 = std::max(first.x, -1);
    const int y0 = std::max(first.y, -1);
    const long long x1 = std::min<long long>(static_cast<long long>(first.x) + span.x, width);
    const long long y1 = std::min<long long>(static_cast<long long>(first.y) + span.y, height);
    for (long long x = x0; x <= x1; ++x) {
        for (long long y = y0; y <= y1; ++y) {
            const auto it = cell_index.find(Point2i(static_cast<int>(x), static_cast<int>(y)));
            if (it == cell_index.end()) continue;
            const auto middle = static_cast<std::ptrdiff_t>(result.size());
            result.insert(result.end(), it->second.begin(), it->second.end());
            std::inplace_merge(result.begin(), result.begin() + middle, result.end(), by_identity);
        }
    }
    return result;
}
