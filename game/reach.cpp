// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/reach.h"

#include "engine/core/file_read.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "entities/disk.h"
#include "entities/door.h"
#include "entities/gate_lever.h"
#include "entities/laserdisk.h"
#include "entities/lever.h"
#include "entities/player.h"
#include "entities/scenery.h"
#include "presentation/hud.h"
#include "world/collision.h"
#include "world/logic_step.h"
#include "world/play_services.h"
#include "world/room.h"

using Varno::Point2f;
using Varno::String;
using Varno::Vector2f;

namespace {

constexpr int max_flight_steps = 300;  // 9 s in the air is a fall that never ends
constexpr int max_walk_steps = 2000;
constexpr int max_climb_steps = 1000;
constexpr int stall_steps = 3;   // steps without moving that end a walk or a climb
constexpr int sample_every = 4;  // walking or climbing steps between tries: about half a cell
constexpr int ladder_aims = 16;
constexpr std::size_t max_floors = 3000;  // floors tried in every way, per search
constexpr float still = 1e-4f;

class Reach_Services : public Play_Services {
public:
    bool is_collected(const String& room_name) const override {
        for (const auto& r : collected)
            if (r == room_name) return true;
        return false;
    }
    void add_collected(const String& room_name) override {
        if (!is_collected(room_name)) collected.push_back(room_name);
    }
    const std::vector<String>& get_collected() const override { return collected; }

    std::vector<String> collected;
};

// What a try changes in a room, and all a fresh copy needs to be put back in it.
struct Room_State {
    bool lever = false, gates = false, disk = false;
    // Bit i stands for the i-th laserdisk in entity order, so having taken numbers 0 and 2 gives
    // 5.
    unsigned lasers = 0;
    auto key() const { return std::make_tuple(lever, gates, disk, lasers); }
    // Lets the state be part of the keys in the seen sets; walk also uses it in both directions to
    // tell whether two states differ.
    bool operator<(const Room_State& o) const { return key() < o.key(); }
};

// The player's movement state, so that a try can start where an earlier one was.
struct Pose {
    Point2f position, previous;
    Vector2f velocity, fall_step, takeoff;
    bool on_ground = false, fall_started = false, ladder = false;
};

struct Place {
    Room_State state;
    Pose pose;
};

struct Controls {
    float move_x = 0, move_y = 0, aim_x = 0, aim_y = 0;
    bool jump = false;
};

// How a step or flight ended: `left` is through a door, `out` is past the room's bounds, `landed`
// is at rest again and `timeout` is a flight that ran out of steps. While `going`, the run can be
// stepped further.
enum class End { going, left, died, out, landed, timeout };

class Explorer {
public:
    Explorer(const Station_Room& room_, const String& door_, int disks_before_, bool disk_taken_)
        : room(room_), door(door_), disks_before(disks_before_), disk_taken(disk_taken_) {
        // The file is read once, and each try builds its room from this text. The entities of the
        // given room serve only to tell where levers and ladders stand.
        text = Varno::File_Read::read(room.path, Varno::File_Read::max_room_bytes, "a room file").text;
        for (const auto& e : room.room->get_entities()) {
            if (dynamic_cast<Lever*>(e.get())) levers.push_back(e);
            if (dynamic_cast<Gate_Lever*>(e.get())) gate_levers.push_back(e);
            if (dynamic_cast<Ladder*>(e.get())) ladders.push_back(e);
        }
    }

    Reach_Result explore();

private:
    // One copy of the room being played. The room keeps a pointer to `services`, so the run lives
    // on the heap, where its address stays fixed, and `services` is declared first so that it is
    // destroyed last.
    struct Run {
        Reach_Services services;
        std::shared_ptr<Room> room;
        std::shared_ptr<Player> player;
        std::vector<std::shared_ptr<Entity_Base>> levers, gate_levers, ladders;
        std::vector<std::shared_ptr<Laserdisk>> lasers;
        std::vector<std::shared_ptr<Door>> doors;
        Room_State state;
    };

    std::unique_ptr<Run> start(const Room_State& state, const Pose* pose);
    End step(Run& run, const Controls& c);
    // Runs with no controls from now until the player stands again.
    End fly(Run& run, bool airborne);
    void push(const Run& run);
    void walk(const Place& place, float direction, std::vector<Pose>& samples, float& end_x);
    void jump_from(const Place& place, const Pose& at, float direction);
    void climb_from(const Place& place, const Pose& at, float direction);
    bool overlaps_any(const Pose& at, const std::vector<std::shared_ptr<Entity_Base>>& things) const;

