// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Door: an invisible, fixed cell on the left or right edge of a room that
// leads to another room. The player leaves when it stands within a quarter
// cell of the door's outer side; the next room places it beside the named door.
//
// Room-file properties:
//   "door_name"    the name other rooms' doors use for this one; default "".
//   "target_room"  the room it leads to (file name without ".xml"); default ""
//                  (no exit). A name that would leave the rooms folder is
//                  refused and the door leads nowhere.
//   "target_door"  the door of the target room to come out at; default "" (the
//                  target room's start, world/arrival.h).
//   "width", "height"  default 1 x 1.
#pragma once

#include "entities/entity_base.h"

struct Entity_Kind;

class Door : public Entity_Base {
public:
    static constexpr float exit_reach = 0.25f;

    Door();
    ~Door() override;

    // The room-file keys the editor lists for it.
    static Entity_Kind kind();
    std::shared_ptr<Entity_Base> clone() const override;
    void render(Entity_Painter& painter) override;

    // Whether the player stands far enough in this door to leave (left and
    // right edge doors only).
    bool player_leaves(const Entity_Base& player) const;
    // The exit test the player makes for a door it overlaps: on leaving,
    // records the exit offset in the room, then the door taken as the room's
    // event for the play state to follow. Returns whether the player left.
    bool try_exit(const Entity_Base& player);

private:
    // A refused target is reported once, not in every step the player stands there.
    bool refusal_reported = false;
};
