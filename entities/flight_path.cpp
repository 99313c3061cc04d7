// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "entities/flight_path.h"

#include "entities/entity_base.h"
#include "world/collision.h"
#include "world/logic_step.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::Vector2f;

namespace {

// A box that flies like any dynamic entity and notes when it is stopped.
class Flight_Probe : public Entity_Base {
public:
    Flight_Probe(const Point2f& at, const Vector2f& box) : Entity_Base("flight_probe", nullptr, at, box, true) {}
    std::shared_ptr<Entity_Base> clone() const override { return std::make_shared<Flight_Probe>(*this); }
    void on_collide(Direction side) override {
        Entity_Base::on_collide(side);
        hit = true;
    }
    bool hit = false;
};

}  // namespace

Flight_Path flight_path(Room& room, const Point2f& position, const Vector2f& size, const Vector2f& velocity,
                        int steps) {
    Flight_Path path;
    if (velocity == Vector2f()) return path;
    auto probe = std::make_shared<Flight_Probe>(position, size);
    probe->set_room(room.shared_from_this());
    probe->set_velocity(velocity);
    Entity_List spawned, removed;
    const Vector2f grid(float(room.get_size().x), float(room.get_size().y));
    for (int i = 0; i < steps && !probe->hit; ++i) {
        probe->step(logic_step_seconds, spawned, removed);
        move_entity(room, *probe, room.entities_near(probe->get_position(), size));
        const Point2f c = probe->get_center();
        path.centres.push_back(c);
        // Out of the room there is nothing more to meet.
        if (c.x < 0 || c.y < 0 || c.x > grid.x || c.y > grid.y) break;
    }
    path.hit = probe->hit;
    return path;
}