    // Held by reference, so the station's room must outlive the explorer.
    const Station_Room& room;
    String door;
    int disks_before;
    bool disk_taken;
    String text;
    std::vector<std::shared_ptr<Entity_Base>> levers, gate_levers, ladders;  // where they stand in the file
    Reach_Result result;
    std::vector<Place> frontier;
    // What was already tried, by room state and rounded position. These sets are what brings the
    // search to an end, since levers and jumps could otherwise lead back and forth forever.
    std::set<std::tuple<Room_State, long, long>> seen_places, seen_floors, seen_ladders;
    std::size_t floors = 0;
    Point2f player_size{Player::player_width, Player::player_height};
};

// Copies out the same fields that `put` writes back. A field added to Pose has to go into both, or
// resumed tries start with a stale value.
Pose pose_of(const Player& p) {
    Pose pose;
    pose.position = p.get_position();
    pose.previous = p.get_previous_position();
    pose.velocity = p.get_velocity();
    pose.fall_step = p.get_fall_step();
    pose.takeoff = p.get_takeoff_velocity();
    pose.on_ground = p.is_on_ground();
    pose.fall_started = p.is_fall_started();
    pose.ladder = p.is_on_ladder();
    return pose;
}

void put(Player& p, const Pose& pose) {
    p.set_position(pose.position);
    p.set_previous_position(pose.previous);
    p.set_velocity(pose.velocity);
    p.set_fall_step(pose.fall_step);
    p.set_takeoff_velocity(pose.takeoff);
    p.set_on_ground(pose.on_ground);
    p.set_fall_started(pose.fall_started);
    p.set_on_ladder(pose.ladder);
}

long grid_key(float v, float per_cell) { return std::lround(v * per_cell); }

// Strict comparisons: boxes that merely share an edge do not overlap.
bool box_overlap(const Point2f& a, const Vector2f& as, const Entity_Base& b) {
    return b.get_position().x < a.x + as.x && a.x < b.get_position().x + b.get_size().x &&
           b.get_position().y < a.y + as.y && a.y < b.get_position().y + b.get_size().y;
}

std::unique_ptr<Explorer::Run> Explorer::start(const Room_State& state, const Pose* pose) {
    auto run = std::make_unique<Run>();
    for (int i = 0; i < disks_before; ++i)
        run->services.collected.push_back("(disk taken before " + std::to_string(i) + ")");
    if (state.disk) run->services.collected.push_back(room.name);
    run->room = Room::from_text(&run->services, room.file, text, door);
    run->room->enter(nullptr);
    run->player = std::dynamic_pointer_cast<Player>(run->room->get_player());
    for (const auto& e : run->room->get_entities()) {
        if (dynamic_cast<Lever*>(e.get())) run->levers.push_back(e);
        if (dynamic_cast<Gate_Lever*>(e.get())) run->gate_levers.push_back(e);
        if (dynamic_cast<Ladder*>(e.get())) run->ladders.push_back(e);
        if (auto l = std::dynamic_pointer_cast<Laserdisk>(e)) run->lasers.push_back(l);
        if (auto d = std::dynamic_pointer_cast<Door>(e)) run->doors.push_back(d);
    }
    // The levers are pulled as the player pulls them, so the spin and the
    // gates are what the game makes of it.
    if (state.lever && !run->levers.empty()) static_cast<Lever&>(*run->levers[0]).activate(Activation::used);
    if (state.gates && !run->gate_levers.empty())
        static_cast<Gate_Lever&>(*run->gate_levers[0]).activate(Activation::used);
    for (std::size_t i = 0; i < run->lasers.size(); ++i)
        if (state.lasers >> i & 1u) run->lasers[i]->mark_taken();
    run->state = state;
    if (pose) put(*run->player, *pose);
    ++result.tries;
    return run;
}

End Explorer::step(Run& run, const Controls& c) {
    Player& p = *run.player;
    p.move_x = c.move_x;
    p.move_y = c.move_y;
    p.aim_x = c.aim_x;
    p.aim_y = c.aim_y;
    p.jump_request = c.jump;
    run.room->step(logic_step_seconds);
    ++result.steps;
    if (last_door_taken(run.room->get_events())) {
        for (const auto& d : run.doors) {
            if (!d->player_leaves(p) || !box_overlap(p.get_position(), p.get_size(), *d)) continue;
            const String name = d->get_property("door_name");
            result.doors.insert(name);
            if (run.state.disk) result.doors_with_disk.insert(name);
        }
        return End::left;
    }
    if (!p.is_alive()) return End::died;
    const Point2f at = p.get_position();
    const Varno::Point2i size = run.room->get_size();
    if (at.x + p.get_size().x < 0 || at.x > float(size.x) || at.y + p.get_size().y < 0 || at.y > float(size.y)) {
        result.out = true;
        return End::out;
    }
    if (!run.state.disk && run.services.is_collected(room.name)) {
        run.state.disk = true;
        result.disk = true;
    }
    for (std::size_t i = 0; i < run.lasers.size(); ++i)
        if (run.lasers[i]->is_collected() && !(run.state.lasers >> i & 1u)) {
            run.state.lasers |= 1u << i;
            result.laserdisks.insert(int(i));
        }
    for (const auto& l : run.levers) result.lever = result.lever || box_overlap(at, p.get_size(), *l);
    for (const auto& l : run.gate_levers) result.gate_lever = result.gate_lever || box_overlap(at, p.get_size(), *l);
    return End::going;
}

// Pass `airborne` as true when the player has already left the floor: the first step at rest then
// counts as landed. Otherwise two such steps are needed, so a player about to fall is not taken
// for standing. Resting on a ladder also ends as landed, but push turns that away.
End Explorer::fly(Run& run, bool airborne) {
    int resting = 0;
    for (int k = 0; k < max_flight_steps; ++k) {
        const End e = step(run, Controls());
        if (e != End::going) return e;
        const Player& p = *run.player;
        if (!p.is_on_ground() && !p.is_on_ladder()) {
            airborne = true;
            resting = 0;
        } else if (std::fabs(p.get_velocity().x) < still) {
            // Two steps at rest on a floor: a place to try everything from.
            if (airborne || ++resting >= 2) return End::landed;
        }
    }
    return End::timeout;
}

// Queues the player's place unless it is not on the ground or a place with the same state and
// rounded position is known. The first arrival wins: x = 4.2 is dropped after 4.1 at the same
// height.
void Explorer::push(const Run& run) {
    const Pose pose = pose_of(*run.player);
    if (!pose.on_ground) return;
    const auto key = std::make_tuple(run.state, grid_key(pose.position.x, 2), grid_key(pose.position.y, 20));
    if (!seen_places.insert(key).second) return;
    frontier.push_back({run.state, pose});
}

bool Explorer::overlaps_any(const Pose& at, const std::vector<std::shared_ptr<Entity_Base>>& things) const {
    for (const auto& t : things)
        if (box_overlap(at.position, player_size, *t)) return true;
    return false;
}

// Walks one way until a wall, a fall, a pickup or the end of the run. Poses along the floor are
// added to `samples`, and `end_x` keeps the last x on this floor in the starting room state, which
// explore uses to identify the floor.
void Explorer::walk(const Place& place, float direction, std::vector<Pose>& samples, float& end_x) {
    auto run = start(place.state, &place.pose);
    float last_x = place.pose.position.x;
    int stalled = 0;
    end_x = last_x;
    for (int k = 1; k <= max_walk_steps; ++k) {
        Controls c;
        c.move_x = direction;
        const Room_State before = run->state;
        const End e = step(*run, c);
        if (e != End::going) return;
        const Player& p = *run->player;
        if (!p.is_on_ground()) {
            // Walked off the end of the floor.
            if (fly(*run, true) == End::landed) push(*run);
            return;
        }
        // Only operator< exists, so both orders are tested to find a difference. The walk stops
        // here because later samples would belong to another room state than `place`.
        if (before < run->state || run->state < before) {
            push(*run);  // took something: a new room state from here on
            return;
        }
        end_x = p.get_position().x;
        // Three steps in a row without moving mean something blocks the way; one moving step
        // resets the count.
        stalled = std::fabs(end_x - last_x) < still ? stalled + 1 : 0;
        last_x = end_x;
        if (stalled >= stall_steps) return;
        if (k % sample_every == 0) samples.push_back(pose_of(p));
    }
}

// Direction and jump are held for a single step, and the flight after it runs without controls. If
// that step has not lifted the player, fly asks for two steps at rest.
void Explorer::jump_from(const Place& place, const Pose& at, float direction) {
    auto run = start(place.state, &at);
    Controls c;
    c.move_x = direction;
    c.jump = true;
    if (step(*run, c) != End::going) return;
    if (fly(*run, !run->player->is_on_ground()) == End::landed) push(*run);
}

// Works in two passes. The first climbs as far as it goes and notes step counts at which to stop;
// the second replays the climb to each of those and jumps or steps off there.
void Explorer::climb_from(const Place& place, const Pose& at, float direction) {
    // First the climb itself, to learn where it can stop.
    auto run = start(place.state, &at);
    Controls climb;
    climb.move_y = direction;
    std::vector<int> spots;
    float last_y = at.position.y;
    int stalled = 0, k = 0, steps_on = 0;
    bool on = false;
    for (; k < max_climb_steps; ++k) {
        if (step(*run, climb) != End::going) return;
        const Player& p = *run->player;
        if (p.is_on_ladder()) on = true;
        if (on && !p.is_on_ladder()) break;  // climbed off its end
        // Grabbing takes a step or two before the climb moves.
        if (!on || ++steps_on <= stall_steps) continue;
        stalled = std::fabs(p.get_position().y - last_y) < still ? stalled + 1 : 0;
        last_y = p.get_position().y;
        if (stalled >= stall_steps) break;
        // A spot is a number of climbing steps to replay. At k = 8 nine steps have been made, so 9
        // is stored.
        if (p.is_on_ladder() && k % sample_every == 0) spots.push_back(k + 1);
    }
    if (!on) return;
    // The end of the climb is a place to jump or step off too.
    if (run->player->is_on_ladder() && (spots.empty() || spots.back() != k)) spots.push_back(k);
    // Letting go at the end of the climb.
    if (fly(*run, false) == End::landed) push(*run);

    const float pi = std::acos(-1.0f);
    for (const int spot : spots) {
        // Choices 0 to 15 jump with aims spread evenly round the circle, and 16 and 17 step off
        // left and right. Choice 4 gives a quarter turn, so aim_x is about 0 and aim_y is 1.
        for (int choice = 0; choice < ladder_aims + 2; ++choice) {
            auto r = start(place.state, &at);
            bool ok = true;
            // Replaying from `at` step by step also repeats pickups made on the way, so they are
            // in the run's state when it lands.
            for (int i = 0; i < spot && ok; ++i) ok = step(*r, climb) == End::going;
            if (!ok || !r->player->is_on_ladder()) continue;
            Controls c;
            if (choice < ladder_aims) {
                const float a = 2 * pi * float(choice) / float(ladder_aims);
                c.aim_x = std::cos(a);
                c.aim_y = std::sin(a);
                c.jump = true;
            } else {
                c.move_x = choice == ladder_aims ? -1.0f : 1.0f;  // step off sideways
            }
            if (step(*r, c) != End::going) continue;
            if (fly(*r, false) == End::landed) push(*r);
        }
    }
}

// Starts with the player arriving by the door and works through the frontier, newest place first,
// until it is empty or the floor limit is hit.
Reach_Result Explorer::explore() {
    Room_State first;
    first.disk = disk_taken;
    {
        auto run = start(first, nullptr);
        if (fly(*run, false) == End::landed) push(*run);
    }
    while (!frontier.empty()) {
        const Place place = frontier.back();
        frontier.pop_back();

        std::vector<Pose> samples{place.pose};
        float lo = place.pose.position.x, hi = lo;
        walk(place, -1, samples, lo);
        walk(place, 1, samples, hi);
        const long feet = grid_key(place.pose.position.y, 20);
        // A floor is known by its two ends, its height and the room state. Ends at 2.0 and 10.5
        // give 4 * 100000 + 21 = 400021. Arriving elsewhere on a floor already searched ends here,
        // before the costly tries.
        if (!seen_floors.insert({place.state, grid_key(lo, 2) * 100000 + grid_key(hi, 2), feet}).second) continue;
        if (++floors > max_floors) {
            result.cut_short = true;
            break;
        }

        auto tried = place;
        for (const Pose& at : samples) {
            tried.pose = at;
            // Sideways speed from the walk is dropped, so the tries start as if from standing.
            tried.pose.velocity = Vector2f(0, at.velocity.y);
            const Pose& from = tried.pose;
            // Using a lever here changes the room for everything after.
            if (overlaps_any(from, levers)) {
                Room_State s = place.state;
                // Flipping covers both pulling and pulling back. The new run is pushed without a
                // step, and the seen places stop the two states from queuing each other endlessly.
                s.lever = !s.lever;
                auto r = start(s, &from);
                push(*r);
            }
            if (overlaps_any(from, gate_levers)) {
                Room_State s = place.state;
                s.gates = !s.gates;
                auto r = start(s, &from);
                push(*r);
            }
            for (const float direction : {-1.0f, 0.0f, 1.0f}) jump_from(place, from, direction);
            if (overlaps_any(from, ladders) &&
                seen_ladders.insert({place.state, grid_key(from.position.x, 2), feet}).second) {
                climb_from(place, from, -1);
                climb_from(place, from, 1);
            }
        }
    }
    return result;
}

String door_of(const Station_Room&, const std::shared_ptr<Door>& d) { return d->get_property("door_name"); }

std::vector<std::shared_ptr<Door>> doors_in(const Station_Room& room) {
    std::vector<std::shared_ptr<Door>> doors;
    for (const auto& e : room.room->get_entities())
        if (auto d = std::dynamic_pointer_cast<Door>(e)) doors.push_back(d);
    return doors;
}

bool has_disk(const Station_Room& room) {
    for (const auto& e : room.room->get_entities())
        if (dynamic_cast<const Disk*>(e.get())) return true;
    return false;
}

// The set is ordered, so names come out sorted and the report reads the same from run to run.
String list(const std::set<String>& names) {
    String s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? String("none") : s;
}

}  // namespace

Reach_Result explore_room(const Station_Room& room, const String& door, int disks_before, bool disk_taken) {
    Explorer explorer(room, door, disks_before, disk_taken);
    return explorer.explore();
}

Reach_Report check_reach(const Station& station) {
    Reach_Report report;
    std::ostringstream text;
    std::map<std::tuple<String, String, int, bool>, Reach_Result> cache;
    auto explore = [&](const Station_Room& r, const String& door, int before, bool taken) -> const Reach_Result& {
        const auto key = std::make_tuple(r.name, door, before, taken);
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, explore_room(r, door, before, taken)).first;
        return it->second;
    };
    auto problem = [&](const Station_Room& r, const String& what) {
        report.problems.push_back({station.path_of(r.file), what});
    };

    // The way round: in each room the one door that leads on to a room not
    // yet visited, taking the room's disk on the way.
    std::map<String, int> disks_on_arrival;
    std::map<String, String> arrived_by;
    std::vector<String> route;
    int disks = 0;
    String name = station.start_room, door = station.start_door;
    bool finished = false;
    while (const Station_Room* r = station.find(name)) {
        if (disks_on_arrival.count(name)) break;
        disks_on_arrival[name] = disks;
        arrived_by[name] = door;
        route.push_back(name);
        const Reach_Result& got = explore(*r, door, disks, false);
        const bool disk_here = has_disk(*r);
        if (disk_here) {
            if (!got.disk) {
                problem(*r, "on the way round: its disk cannot be taken from door \"" + door + "\" with " +
                                std::to_string(disks) + " disks");
                break;
            }
            ++disks;
        }
        if (r->room->ends_game()) {
            if (!got.out) problem(*r, "on the way round: there is no way out into space");
            finished = got.out;
            break;
        }
        const std::set<String>& exits = disk_here ? got.doors_with_disk : got.doors;
        std::vector<std::shared_ptr<Door>> onward;
        for (const auto& d : doors_in(*r)) {
            const String target = d->get_property("target_room");
            if (exits.count(door_of(*r, d)) && !target.empty() && !disks_on_arrival.count(target)) onward.push_back(d);
        }
        if (onward.size() > 1) {
            // A side room, whose every door leads back here and which holds
            // no disk, is off the way: the way goes on by the other doors.
            std::vector<std::shared_ptr<Door>> through;
            for (const auto& d : onward) {
                const Station_Room* side = station.find(d->get_property("target_room"));
                bool dead_end = side && !has_disk(*side);
                if (side)
                    for (const auto& back : doors_in(*side)) {
                        const String to = back->get_property("target_room");
                        if (!to.empty() && to != name) dead_end = false;
                    }
                if (!dead_end) through.push_back(d);
            }
            if (!through.empty()) onward = through;
        }
        if (onward.size() != 1) {
            String names;
            for (const auto& d : onward) names += (names.empty() ? "" : ", ") + door_of(*r, d);
            problem(*r, "on the way round with " + std::to_string(disks) + " disks there are " +
                            std::to_string(onward.size()) + " ways on (" + (names.empty() ? "none" : names) + ")");
            break;
        }
        name = onward[0]->get_property("target_room");
        door = station.arrival_name(name, onward[0]->get_property("target_door"));
    }

    // Every room from every door that leads into it: the other doors, the
    // disk and the laserdisks must be in reach.
    for (const Station_Room& r : station.rooms) {
        std::vector<String> arrivals;
        for (const Station_Room& other : station.rooms)
            for (const auto& d : doors_in(other))
                if (d->get_property("target_room") == r.name)
                    arrivals.push_back(station.arrival_name(r.name, d->get_property("target_door")));
        if (r.name == station.start_room) arrivals.push_back(station.start_door);
        std::sort(arrivals.begin(), arrivals.end());
        arrivals.erase(std::unique(arrivals.begin(), arrivals.end()), arrivals.end());
        for (const String& from : arrivals) {
            // Disks: as the way round brings them; coming back by another
            // door, with this room's disk taken on the way through.
            const bool on_route = arrived_by.count(r.name) && arrived_by[r.name] == from;
            const int before = disks_on_arrival.count(r.name) ? disks_on_arrival[r.name] : 0;
            const bool taken = !on_route && has_disk(r) && disks_on_arrival.count(r.name);
            const Reach_Result& got = explore(r, from, before, taken);
            std::set<String> exits = got.doors;
            exits.erase(from);
            text << r.file << " from \"" << from << "\": doors " << list(exits) << (got.disk ? ", disk" : "")
                 << (got.lever ? ", lever" : "") << (got.gate_lever ? ", gate lever" : "");
            if (!got.laserdisks.empty()) text << ", " << got.laserdisks.size() << " laserdisks";
            text << (got.out ? ", out into space" : "") << " (" << got.tries << " tries, " << got.steps << " steps"
                 << (got.cut_short ? ", cut short" : "") << ")\n";
            for (const auto& d : doors_in(r)) {
                const String dn = door_of(r, d);
                if (dn != from && !d->get_property("target_room").empty() && !got.doors.count(dn))
                    problem(r, "door \"" + dn + "\" cannot be reached from door \"" + from + "\"");
            }
            if (has_disk(r) && !taken && !got.disk) problem(r, "the disk cannot be reached from door \"" + from + "\"");
            int index = 0;
            for (const auto& e : r.room->get_entities()) {
                if (!dynamic_cast<const Laserdisk*>(e.get())) continue;
                if (!got.laserdisks.count(index))
                    problem(r, "the laserdisk at (" + std::to_string(int(e->get_start_position().x)) + ", " +
                                   std::to_string(int(e->get_start_position().y)) + ") cannot be reached from door \"" +
                                   from + "\"");
                ++index;
            }
        }
    }

    String way;
    for (const auto& n : route) way += (way.empty() ? "" : " -> ") + n;
    text << "way round: " << way << (finished ? ", out into space" : ", stuck") << " with " << disks << " disks\n";
    int disk_rooms = 0;
    for (const auto& r : station.rooms) disk_rooms += has_disk(r);
    if (finished && (disks != disk_rooms ||
                     (station.fills_disk_counter ? disks != disk_counter_slots : disks > disk_counter_slots))) {
        const Station_Room* last = station.find(route.back());
        report.problems.push_back({last ? station.path_of(last->file) : station.dir,
                                   "the way round takes " + std::to_string(disks) + " disks; the station has " +
                                       std::to_string(disk_rooms) + " rooms with a disk and the counter " +
                                       std::to_string(disk_counter_slots) + " slots"});
    }
    report.text = text.str();
    return report;
}
